#pragma once
// ShellTestKit: what the main window's tests share.
//
//   SetBackend(server.baseUrl());            // backend_path in this run's own settings folder
//   TLeague league(server.baseUrl());        // records put and read over the program's own client
//   std::string id = league.Add("protocols", {{"completed", true}, ...});
//   WhenModal<TfApplicationError>([](TfApplicationError *w) { ...; w->accept(); });  // before the
//                                            // call that opens the modal window
//   TypeText(searchBox, QStringLiteral("ива"));  // Cyrillic typed key by key
//
// The settings folder (XDG_CONFIG_HOME) is set by the test's main to a temporary folder, so the
// user's own settings are never read or written.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "backend/QtHttpTransport.h"
#include "backend/kestalAPI.h"
#include "framework/QtSettingsStore.h"
#include "framework/RegSettings.h"

inline void SetBackend(const std::string &Address)
{
    TQtSettingsStore store;
    TRegSettings settings(store);
    settings.OpenSettingsKey(SettingsRoot, SettingsKey);
    settings.WriteStringSetting("backend_path", Address);
}

// The league's records, reached past the window under test.
class TLeague
{
  public:
    explicit TLeague(const std::string &BaseAddress) : FHttp(FTransport) { FHttp.BaseAddress = BaseAddress; }

    // Creates a record; its new _ID.
    std::string Add(const std::string &Collection, const TJSON &Record)
    {
        std::string id;
        RequestPut(FHttp, Collection, Record, "", "apiv1/", true, id);
        return id;
    }
    void Change(const std::string &Collection, const std::string &ID, const TJSON &Members)
    {
        std::string answer;
        RequestPut(FHttp, Collection, Members, ID, "apiv1/", true, answer);
    }
    TJSON Get(const std::string &Collection, const std::string &ID)
    {
        return RequestObject(FHttp, "apiv1/" + Collection, ID);
    }
    // The _ID of the first record of the collection whose "name" is Name (any record when Name is
    // empty), or "".
    std::string Find(const std::string &Collection, const std::string &Name = {})
    {
        FHttp.ClearCustomHeaders();
        FHttp.SetCustomHeader("Authorization", KestalAuthorization);
        const THttpResponse answer = FHttp.Execute("GET", FHttp.BaseAddress + "apiv1/" + Collection);
        for (const TJSON &record : ParseJSON(answer.Body))
            if (Name.empty() || record.value("name", std::string()) == Name)
                return record.value("_ID", std::string());
        return {};
    }

  private:
    QtHttpTransport FTransport;
    THttpClient FHttp;
};

// Acts on the modal window of class T as soon as it is the active modal widget (polling, so it
// works whichever nested event loop opened it). Fails the test after Timeout, or when another
// modal window stays open for two seconds instead (it is hidden then, so the test never hangs).
template <class T>
void WhenModal(std::function<void(T *)> Act, int Timeout = 15000)
{
    auto *timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    auto stranger = std::make_shared<int>(0);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, stranger, Act, Timeout] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *window = qobject_cast<T *>(modal)) {
            timer->stop();
            timer->deleteLater();
            QPointer<T> guard(window);
            Act(window);
            // A check that failed inside Act must not leave the test waiting on an open window:
            // hidden, a modal dialog's wait ends, whatever its close question would answer.
            if (guard && guard->isVisible())
                guard->hide();
            return;
        }
        *stranger = modal ? *stranger + 20 : 0;
        if (modal && *stranger > 2000) {
            QTest::qFail(qPrintable(QStringLiteral("Another modal window opened: ") + modal->metaObject()->className() +
                                    QStringLiteral(" \"") + modal->windowTitle() + QStringLiteral("\"")),
                         __FILE__, __LINE__);
            modal->hide();
            *stranger = 0;
        }
        *waited += 20;
        if (*waited > Timeout) {
            timer->stop();
            timer->deleteLater();
            QFAIL("The expected modal window never opened");
        }
    });
    timer->start();
}

// Types text key by key, Cyrillic included.
inline void TypeText(QWidget *Widget, const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}
