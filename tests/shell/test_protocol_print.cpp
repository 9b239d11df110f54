// Printing a played protocol of the real server with the shipped template: the preview opens at
// 100 %, its export buttons write PDF (real text, fonts embedded), HTML and ODT over existing files
// without asking, and the PDF reads as the official protocol. Every failure prints nothing, opens
// no box and says why.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <set>

#include "kit/TestMainForm.h"
#include "shell/PlayedGame.h"
#include "shell/ProtocolPrint.h"
#include "shell/ReportDataset.h"
#include "shell/ReportDesigner.h"
#include "shell/ReportSample.h"

namespace {

QString Run(const QString &Program, const QStringList &Arguments)
{
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(Program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray Head(const QString &File, int Bytes)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.read(Bytes) : QByteArray();
}

// Names with their numbers taken out: "team_a_player_12_name" → "team_a_player_N_name".
std::set<std::string> Shapes(const std::vector<std::string> &Names)
{
    std::set<std::string> shapes;
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    for (const std::string &name : Names)
        shapes.insert(QString::fromStdString(name).replace(digits, QStringLiteral("N")).toStdString());
    return shapes;
}

} // namespace

// Runs Work on the print preview as soon as it is open, then closes it. The preview opens only
// after the request, which waits in an event loop of its own: so this watches with a timer
// instead of waiting inside one, and a failed check inside Work still closes the preview.
class TPreviewWatch : public QObject
{
  public:
    explicit TPreviewWatch(std::function<void(QPrintPreviewDialog *)> Work) : FWork(std::move(Work))
    {
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            FTimer.stop();
            ++Seen;
            if (FWork)
                FWork(dialog);
            dialog->reject();
            FTimer.start();
        });
        FTimer.start(10);
    }
    int Seen = 0;

  private:
    std::function<void(QPrintPreviewDialog *)> FWork;
    QTimer FTimer;
};

class TestProtocolPrint : public QObject
{
    Q_OBJECT

  private:
    hockeys::test::ServerProcess *FServer = nullptr;
    TPlayedGame FGame;
    std::string FGoneBase;
    QTemporaryDir FDir;

