// The settings dialog over the program's real store (a settings file in a temporary folder), and
// the saving of tagged controls' states by their exact class.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "framework/EntryForm.h"
#include "framework/MemoryTargets.h"
#include "framework/QtSettingsStore.h"
#include "framework/uSettings.h"
#include "kit/TestMainForm.h"
#include "server/ServerProcess.h"

namespace {

// The test main window with the program's settings store in a file instead of the memory one.
class TStoreMainForm : public TTestMainForm
{
  public:
    // FStore is declared before FSettings, so it is built first and FSettings can wrap it; the key
    // is opened here so every read and write goes to SettingsRoot/SettingsKey.
    TStoreMainForm(const std::string &BaseAddress, const std::string &IniFile)
        : TTestMainForm(BaseAddress), FStore(IniFile), FSettings(FStore)
    {
        FSettings.OpenSettingsKey(SettingsRoot, SettingsKey);
    }
    // Code asking the main window for its settings gets the file-backed ones.
    TRegSettings &Settings() override { return FSettings; }

  private:
    TQtSettingsStore FStore;
    TRegSettings FSettings;
};

// What a later run of the program reads from the same file.
std::optional<TSettingValue> StoredValue(const std::string &IniFile, const std::string &Name)
{
    TQtSettingsStore store(IniFile);
    store.OpenKey(SettingsRoot, SettingsKey);
    return store.ReadValue(Name);
}

void TypeText(QWidget *Widget, const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Adds nothing to QLineEdit, which shows that saving matches the exact class and skips subclasses.
class TDerivedEdit : public QLineEdit
{
  public:
    using QLineEdit::QLineEdit;
};

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir FDir;
    // Each case names its own file, so no case sees another's values; FDir lives as long as the
    // test object.
    std::string Ini(const char *Name) const { return (FDir.path() + u'/' + QLatin1String(Name)).toStdString(); }

  private slots:
    void firstRunIsEmptyAndSaveMakesTheAddressTheNextRequests()
    {
        hockeys::test::ServerProcess server({.demo = true});
        const std::string ini = Ini("first.conf");
        // The main window starts on an address nothing answers, so the list request at the end
        // works only if saving switched it to the server.
        TStoreMainForm main("http://127.0.0.1:1/", ini);
        TfSettings dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки программы"));
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("backend_path"));
        auto *stats = dialog.findChild<QLineEdit *>(QStringLiteral("stats_host"));
        QVERIFY(path && stats);
        QCOMPARE(path->text(), QString());
        QCOMPARE(path->placeholderText(), QStringLiteral("http://<host>/"));
        QCOMPARE(stats->text(), QString());

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(QApplication::focusWidget(), path);
        TypeText(path, QString::fromStdString(server.baseUrl()));
        stats->setText(QStringLiteral("http://stats.example"));
        // Enter presses "Сохранить".
        QTest::keyClick(path, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        QCOMPARE(StoredValue(ini, "backend_path"), std::optional<TSettingValue>(server.baseUrl()));
        QCOMPARE(StoredValue(ini, "stats_host"), std::optional<TSettingValue>(std::string("http://stats.example")));
        QCOMPARE(main.MainHTTP().BaseAddress, server.baseUrl());
        TMemoryListView seasons;
        RequestList(main.MainHTTP(), seasons, "seasons", 0, "_ID,name");
        QVERIFY(!seasons.Rows.empty());
        QVERIFY(main.Errors.isEmpty());
    }

    void savingAnEmptyAddressStillWritesTheValue()
    {
        const std::string ini = Ini("empty.conf");
        TStoreMainForm main("http://127.0.0.1:1/", ini);
        TfSettings dialog;
        // Confirming without typing stores an empty string rather than leaving the value missing,
        // and empties the client's address.
        dialog.findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName))->click();
        QCOMPARE(StoredValue(ini, "backend_path"), std::optional<TSettingValue>(std::string()));
        QCOMPARE(main.MainHTTP().BaseAddress, std::string());
    }

    void cancelKeepsTheStoredValueAndTheAddress()
    {
        const std::string ini = Ini("cancel.conf");
        TStoreMainForm main("http://league.example/", ini);
        // The stored address is written before the dialog opens, so the dialog must show it.
        main.Settings().WriteStringSetting("backend_path", "http://league.example/");
        TfSettings dialog;
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("backend_path"));
        QCOMPARE(path->text(), QStringLiteral("http://league.example/"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        path->setText(QStringLiteral("http://other.example/"));
        // Escape discards the typed address; the stored value and the client's address stay as
        // they were.
        QTest::keyClick(path, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(StoredValue(ini, "backend_path"), std::optional<TSettingValue>(std::string("http://league.example/")));
        QCOMPARE(main.MainHTTP().BaseAddress, std::string("http://league.example/"));
    }

    void theConfirmButtonStandsLeftOfCancel()
    {
        TStoreMainForm main("http://127.0.0.1:1/", Ini("bar.conf"));
        TfSettings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *save = dialog.findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName));
        auto *cancel = dialog.findChild<QPushButton *>(QString::fromLatin1(CancelButtonName));
        QCOMPARE(save->text(), QStringLiteral("Сохранить"));
        QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
        QVERIFY(save->isDefault());
        // Positions are compared in the dialog's coordinates, so Save must lie left of Cancel.
        QVERIFY(save->mapTo(&dialog, QPoint()).x() < cancel->mapTo(&dialog, QPoint()).x());
        QCOMPARE(save->width(), cancel->width());
    }

    void theTemplateButtonOpensTheDesignerOnTheProgramsTemplate()
    {
        TStoreMainForm main("http://127.0.0.1:1/", Ini("designer.conf"));
        TfSettings dialog;
        dialog.show();
        auto *designer = dialog.findChild<QPushButton *>(QStringLiteral("Button3"));
        QCOMPARE(designer->text(), QStringLiteral("&Редактировать протокол ..."));
        QString opened;
        auto *poll = new QTimer(this);
        // The designer opens modally and the click returns only after it closes, so a timer finds
        // it by the object name reportDesigner, keeps its title and rejects it.
        connect(poll, &QTimer::timeout, this, [&opened, poll] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!modal || modal->objectName() != QStringLiteral("reportDesigner"))
                return;
            poll->stop();
            opened = modal->windowTitle();
            modal->reject();
        });
        poll->start(5);
        designer->click();
        // Deleted after click returns, once the designer has closed.
        delete poll;
        QVERIFY2(opened.contains(QStringLiteral("protocol.fr3")), qPrintable(opened));
        // No scripted message box is shown, and the settings dialog stays open.
        QVERIFY(main.Scripted->Shown.isEmpty());
        QVERIFY(dialog.isVisible());
    }

    void taggedControlsRoundTripByTheirExactClass()
    {
        TMemorySettingsStore store;
        TRegSettings settings(store);
        settings.OpenSettingsKey(SettingsRoot, SettingsKey);

        QWidget form;
        // Sets the object name and a tag; the tag defaults to 1, and a tag of 0 is used below for
        // a control that must not be saved.
        auto tagged = [](QWidget *w, const char *name, int tag = 1) {
            w->setObjectName(QLatin1String(name));
            SetTag(w, tag);
            return w;
        };
        auto *edit = static_cast<QLineEdit *>(tagged(new QLineEdit(&form), "ed.Host"));
        auto *memo = static_cast<QPlainTextEdit *>(tagged(new QPlainTextEdit(&form), "mmNotes"));
        auto *date = static_cast<QDateEdit *>(tagged(new QDateEdit(&form), "dpDay"));
        auto *time = static_cast<QTimeEdit *>(tagged(new QTimeEdit(&form), "tpStart"));
        auto *check = static_cast<QCheckBox *>(tagged(new QCheckBox(&form), "cbShow"));
        auto *radio = new TRadioGroup(QStringLiteral("Вид"), &form);
        radio->SetItems({QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в")});
        tagged(radio, "rgKind");
        auto *list = new QComboBox(&form);
        list->addItems({QStringLiteral("один"), QStringLiteral("два")});
        tagged(list, "cbList");
        auto *free = new QComboBox(&form);
        free->setEditable(true);
        tagged(free, "cbFree");
        auto *slider = static_cast<QSlider *>(tagged(new QSlider(&form), "tbZoom"));
        slider->setRange(0, 100);
        auto *spin = static_cast<QSpinBox *>(tagged(new QSpinBox(&form), "seCount"));
        auto *button = static_cast<QToolButton *>(tagged(new QToolButton(&form), "sbPin"));
        button->setCheckable(true);
        auto *columns = new QTreeWidget(&form);
        columns->setColumnCount(2);
        tagged(columns, "lvColumns");
        for (const char *field : {"play.date", "city"}) {
            // The second column holds a field name; the row's check state is saved under it with
            // points turned into underscores, e.g. "play.date" as "play_date".
            auto *row = new QTreeWidgetItem(columns, {QStringLiteral("x"), QLatin1String(field)});
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
        }
        // Not saved: no tag, a tag of 0, a subclass of a kept kind.
        auto *untagged = new QLineEdit(&form);
        untagged->setObjectName(QStringLiteral("edPlain"));
        auto *zero = static_cast<QLineEdit *>(tagged(new QLineEdit(&form), "edZero", 0));
        auto *derived = static_cast<QLineEdit *>(tagged(new TDerivedEdit(&form), "edDerived"));

        edit->setText(QStringLiteral("лига"));
        memo->setPlainText(QStringLiteral("две\nстроки"));
        date->setDate(QDate(2026, 11, 1));
        time->setTime(QTime(18, 30, 45));
        check->setChecked(true);
        radio->SetItemIndex(2);
        list->setCurrentIndex(1);
        free->setEditText(QStringLiteral("своё"));
        slider->setValue(40);
        spin->setValue(7);
        button->setChecked(true);
        columns->topLevelItem(0)->setCheckState(0, Qt::Checked);
        untagged->setText(QStringLiteral("a"));
        zero->setText(QStringLiteral("b"));
        derived->setText(QStringLiteral("c"));
        SaveFormSettings(&form, settings);

        QCOMPARE(store.ReadValue("ed_Host"), std::optional<TSettingValue>(std::string("лига")));
        // A time is saved as hours and minutes only, so 18:30:45 comes back as 18:30:00.
        QCOMPARE(store.ReadValue("tpStart"), std::optional<TSettingValue>(std::string("18:30")));
        // A radio group is saved as its item index, an integer.
        QCOMPARE(store.ReadValue("rgKind"), std::optional<TSettingValue>(std::int32_t(2)));
        // An editable combo box saves its text.
        QCOMPARE(store.ReadValue("cbFree"), std::optional<TSettingValue>(std::string("своё")));
        QCOMPARE(store.ReadValue("play_date"), std::optional<TSettingValue>(true));
        // None of the untagged, zero-tagged or subclassed edits is written to the store.
        QVERIFY(!store.ReadValue("edPlain") && !store.ReadValue("edZero") && !store.ReadValue("edDerived"));

        // Every control is set to other values, so the checks below show what loading restored.
        edit->clear();
        memo->clear();
        date->setDate(QDate(2000, 1, 1));
        time->setTime(QTime(1, 2, 3));
        check->setChecked(false);
        radio->SetItemIndex(0);
        list->setCurrentIndex(0);
        free->setEditText(QString());
        slider->setValue(0);
        spin->setValue(0);
        button->setChecked(false);
        columns->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        LoadFormSettings(&form, settings);

        QCOMPARE(edit->text(), QStringLiteral("лига"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("две\nстроки"));
        QCOMPARE(date->date(), QDate(2026, 11, 1));
        QCOMPARE(time->time(), QTime(18, 30, 0));
        QVERIFY(check->isChecked());
        QCOMPARE(radio->ItemIndex(), 2);
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(free->currentText(), QStringLiteral("своё"));
        QCOMPARE(slider->value(), 40);
        QCOMPARE(spin->value(), 7);
        QVERIFY(button->isChecked());
        QCOMPARE(columns->topLevelItem(0)->checkState(0), Qt::Checked);
        // The unchecked row's saved false restores it as unchecked.
        QCOMPARE(columns->topLevelItem(1)->checkState(0), Qt::Unchecked);
    }

    void aRadioGroupWithoutStoredValueSelectsItsFirstItem()
    {
        TMemorySettingsStore store;
        TRegSettings settings(store);
        settings.OpenSettingsKey(SettingsRoot, SettingsKey);
        QWidget form;
        auto *radio = new TRadioGroup(QStringLiteral("Вид"), &form);
        radio->setObjectName(QStringLiteral("rgKind"));
        radio->SetItems({QStringLiteral("а"), QStringLiteral("б")});
        radio->SetItemIndex(1);
        SetTag(radio, 3);
        LoadFormSettings(&form, settings);
        // With no stored value the tagged radio group selects item 0 instead of keeping item 1.
        QCOMPARE(radio->ItemIndex(), 0);
    }
};

int main(int argc, char *argv[])
{
    // A QApplication is needed because the cases create real widgets and dialogs.
    QApplication app(argc, argv);
    TestSettingsDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settings_dialog.moc"
