// What the secretary waits for in the windows, each against a baseline measured in the same run
// (make bench): the people's reference page filled from the real server, one character typed
// into its search box, a long game resumed into the live game window, and one goal registered.
//
// Offscreen; the server is the real hockeys-server on loopback with 10,000 persons, the game files
// are on the disk the system's temporary folder is on, as the program's are on the secretary's.

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

#include "BenchData.h"
#include "PairedRuns.h"
#include "StoredPersons.h"
#include "game/EventListView.h"
#include "game/GameFilePlatform.h"
#include "game/LiveGame.h"
#include "game/uGame.h"
#include "game/uRegEvent.h"
#include "kit/TestMainForm.h"
#include "server/ServerProcess.h"
#include "shell/ListFilter.h"
#include "shell/ListViewEx.h"
#include "shell/uReferenceListPage.h"

using namespace bench;
namespace fs = std::filesystem;

namespace {

constexpr int Persons10k = 10000;
constexpr int Pairs = 15;

// Figures whose target is a time of their own: the baseline is shown for scale.
void PrintTimed(const std::string &measure, const std::string &baselineName, const TPairedFigure &f, double targetMs)
{
    std::printf("%-52s %8.3f ms  %-40s %8.3f ms %7.2f %5s%.0f ms%s\n", measure.c_str(), f.Project * 1e3,
                baselineName.c_str(), f.Baseline * 1e3, f.Ratio, "< ", targetMs,
                f.Project * 1e3 < targetMs ? "" : "  MISSED");
    std::fflush(stdout);
}

// A league's worth of people with names of every kind, so that a typed letter keeps some rows and
// drops others. Written straight into the server's file as it stores records (10,000 requests one
// by one would take longer than every figure here).
void AddPersons(const std::string &file)
{
    static const char *const surnames[] = {"Иванов",  "Смирнов", "Кузнецов", "Попов",    "Васильев",
                                           "Петров",  "Соколов", "Михайлов", "Новиков",  "Фёдоров",
                                           "Морозов", "Волков",  "Алексеев", "Лебедев",  "Семёнов",
                                           "Егоров",  "Павлов",  "Козлов",   "Степанов", "Николаев"};
    static const char *const names[] = {"Алексей", "Борис", "Вадим",  "Глеб", "Денис",
                                        "Евгений", "Игорь", "Кирилл", "Олег", "Роман"};
    static const char *const patronymics[] = {"Алексеевич", "Борисович", "Олегович", "Романович", "Игоревич"};
    static const char *const cities[] = {"Архангельск", "Иркутск",   "Красноярск", "Москва", "Хабаровск",
                                         "Кемерово",    "Ульяновск", "Сыктывкар",  "Киров",  "Омск"};
    bench::StorePersons(file, Persons10k, 16, [](int i, std::mt19937_64 &engine) {
        const std::string surname = surnames[engine() % 20], name = names[engine() % 10];
        return TJSON{{"image", ""},
                     {"name", surname + " " + name + " " + patronymics[engine() % 5]},
                     {"first_name", name},
                     {"last_name", surname},
                     {"sur_name", ""},
                     {"birthday", "19" + std::to_string(70 + i % 30) + "-0" + std::to_string(1 + i % 9) + "-1" +
                                      std::to_string(i % 10)},
                     {"is_player", i % 3 != 0},
                     {"is_trainer", i % 7 == 0},
                     {"is_judge", i % 11 == 0},
                     {"judge_category", ""},
                     {"city", cities[engine() % 10]}};
    });
}

// The page as the main window has it, in a window of the main window's size, shown.
std::unique_ptr<TReferenceListPage> ShownPage()
{
    auto page = std::make_unique<TReferenceListPage>();
    page->resize(1200, 700);
    page->show();
    QApplication::processEvents();
    return page;
}

void ReferencePageAndSearch(THttpClient &http)
{
    const TEntryRecordClass &persons = Persons();
    const std::string url = http.BaseAddress + "apiv1/persons?&";
    std::size_t answerBytes = 0;
    const TPairedFigure page = RunPairs(
        Pairs,
        [&] {
            const auto shown = ShownPage();
            TStopwatch w;
            shown->Load(persons);
            QApplication::processEvents(); // painted
            const double s = w.Seconds();
            if (shown->FullList()->topLevelItemCount() != Persons10k ||
                shown->List()->topLevelItemCount() != Persons10k)
                std::fprintf(stderr, "the page listed %d of %d rows\n", shown->List()->topLevelItemCount(), Persons10k);
            return s;
        },
        [&] {
            TStopwatch w;
            // The request as the page sends it, its answer parsed and dropped.
            http.ClearCustomHeaders();
            http.SetCustomHeader("Authorization", KestalAuthorization);
            http.SetCustomHeader("array", persons.GetFieldList());
            http.SetCustomHeader("columns", persons.GetFieldList());
            const THttpResponse response = http.Execute("GET", url);
            const TJSON answer = ParseJSON(response.Body);
            const double s = w.Seconds();
            answerBytes = response.Body.size();
            if (answer.size() != Persons10k)
                std::fprintf(stderr, "the answer held %zu rows\n", answer.size());
            return s;
        });
    char name[96];
    std::snprintf(name, sizeof name, "people's page: 10,000 rows from the server (%.1f MB)",
                  static_cast<double>(answerBytes) / 1e6);
    PrintFigure(name, "the same GET, answer parsed", page, 2.0);

    // One character typed into the empty search box: the visible list rebuilt from the full one.
    // "К", as for Козлов, keeps every row here: the "ск" of the cities has it too. The worst
    // keystroke, then: every row copied again.
    const auto shown = ShownPage();
    shown->Load(persons);
    QApplication::processEvents();
    QLineEdit *box = shown->SearchBox();
    box->setFocus();
    const QString typed = QStringLiteral("К");
    TSearchIndex index;
    for (int i = 0; i < shown->FullList()->topLevelItemCount(); ++i)
        index.Add(UpperRowTexts(shown->FullList()->topLevelItem(i)));
    int kept = 0;
    const TPairedFigure search = RunPairs(
        Pairs,
        [&] {
            box->clear();
            QApplication::processEvents();
            TStopwatch w;
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, typed, Qt::NoModifier);
            QApplication::processEvents(); // painted
            const double s = w.Seconds();
            kept = shown->List()->topLevelItemCount();
            return s;
        },
        [&] {
            TStopwatch w;
            const std::size_t passing = index.Matching(LocaleUpper(typed).toStdString()).size();
            const double s = w.Seconds();
            if (static_cast<int>(passing) != kept && kept)
                std::fprintf(stderr, "the search kept %d rows, the index %zu\n", kept, passing);
            return s;
        });
    std::snprintf(name, sizeof name, "search: one character typed (%d of 10,000 kept)", kept);
    PrintTimed(name, "which rows pass, the lists untouched", search, 30);
}

