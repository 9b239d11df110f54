// The reference editors against a real server: persons (the full name, roles, the referee
// category, the photo uploaded to the storage, the statistics page), teams and the one-field
// collections, and the editor class of each collection.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "framework/MemoryTargets.h"
#include "framework/uSettings.h"
#include "kit/TestMainForm.h"
#include "references/ReferenceEditors.h"
#include "references/StatisticsPage.h"
#include "references/uPlayerReference.h"
#include "references/uSingleEntryReference.h"
#include "references/uTeamReference.h"
#include "server/ServerProcess.h"

namespace {

// Sends one key click per character carrying only its text, so each character goes through the
// widget's own key handling as typing would, Cyrillic letters included.
void TypeText(QWidget *Widget, const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Finds a child by its object name. qFatal ends the whole run when the child is missing, so no
// caller ever gets a null pointer.
template <class T> T *Child(QWidget *Window, const char *Name)
{
    T *child = Window->findChild<T *>(QLatin1String(Name));
    if (!child)
        qFatal("no %s", Name);
    return child;
}

QPushButton *SaveButton(QWidget *Window)
{
    return Child<QPushButton>(Window, ConfirmButtonName);
}

// Reads the record as the server now holds it, through the main form's HTTP client under the apiv1
// prefix.
TJSON Stored(const std::string &Collection, const std::string &ID)
{
    return RequestObject(MainForm().MainHTTP(), "apiv1/" + Collection, ID);
}

// Stores a new record and returns the identifier the request writes into id.
std::string Create(const std::string &Collection, const TJSON &Record)
{
    std::string id;
    RequestPut(MainForm().MainHTTP(), Collection, Record, "", "apiv1/", true, id);
    return id;
}

// Asks for only the _ID and name columns and counts the rows. Tests compare the count before and
// after to tell whether a save created a record.
int CountOf(const std::string &Collection)
{
    TMemoryListView list;
    RequestList(MainForm().MainHTTP(), list, Collection, 0, "_ID,name");
    return static_cast<int>(list.Rows.size());
}

// The bytes the storage keeps under an identifier.
std::string Download(const std::string &ID)
{
    // Fetches storage/<ID> from the client's base address and returns the response body.
    return MainForm().MainHTTP().Execute("GET", MainForm().MainHTTP().BaseAddress + "storage/" + ID).Body;
}

// Reads the whole file and aborts the run when it cannot be opened. The size is passed along in
// the conversion so that zero bytes in the picture are kept.
std::string FileBytes(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(Path));
    const QByteArray data = file.readAll();
    // Building the string from pointer and size keeps every byte of the PNG.
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

} // namespace

// One server serves every slot, while the main form is rebuilt for each slot. Records therefore
// pile up across slots, which is why counts are always compared with the count taken at the slot's
// start.
class TestReferenceEditors : public QObject
{
    Q_OBJECT

  private:
    // Started once in initTestCase and kept for the whole run.
    std::unique_ptr<hockeys::test::ServerProcess> FServer;
    std::unique_ptr<TTestMainForm> FMain;
    // Holds the test photo. The directory and its contents go away with the object.
    QTemporaryDir FDir;
    QString FPhoto;
    // Every address the editor asked to open. The hook set in initTestCase collects them here
    // instead of opening them.
    QStringList FOpened;

  private slots:
    void initTestCase()
    {
        // The photo's file name contains Cyrillic letters and a space, so the upload has to cope
        // with such a path. The .png suffix decides the format that save writes.
        FServer = std::make_unique<hockeys::test::ServerProcess>(hockeys::test::ServerOptions{.demo = true});
        QImage photo(120, 160, QImage::Format_RGB32);
        photo.fill(QColor(0x30, 0x60, 0xc0));
        FPhoto = FDir.path() + QStringLiteral("/фото игрока.png");
        QVERIFY(photo.save(FPhoto));
        // The opener captures this, so cleanupTestCase must clear it before the test object is
        // gone.
        SetUrlOpener([this](const QString &Address) { FOpened << Address; });
    }

    void cleanupTestCase() { SetUrlOpener({}); }