  private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        FServer = new hockeys::test::ServerProcess({.demo = true});
        FGame = PlayGame(*FServer);
        // A port nobody listens on any more.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        FGoneBase = "http://127.0.0.1:" + std::to_string(gone.serverPort()) + "/";
        gone.close();
    }

    void cleanupTestCase() { delete FServer; }

    void printsThePlayedProtocolAndExportsIt()
    {
        TTestMainForm main(FServer->baseUrl());
        const QString pdf = FDir.filePath(QStringLiteral("protocol.pdf"));
        const QString html = FDir.filePath(QStringLiteral("protocol.html"));
        const QString odt = FDir.filePath(QStringLiteral("protocol")); // the suffix is added
        for (const QString &file : {pdf, html, odt + QStringLiteral(".odt")}) {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older file of that name");
        }
        main.Scripted->Files = {pdf, html, odt};

        qreal zoom = 0;
        TPreviewWatch watch([&](QPrintPreviewDialog *dialog) {
            QTRY_COMPARE(dialog->findChild<QPrintPreviewWidget *>()->zoomFactor(), 1.0);
            zoom = dialog->findChild<QPrintPreviewWidget *>()->zoomFactor();
            // The heading is in sight: the page is shown from its top.
            const QScrollBar *scroll = dialog->findChild<QGraphicsView *>()->verticalScrollBar();
            QCOMPARE(scroll->value(), scroll->minimum());
            for (const char *name : {"exportPdf", "exportHtml", "exportOdt"}) {
                auto *action = dialog->findChild<QAction *>(QString::fromLatin1(name));
                QVERIFY2(action, name);
                action->trigger();
            }
        });
        QString why;
        QVERIFY2(PrintProtocolTo(main.MainHTTP(), FGame.ProtocolID, nullptr, why), qPrintable(why));
        QCOMPARE(watch.Seen, 1);
        QCOMPARE(zoom, 1.0);
        QVERIFY(why.isEmpty());
        QVERIFY(main.Errors.isEmpty());
        QVERIFY(main.Scripted->Shown.isEmpty()); // no question before replacing the files
        QVERIFY(main.Scripted->Files.empty());

        // HOCKEYS_KEEP_PRINTS=<folder> keeps the files to look at.
        if (const QByteArray keep = qgetenv("HOCKEYS_KEEP_PRINTS"); !keep.isEmpty())
            for (const QString &file : {pdf, html, odt + QStringLiteral(".odt")}) {
                const QString copy = QDir(QString::fromLocal8Bit(keep)).filePath(QFileInfo(file).fileName());
                QFile::remove(copy);
                QFile::copy(file, copy);
            }
        QCOMPARE(Head(pdf, 5), QByteArray("%PDF-"));
        // Real text: the official protocol reads from the PDF as words.
        const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        const QStringList expected = {
            QStringLiteral("ПРОТОКОЛ МАТЧА"),
            QStringLiteral("СУПЕРЛИГА"),
            QString::fromStdString(FGame.TeamA),
            QString::fromStdString(FGame.TeamB),
            QString::fromStdString(FGame.CoachA),
            QString::fromStdString(FGame.CoachB),
            QString::fromStdString(FGame.CaptainA),
            QString::fromStdString(FGame.KeeperA),
            QString::fromStdString(FGame.NineB),
            QString::fromStdString(FGame.PrimaryJudge),
            QString::fromStdString(FGame.SecretaryJudge),
            QStringLiteral("Главный судья"),
            QStringLiteral("Стадион «Труд»"),
            QStringLiteral("10.01.2027"),
            QStringLiteral("3:1"),
            QStringLiteral("Синяя карточка"),
            QStringLiteral("Подножка"),
            QStringLiteral("С углового удара"),
            QStringLiteral("Угловой справа"),
            QStringLiteral("Окончание 1-го тайма"),
            QStringLiteral("12-метров"),
            QStringLiteral("Капитан команды"),
        };
        for (const QString &word : expected)
            QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" not in:\n") + text));
        // No placeholder of the template reaches the page.
        QVERIFY2(!text.contains(QStringLiteral("{{")), qPrintable(text));
        // A normal game takes one or two pages.
        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY2(pages.hasMatch(), qPrintable(info));
        QVERIFY2(pages.captured(1).toInt() <= 2, qPrintable(info));
        // Every font is embedded, so the Cyrillic reads the same on any computer.
        const QStringList fonts = Run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(fonts.size() > 2, qPrintable(fonts.join(QLatin1Char('\n'))));
        for (const QString &line : fonts.mid(2))
            QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line)); // emb (and subset) yes

        QFile page(html);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString htmlText = QString::fromUtf8(page.readAll());
        QVERIFY(htmlText.contains(QString::fromStdString(FGame.TeamA)));
        QVERIFY(htmlText.contains(QString::fromStdString(FGame.NineB)));
        // An OpenDocument file is a zip whose first member names its kind.
        QVERIFY(Head(odt + QStringLiteral(".odt"), 80).contains("application/vnd.oasis.opendocument.text"));
        QVERIFY(!QFile::exists(odt));
    }

    // The designer's made-up values cover every name the server answers, so a template edited
    // before the first print shows the same page a print will.
    void theDesignersSampleHasEveryPrintableName()
    {
        TTestMainForm main(FServer->baseUrl());
        TPreviewWatch watch({});
        QString why;
        QVERIFY2(PrintProtocolTo(main.MainHTTP(), FGame.ProtocolID, nullptr, why), qPrintable(why));
        const std::set<std::string> printed = Shapes(LastPrintedDataset().Names());
        const std::set<std::string> sample = Shapes(SampleProtocolDataset().Names());
        for (const std::string &name : printed)
            QVERIFY2(sample.count(name), name.c_str());
    }

    // After a print the designer previews the template with that protocol's values.
    void theDesignerPreviewsWithTheLastPrintedValues()
    {
        TTestMainForm main(FServer->baseUrl());
        TPreviewWatch watch({});
        QString why;
        QVERIFY2(PrintProtocolTo(main.MainHTTP(), FGame.ProtocolID, nullptr, why), qPrintable(why));
        const QString path = FDir.filePath(QStringLiteral("designed.fr3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<p>{{team_a}}: {{team_a_captain}}</p>");
        file.close();
        QString shown, html;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<TfReportDesigner *>(QApplication::activeModalWidget()));
            auto *designer = qobject_cast<TfReportDesigner *>(QApplication::activeModalWidget());
            shown = designer->findChild<QLabel *>(QStringLiteral("dataSourceLine"))->text();
            html = designer->property("previewHtml").toString();
            designer->reject();
        });
        EditProtocolTemplate(nullptr, path);
        QCOMPARE(shown, QStringLiteral("Значения последнего напечатанного протокола: № 1, %1 - %2")
                            .arg(QString::fromStdString(FGame.TeamA), QString::fromStdString(FGame.TeamB)));
        QVERIFY2(html.contains(QString::fromStdString(FGame.TeamA + ": " + FGame.CaptainA)), qPrintable(html));
    }

    void failuresPrintNothingAndSayWhy_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("templateText"); // empty: no template file at all
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("why");
        const QString sound = QStringLiteral("<p>{{team_a}}</p>");
        QTest::newRow("unknown protocol")
            << QStringLiteral("no-such-protocol") << sound << false
            << QStringLiteral("Протокол не напечатан: на сервере лиги нет такого протокола.");
        QTest::newRow("no template") << QString() << QString() << false
                                     << QStringLiteral("Протокол не напечатан: нет шаблона %1.");
        QTest::newRow("broken template")
            << QString() << QStringLiteral("<p>\n{{#repeat events_count}}{{event_#}}</p>") << false
            << QStringLiteral("Протокол не напечатан: ошибка в шаблоне broken.fr3, строка 2: блок {{#repeat "
                              "events_count}} не закрыт.");
        QTest::newRow("no server") << QString() << sound << true
                                   << QStringLiteral("Протокол не напечатан: нет связи с сервером лиги.");
    }

    void failuresPrintNothingAndSayWhy()
    {
        QFETCH(QString, id);
        QFETCH(QString, templateText);
        QFETCH(bool, serverDown);
        QFETCH(QString, why);
        const QString path =
            FDir.filePath(templateText.isEmpty() ? QStringLiteral("missing.fr3") : QStringLiteral("broken.fr3"));
        if (!templateText.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(templateText.toUtf8());
        }
        TTestMainForm main(serverDown ? FGoneBase : FServer->baseUrl());
        TPreviewWatch watch({}); // a preview opened by mistake is counted and closed
        QString reason;
        const bool printed =
            PrintProtocolTo(main.MainHTTP(), id.isEmpty() ? FGame.ProtocolID : id.toStdString(), nullptr, reason, path);
        QVERIFY(!printed);
        QCOMPARE(watch.Seen, 0);
        QCOMPARE(reason, why.contains(QStringLiteral("%1")) ? why.arg(QDir::toNativeSeparators(path)) : why);
        QVERIFY(main.Errors.isEmpty()); // no API error window
        QVERIFY(main.Scripted->Shown.isEmpty());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestProtocolPrint test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_protocol_print.moc"