// The live game window on a copy of the long game, shown with its event list.
TfGame *Resume(const fs::path &bin)
{
    TfGame *game = TfGame::PickupGame(nullptr, bin.string());
    if (!game)
        return nullptr;
    game->resize(1366, 768);
    game->show();
    QApplication::processEvents(); // painted, the event list with it
    return game;
}

// The file read from start to end into memory, as the core benchmark's resume baseline reads it.
void ReadWhole(const fs::path &bin)
{
    auto file = TPlatformFile::Open(bin.string(), TPlatformFile::TMode::OpenShared);
    std::string bytes(file->Size(), '\0');
    file->ReadAt(0, bytes.data(), bytes.size());
}

// The file streamed through one small buffer: the least any reading of it costs.
void ReadThrough64K(const fs::path &bin)
{
    std::ifstream in(bin, std::ios::binary);
    std::vector<char> chunk(64 * 1024);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        ;
}

void ResumeLongGame(TTestMainForm &main, const fs::path &folder)
{
    const fs::path original = folder / "long.bin", bin = folder / "game.bin", empty = folder / "empty.bin";
    WriteLongGame(original.string(), 3000);
    WriteLongGame(empty.string(), 0);
    int rows = 0;
    const auto timedResume = [&](const fs::path &from) {
        fs::copy_file(from, bin, fs::copy_options::overwrite_existing);
        TStopwatch w;
        TfGame *game = Resume(bin);
        const double s = w.Seconds();
        if (!game) {
            std::fprintf(stderr, "the game was not resumed: %s\n", qPrintable(main.Scripted->Shown.join(u'|')));
            std::exit(1);
        }
        rows = game->EventList()->model()->rowCount();
        delete game;
        return s;
    };
    const auto timedRead = [&](void (*read)(const fs::path &)) {
        TStopwatch w;
        read(bin);
        return w.Seconds();
    };
    const TPairedFigure f = RunPairs(
        Pairs, [&] { return timedResume(original); }, [&] { return timedRead(ReadWhole); });
    if (rows != 4000) // a first answer takes its event's row, a second one adds a row
        std::fprintf(stderr, "the resumed window listed %d rows\n", rows);
    char name[96];
    std::snprintf(name, sizeof name, "resume: 3,000-event game.bin into the game window (%.1f MB)",
                  static_cast<double>(fs::file_size(original)) / 1e6);
    PrintFigure(name, "the same file read() whole", f, 3.0);

    // For scale: the least reading that file can cost, and what the window costs on a game with
    // no events at all (building and painting it), which no reading of the file can go below.
    const TPairedFigure streamed = RunPairs(
        Pairs, [&] { return timedResume(original); }, [&] { return timedRead(ReadThrough64K); });
    const TPairedFigure window = RunPairs(
        Pairs, [&] { return timedResume(empty); }, [&] { return timedRead(ReadThrough64K); });
    std::printf("  for scale: the file streamed through a 64 KB buffer %.3f ms (resume %.2fx that); "
                "the window on a game without events %.3f ms\n",
                streamed.Baseline * 1e3, streamed.Ratio, window.Project * 1e3);
    std::fflush(stdout);
    fs::remove(original);
    fs::remove(empty);
}