    void init()
    {
        // A fresh main form per slot, so scripted answers, files and shown messages never carry
        // over from one slot to the next.
        FMain = std::make_unique<TTestMainForm>(FServer->baseUrl());
        FOpened.clear();
    }

    void cleanup()
    {
        // Read before the reset, because the reset destroys the scripted dialogs. An answer queued
        // at the end of a slot must be used by the time that slot's editor is destroyed, or the
        // slot fails here.
        const QStringList unanswered = FMain->Scripted->Unanswered;
        FMain.reset();
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(u'|')));
    }

    void aNewPersonWithAPhotoIsStoredWithTheUploadedPicture()
    {
        const int before = CountOf("persons");
        TPlayerReference editor(nullptr, "", "persons");
        QCOMPARE(Child<QLabel>(&editor, "Heading")->text(), QStringLiteral("Новая персона"));
        // A new person's date of birth starts at this date.
        QCOMPARE(Child<QDateEdit>(&editor, "birthday")->date(), QDate(2021, 1, 14));
        for (const char *role : {"is_player", "is_trainer", "is_judge"})
            QVERIFY(!Child<QCheckBox>(&editor, role)->isChecked());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        // Typing in a name field updates the full name at once.
        TypeText(Child<QLineEdit>(&editor, "first_name"), QStringLiteral("Фотографов"));
        // The full name joins first, last and patronymic with single spaces, so with only the
        // first filled in there are two trailing spaces.
        QCOMPARE(editor.FullNameText(), QStringLiteral("Фотографов  "));
        TypeText(Child<QLineEdit>(&editor, "last_name"), QStringLiteral("Пётр"));
        // The spaces around the patronymic are trimmed when saving, as the stored sur_name and
        // name show.
        TypeText(Child<QLineEdit>(&editor, "sur_name"), QStringLiteral(" Петрович "));
        // The date of birth reads as a long date and is typed with its dots.
        auto *birthday = Child<QDateEdit>(&editor, "birthday");
        // Out of focus the date shows in the long form. With focus it shows in the dotted short
        // form, so the user types digits and dots.
        QCOMPARE(birthday->text(), QStringLiteral("14 января 2021 г."));
        birthday->setFocus(Qt::TabFocusReason);
        QCOMPARE(birthday->text(), QStringLiteral("14.01.2021"));
        QTest::keyClicks(birthday, "06.05.1980");
        Child<QLineEdit>(&editor, "city")->setFocus(Qt::TabFocusReason);
        // Leaving the field commits the typed date and switches back to the long form.
        QCOMPARE(birthday->date(), QDate(1980, 5, 6));
        QCOMPARE(birthday->text(), QStringLiteral("6 мая 1980 г."));
        TypeText(Child<QLineEdit>(&editor, "city"), QStringLiteral("Киров"));
        Child<QCheckBox>(&editor, "is_player")->setChecked(true);

        // The scripted file dialog returns this path when ToolButton1 asks for a file. The picture
        // is shown before anything is saved.
        FMain->Scripted->Files = {FPhoto};
        Child<QToolButton>(&editor, "ToolButton1")->click();
        QVERIFY(!Child<QLabel>(&editor, "Picture")->pixmap().isNull());
        QCOMPARE(editor.PictureFile(), FPhoto);

        SaveButton(&editor)->click();
        // Shown collects every message the editor displayed. It stays empty on a clean save.
        QVERIFY2(FMain->Scripted->Shown.isEmpty(), qPrintable(FMain->Scripted->Shown.join(u'|')));
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(CountOf("persons"), before + 1);

        const TJSON person = Stored("persons", editor.JsonID());
        QCOMPARE(person["name"], TJSON("Фотографов Пётр Петрович"));
        QCOMPARE(person["sur_name"], TJSON("Петрович"));
        QCOMPARE(person["city"], TJSON("Киров"));
        QCOMPARE(person["birthday"], TJSON("1980-05-06"));
        QCOMPARE(person["is_player"], TJSON(true));
        QCOMPARE(person["is_judge"], TJSON(false));
        QCOMPARE(person["judge_category"], TJSON(""));
        // "image" holds the storage identifier of the uploaded picture, and downloading it must
        // give back exactly the bytes of the file.
        const std::string image = person["image"];
        QVERIFY(!image.empty());
        QVERIFY(Download(image) == FileBytes(FPhoto));

        // The members went out in the order of the record.
        std::vector<std::string> order;
        const TJSON sent = ParseJSON(FMain->MainHTTP().RequestText);
        for (const auto &member : sent.items())
            order.push_back(member.key());
        // The order of the record definition, with "image" first.
        QCOMPARE(order, (std::vector<std::string>{"image", "name", "first_name", "last_name", "sur_name", "birthday",
                                                  "is_player", "is_trainer", "is_judge", "judge_category", "city"}));
    }

    // The chosen file stays attached to the window, so every save uploads it again under a new
    // identifier while the person keeps its own identifier.
    void everySaveUploadsTheChosenPhotoAgain()
    {
        TPlayerReference editor(nullptr, "", "persons");
        Child<QLineEdit>(&editor, "first_name")->setText(QStringLiteral("Дважды"));
        Child<QCheckBox>(&editor, "is_trainer")->setChecked(true);
        FMain->Scripted->Files = {FPhoto};
        Child<QToolButton>(&editor, "ToolButton1")->click();
        QVERIFY(editor.Modify());
        editor.show();
        SaveButton(&editor)->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const std::string id = editor.JsonID();
        const std::string first = Stored("persons", id)["image"];
        QVERIFY(!first.empty());
        // After a save, the hidden image field shows the new storage identifier.
        QCOMPARE(Child<QLineEdit>(&editor, "image")->text(), QString::fromStdString(first));

        // The same window saved again sends the same file again and keeps the newest identifier.
        editor.show();
        SaveButton(&editor)->click();
        QCOMPARE(editor.JsonID(), id);
        const std::string second = Stored("persons", id)["image"];
        QVERIFY(!second.empty());
        QVERIFY(second != first);
        QVERIFY(Download(second) == FileBytes(FPhoto));

        // A person loaded again shows no photo (it is not fetched) and keeps "image" unchanged.
        TPlayerReference again(nullptr, id, "persons");
        QVERIFY(Child<QLabel>(&again, "Picture")->pixmap().isNull());
        Child<QLineEdit>(&again, "city")->setText(QStringLiteral("Омск"));
        QVERIFY(again.PutEntry());
        QCOMPARE(Stored("persons", id)["image"], TJSON(second));
    }

    void aFailedUploadSavesNothingAndKeepsTheWindow()
    {
        // A server of its own, so that stopping it leaves the shared server untouched for the
        // other slots.
        auto server = std::make_unique<hockeys::test::ServerProcess>(hockeys::test::ServerOptions{.demo = true});
        TTestMainForm main(server->baseUrl());
        const int before = CountOf("persons");
        TPlayerReference editor(nullptr, "", "persons");
        editor.show();
        Child<QLineEdit>(&editor, "first_name")->setText(QStringLiteral("Без связи"));
        Child<QCheckBox>(&editor, "is_judge")->setChecked(true);
        main.Scripted->Files = {FPhoto};
        Child<QToolButton>(&editor, "ToolButton1")->click();
        // Stopped after the file was chosen, so the upload made at save time is what fails.
        server->stop();
        SaveButton(&editor)->click();
        QCOMPARE(main.Scripted->Shown.size(), 1); // the application's error display
        QVERIFY(editor.isVisible());
        QVERIFY(editor.isEnabled());
        // No identifier and no image: the failed upload stopped the save before the record was
        // written.
        QVERIFY(editor.JsonID().empty());
        QCOMPARE(Child<QLineEdit>(&editor, "image")->text(), QString());
        QCOMPARE(Child<QLineEdit>(&editor, "first_name")->text(), QStringLiteral("Без связи"));
        server->start();
        // The client is pointed at the restarted server's base URL before counting.
        main.MainHTTP().BaseAddress = server->baseUrl();
        QCOMPARE(CountOf("persons"), before);
        // Answers the question asked when the unsaved editor is destroyed at the end of the slot.
        main.Scripted->Answers = {true};
    }

    // A person with none of the three roles ticked is refused with a message, and the window keeps
    // what was typed.
    void aPersonWithoutARoleIsNotSaved()
    {
        const int before = CountOf("persons");
        TPlayerReference editor(nullptr, "", "persons");
        editor.show();
        Child<QLineEdit>(&editor, "first_name")->setText(QStringLiteral("Безролев"));
        SaveButton(&editor)->click();
        QCOMPARE(FMain->Scripted->Shown, QStringList{QStringLiteral("Не выбрана ни одна галочка Игрок/Судья/Тренер")});
        QVERIFY(editor.isVisible());
        QCOMPARE(Child<QLineEdit>(&editor, "first_name")->text(), QStringLiteral("Безролев"));
        QCOMPARE(CountOf("persons"), before);
        FMain->Scripted->Answers = {true};
    }

    void theCategoryShowsForRefereesAndKeepsItsValueHidden()
    {
        // "МК" is not among the combo's entries, so the combo loads with no selection.
        const std::string id = Create("persons", TJSON{{"image", ""},
                                                       {"name", "Судейкин Сергей Сергеевич"},
                                                       {"first_name", "Судейкин"},
                                                       {"last_name", "Сергей"},
                                                       {"sur_name", "Сергеевич"},
                                                       {"birthday", "1980-05-06"},
                                                       {"is_player", false},
                                                       {"is_trainer", false},
                                                       {"is_judge", true},
                                                       {"judge_category", "МК"},
                                                       {"city", "Москва"}});
        TPlayerReference editor(nullptr, id, "persons");
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(Child<QLabel>(&editor, "Heading")->text(), QStringLiteral("Редактирование персоны"));
        QCOMPARE(editor.FullNameText(), QStringLiteral("Судейкин Сергей Сергеевич"));
        QCOMPARE(Child<QDateEdit>(&editor, "birthday")->date(), QDate(1980, 5, 6));
        auto *category = Child<QComboBox>(&editor, "judge_category");
        QVERIFY(category->isVisible());
        // An unknown category loads as none and saves the empty text.
        QCOMPARE(category->currentIndex(), -1);
        QVERIFY(!editor.Modify());
        // The value built from the controls sends the empty text for a category with no selection.
        QCOMPARE(BuildControlsObject(editor.JsonDef())["judge_category"], TJSON(""));

        category->setCurrentIndex(category->findText(QStringLiteral("ВК")));
        auto *judge = Child<QCheckBox>(&editor, "is_judge");
        // The category combo shows only while "is_judge" is ticked.
        judge->setChecked(false);
        QVERIFY(!category->isVisible());
        judge->setChecked(true);
        QVERIFY(category->isVisible());
        judge->setChecked(false);
        // A trainer role is ticked so the save is not refused. The category chosen while hidden is
        // still sent, as the stored "ВК" beside is_judge false shows.
        Child<QCheckBox>(&editor, "is_trainer")->setChecked(true);
        SaveButton(&editor)->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(Stored("persons", id)["judge_category"], TJSON("ВК"));
        QCOMPARE(Stored("persons", id)["is_judge"], TJSON(false));
    }

    void tabFollowsTheRecordsOrder()
    {
        TPlayerReference editor(nullptr, "", "persons");
        // The judge role is ticked so that the category combo is visible and takes part in the Tab
        // order.
        Child<QCheckBox>(&editor, "is_judge")->setChecked(true);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("first_name"));
        QStringList visited;
        // Nine Tab presses walk from first_name to ToolButton1.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // A date picker takes the focus in its inner line edit.
            visited << (focus->objectName().isEmpty() && focus->parentWidget() ? focus->parentWidget()->objectName()
                                                                               : focus->objectName());
        }
        QCOMPARE(visited, (QStringList{"last_name", "sur_name", "birthday", "is_player", "is_trainer", "is_judge",
                                       "judge_category", "city", "ToolButton1"}));
        // Cleared so that destroying the editor asks nothing, since no answer is queued.
        editor.SetModify(false);
    }

    void everyCaptionHasAnAcceleratorOfItsOwn()
    {
        TPlayerReference editor(nullptr, "", "persons");
        Child<QCheckBox>(&editor, "is_judge")->setChecked(true); // the category caption shows
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Two captions with one letter make Alt+letter stop at the first and want a second press.
        QMap<QKeySequence, QStringList> owners;
        for (QLabel *label : editor.findChildren<QLabel *>())
            if (label->isVisible() && label->buddy())
                owners[QKeySequence::mnemonic(label->text())] << label->text();
        for (QAbstractButton *button : editor.findChildren<QAbstractButton *>())
            if (button->isVisible())
                owners[QKeySequence::mnemonic(button->text())] << button->text();
        owners.remove(QKeySequence());
        // At least eight distinct accelerators, so a lookup that found no captions cannot pass by
        // accident.
        QVERIFY(owners.size() >= 8); // the captions were found at all
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(QStringLiteral(", "))));

        // One press: the city from the surname; the player role ticked.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(QChar(u'Г').unicode()),
                            QStringLiteral("г"), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("city"));
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(QChar(u'Р').unicode()),
                            QStringLiteral("р"), Qt::AltModifier);
        QTRY_VERIFY(Child<QCheckBox>(&editor, "is_player")->isChecked());
        editor.SetModify(false);
    }

    void aTypedFullNameFillsTheNameFields()
    {
        TPlayerReference editor(nullptr, "", "persons");
        // Words fill surname, first name and patronymic in turn, and a fourth word is dropped.
        editor.ParseFullName(QStringLiteral("Новиков Никита Николаевич Младший"));
        QCOMPARE(Child<QLineEdit>(&editor, "first_name")->text(), QStringLiteral("Новиков"));
        QCOMPARE(Child<QLineEdit>(&editor, "last_name")->text(), QStringLiteral("Никита"));
        QCOMPARE(Child<QLineEdit>(&editor, "sur_name")->text(), QStringLiteral("Николаевич"));
        QCOMPARE(editor.FullNameText(), QStringLiteral("Новиков Никита Николаевич"));
        // A single word replaces only the surname, and the other two fields keep their values.
        editor.ParseFullName(QStringLiteral("Старостин"));
        QCOMPARE(editor.FullNameText(), QStringLiteral("Старостин Никита Николаевич"));
        editor.SetModify(false);
    }

    void theStatisticsPageOpensThePersonsPageOnce()
    {
        // The host is stored with a trailing slash, and the opened address has a single slash
        // before "hockey".
        FMain->Settings().WriteStringSetting("stats_host", "http://stats.example/");
        const std::string id =
            Create("persons", TJSON{{"name", "Статов  "}, {"first_name", "Статов"}, {"is_player", true}});
        TPlayerReference editor(nullptr, id, "persons");
        auto *pages = Child<QTabWidget>(&editor, "PageControl1");
        QCOMPARE(pages->tabText(1), QStringLiteral("Статистика"));
        // Nothing is opened before the statistics tab is selected.
        QVERIFY(FOpened.isEmpty());
        pages->setCurrentIndex(1);
        const QString address =
            QStringLiteral("http://stats.example/hockey/stats.php?r=person/%1").arg(QString::fromStdString(id));
        QCOMPARE(FOpened, QStringList{address});
        QVERIFY(Child<QLabel>(&editor, "StatisticsAddress")->text().contains(address));
        pages->setCurrentIndex(0);
        // Coming back to the tab does not open the page a second time.
        pages->setCurrentIndex(1);
        QCOMPARE(FOpened.size(), 1);
    }

    void withoutAStatisticsHostThePageStaysEmpty()
    {
        // A new person with no stats_host written in this slot.
        TPlayerReference editor(nullptr, "", "persons");
        Child<QTabWidget>(&editor, "PageControl1")->setCurrentIndex(1);
        QVERIFY(FOpened.isEmpty());
        // The address label stays hidden even when the tab is selected.
        QVERIFY(!Child<QLabel>(&editor, "StatisticsAddress")->isVisibleTo(&editor));
    }

    void aTeamIsCreatedAndChanged()
    {
        TTeamReference editor(nullptr, "", "teams");
        QCOMPARE(editor.windowTitle(), QStringLiteral("Новая команда"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The name field has the focus as soon as the window shows.
        QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(&editor, "name"));
        TypeText(Child<QLineEdit>(&editor, "name"), QStringLiteral("Вымпел"));
        // " *" is added to the title once anything is changed.
        QCOMPARE(editor.windowTitle(), QStringLiteral("Новая команда *"));
        QTest::keyClick(Child<QLineEdit>(&editor, "name"), Qt::Key_Tab);
        // Tab from the name leads to the city field, which receives the typed city.
        TypeText(QApplication::focusWidget(), QStringLiteral("Королёв"));
        // Return in the city field saves and closes the editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const std::string id = editor.JsonID();
        QCOMPARE(Stored("teams", id)["name"], TJSON("Вымпел"));
        QCOMPARE(Stored("teams", id)["city"], TJSON("Королёв"));

        TTeamReference existing(nullptr, id, "teams");
        QCOMPARE(existing.windowTitle(), QStringLiteral("Редактирование команды"));
        QCOMPARE(Child<QLineEdit>(&existing, "city")->text(), QStringLiteral("Королёв"));
    }

    void oneWindowClassServesEveryOneFieldCollection()
    {
        // One window class, four collections. Each new value must land in its own collection, as
        // LastURL and the per-collection count show.
        for (const std::string collection : {"seasons", "weathers", "stadiums", "competition_types"}) {
            const int before = CountOf(collection);
            TSingleEntryReference editor(nullptr, "", collection);
            Child<QLineEdit>(&editor, "name")->setText(QStringLiteral("Новое значение"));
            QVERIFY(editor.PutEntry());
            QCOMPARE(editor.CollectionName(), collection);
            QCOMPARE(FMain->MainHTTP().LastURL, FServer->baseUrl() + "apiv1/" + collection);
            QCOMPARE(CountOf(collection), before + 1);
            QCOMPARE(Stored(collection, editor.JsonID())["name"], TJSON("Новое значение"));
        }
    }

    void anExistingValueIsSelectedSoTypingReplacesIt()
    {
        const std::string id = Create("stadiums", TJSON{{"name", "Стадион Труд"}});
        TSingleEntryReference editor(nullptr, id, "stadiums");
        // An existing one-field entry has an empty title, so the change mark alone gives " *".
        QCOMPARE(editor.windowTitle(), QString());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *value = Child<QLineEdit>(&editor, "name");
        // The stored value is selected when the window shows, so the first typed character
        // replaces it.
        QCOMPARE(value->selectedText(), QStringLiteral("Стадион Труд"));
        TypeText(value, QStringLiteral("Арена"));
        QCOMPARE(value->text(), QStringLiteral("Арена"));
        QCOMPARE(editor.windowTitle(), QStringLiteral(" *"));
        QTest::keyClick(value, Qt::Key_Return);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(Stored("stadiums", id)["name"], TJSON("Арена"));
    }

    void eachReferenceCollectionHasItsEditor()
    {
        struct
        {
            const char *Collection;
            const char *ObjectName;
        } cases[] = {
            {"persons", "PlayerReference"},
            {"teams", "TeamReference"},
            {"weathers", "SingleEntryReference"},
            {"stadiums", "SingleEntryReference"},
            {"competition_types", "SingleEntryReference"},
            {"seasons", "SingleEntryReference"},
        };
        for (const auto &c : cases) {
            // The descriptor's editor class comes from the collection name, and the factory built
            // from it must produce a window of the expected class.
            TEntryRecordClass descriptor(true);
            descriptor.EntryClass = ReferenceEditorClass(c.Collection);
            const TEntryFormFactory *factory = EditorFactoryOf(descriptor);
            QVERIFY2(factory, c.Collection);
            // An empty identifier opens the editor on a new record of that collection.
            std::unique_ptr<TEntryForm> editor(factory->Create(nullptr, "", c.Collection));
            QCOMPARE(editor->objectName(), QLatin1String(c.ObjectName));
            QCOMPARE(editor->CollectionName(), std::string(c.Collection));
        }
        // Tournaments and protocols map to no reference editor class at all.
        QVERIFY(ReferenceEditorClass("tournaments") == nullptr);
        QVERIFY(ReferenceEditorClass("protocols") == nullptr);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestReferenceEditors test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_reference_editors.moc"