QWidget *KeyTarget()
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

void Type(const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A goal of team A's no. 9 from no. 7, typed into the dialog as the secretary does; the time
// runs from the click on "Отправить" until the window is back with the event's row in its list.
double RegisterGoal(TfGame *game, TTestMainForm &main, std::string &eventText)
{
    std::optional<TStopwatch> watch;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TfRegEvents *>(QApplication::activeModalWidget());
        if (!dialog || QApplication::activeWindow() != dialog || !QApplication::focusWidget() ||
            QApplication::focusWidget()->window() != dialog)
            return;
        poll.stop();
        QTest::keyClick(KeyTarget(), Qt::Key_F2);
        Type(QStringLiteral("9"));
        QTest::keyClick(KeyTarget(), Qt::Key_Tab);
        Type(QStringLiteral("7"));
        QTest::keyClick(KeyTarget(), Qt::Key_Tab);
        Type(QStringLiteral("1"));
        QPushButton *send = nullptr;
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Отправить"))
                send = b;
        watch.emplace();
        send->click();
        if (dialog->isVisible()) {
            std::fprintf(stderr, "the goal was not sent: %s\n", qPrintable(main.Scripted->Shown.join(u'|')));
            dialog->reject();
            watch.reset();
            return;
        }
        eventText = dialog->Registration().JSONEVENT;
    });
    poll.start();
    const int rows = game->EventList()->model()->rowCount();
    game->RegisterEvent(QString::fromUtf8(ActionCode::Goals));
    if (!watch)
        std::exit(1);
    const double s = watch->Seconds();
    if (game->EventList()->model()->rowCount() != rows + 1)
        std::fprintf(stderr, "the goal added %d rows\n", game->EventList()->model()->rowCount() - rows);
    // Without the network: the upload the registration started waits forever.
    game->findChild<QTimer *>(QStringLiteral("uploadLast"))->stop();
    return s;
}

void Registration(const fs::path &folder)
{
    const fs::path bin = folder / "game.bin", plain = folder / "plain.bin";
    WriteLongGame(bin.string(), 3000);
    // No league here: nothing the registration does may wait for one.
    TTestMainForm main("http://127.0.0.1:9/");
    TfGame *game = Resume(bin);
    if (!game) {
        std::fprintf(stderr, "the game was not resumed: %s\n", qPrintable(main.Scripted->Shown.join(u'|')));
        std::exit(1);
    }
    for (const char *timer : {"GameTimer", "ClockTimer", "uploadLast"})
        game->findChild<QTimer *>(QString::fromLatin1(timer))->stop();
    game->activateWindow();
    QApplication::processEvents();

    TGameRecord record = game->Live().Game.R;
    auto file = TGameFile::Create(plain.string(), record);
    std::string eventText;
    int n = 0;
    const TPairedFigure f = RunPairs(
        Pairs, [&] { return RegisterGoal(game, main, eventText); },
        [&] {
            // The least the same registration needs: its block written and flushed.
            const std::string guid = Guid(900000 + ++n);
            TStopwatch w;
            file->WriteActionToStream(0, guid, btAction, eventText);
            return w.Seconds();
        });
    PrintTimed("registration: \"Отправить\" to block durable, row listed", "the event's block written and flushed", f,
               20);
    main.Scripted->Answers = {true, true, true};
    delete game;
    file.reset();
    fs::remove(bin);
    fs::remove(plain);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    hockeys::test::ServerOptions options;
    if (!std::getenv("HOCKEYS_SERVER"))
        options.binary = HOCKEYS_SERVER_BINARY;
    hockeys::test::ServerProcess server(options);
    server.stop();
    AddPersons(server.dbPath());
    server.start();

    const fs::path folder =
        fs::temp_directory_path() / ("hockeys-bench-windows-" + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(folder);

    PrintHeader("hockeys windows");
    {
        TTestMainForm main(server.baseUrl());
        ReferencePageAndSearch(main.MainHTTP());
        ResumeLongGame(main, folder);
    }
    Registration(folder);
    fs::remove_all(folder);
    return 0;
}
