/*
 * Saves and restores the states of a window's tagged controls, and builds the program's settings
 * dialog. TaggedControls picks the widgets whose tag is above zero, and StateOf reads each one
 * into a TControlState chosen by its exact class. The FormSettings store functions then write or
 * read that state under the control's object name. When loading, ApplyState pushes the loaded
 * state back into the same widget, relying on the kind StateOf chose. TfSettings tags its two
 * address edits, so its constructor loads them and its confirm button saves them.
 */
#include "framework/uSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <typeinfo>

#include "backend/kestalAPI.h"
#include "framework/EntryForm.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "shell/ProtocolPrint.h"

namespace {

// Dynamic Qt property that SetTag writes and TagOf reads; a widget never given one reads as 0 and
// is skipped.
const char *const TagProperty = "tag";

QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

std::string S(const QString &Text)
{
    return Text.toStdString();
}

// Compares dynamic types, so only an object of exactly class T passes; a subclass of QLineEdit,
// for instance, is not taken as an edit.
template <class T> bool Is(const QObject *Control)
{
    return typeid(*Control) == typeid(T);
}

TDateTime ToDateTime(const QDate &Date, const QTime &Time)
{
    // An invalid part adds 0, so a date-only value carries no time of day and a time-only value
    // carries no date.
    return (Date.isValid() ? EncodeDate(Date.year(), Date.month(), Date.day()) : 0) +
           (Time.isValid() ? EncodeTime(Time.hour(), Time.minute(), Time.second()) : 0);
}

TDateTime Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    return ToDateTime(now.date(), now.time());
}

bool ShowsCheckBoxes(const QTreeWidget *List)
{
    // A tree counts as a check list as soon as any top-level row is user-checkable; a tree with no
    // such row keeps no state.
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        if (List->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable)
            return true;
    return false;
}

// The state of a tagged control, or nothing for a control of no kind that keeps one.
std::optional<TControlState> StateOf(QWidget *Control)
{
    TControlState state;
    state.Name = S(Control->objectName());
    if (Is<QTreeWidget>(Control)) {
        auto *list = static_cast<QTreeWidget *>(Control);
        if (!ShowsCheckBoxes(list))
            return std::nullopt;
        state.Kind = csCheckList;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            // Each row is named by its column 1 text and carries the check state of column 0.
            state.Rows.emplace_back(S(row->text(1)), row->checkState(0) == Qt::Checked);
        }
    } else if (Is<QToolButton>(Control)) {
        state.Kind = csSpeedButton;
        state.Checked = static_cast<QToolButton *>(Control)->isChecked();
    } else if (Is<QPlainTextEdit>(Control)) {
        state.Kind = csMemo;
        state.Text = S(static_cast<QPlainTextEdit *>(Control)->toPlainText());
    } else if (Is<QTextEdit>(Control)) {
        state.Kind = csMemo;
        state.Text = S(static_cast<QTextEdit *>(Control)->toPlainText());
    } else if (Is<QLineEdit>(Control)) {
        state.Kind = csEdit;
        state.Text = S(static_cast<QLineEdit *>(Control)->text());
    } else if (Is<QDateEdit>(Control)) {
        state.Kind = csDate;
        state.When = ToDateTime(static_cast<QDateEdit *>(Control)->date(), {});
    } else if (Is<QTimeEdit>(Control)) {
        state.Kind = csTime;
        state.When = ToDateTime({}, static_cast<QTimeEdit *>(Control)->time());
    } else if (Is<QCheckBox>(Control)) {
        state.Kind = csCheckBox;
        state.Checked = static_cast<QCheckBox *>(Control)->isChecked();
    } else if (Is<TRadioGroup>(Control)) {
        state.Kind = csRadioGroup;
        state.Number = static_cast<TRadioGroup *>(Control)->ItemIndex();
    } else if (Is<QComboBox>(Control)) {
        auto *combo = static_cast<QComboBox *>(Control);
        // An editable combo is restored by its text and a fixed one by its index, though both
        // values are read here.
        state.Kind = combo->isEditable() ? csComboText : csComboList;
        state.Number = combo->currentIndex();
        state.Text = S(combo->currentText());
    } else if (Is<QSlider>(Control)) {
        state.Kind = csTrackBar;
        state.Number = static_cast<QSlider *>(Control)->value();
    } else if (Is<QSpinBox>(Control)) {
        state.Kind = csSpinEdit;
        state.Number = static_cast<QSpinBox *>(Control)->value();
    } else if (Is<QTableWidget>(Control)) {
        auto *table = static_cast<QTableWidget *>(Control);
        // Without a second column there is no value to keep, so the table is left out.
        if (table->columnCount() < 2)
            return std::nullopt;
        state.Kind = csValueList;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem *key = table->item(row, 0);
            const QTableWidgetItem *value = table->item(row, 1);
            // An empty cell reads as an empty string, so the pair list keeps one entry per table
            // row.
            state.Pairs.emplace_back(key ? S(key->text()) : std::string(), value ? S(value->text()) : std::string());
        }
    } else {
        return std::nullopt;
    }
    return state;
}

void ApplyState(QWidget *Control, const TControlState &State)
{
    // The kind was chosen by StateOf for this same control, which is why each cast below matches
    // the widget's class.
    switch (State.Kind) {
    case csCheckList: {
        auto *list = static_cast<QTreeWidget *>(Control);
        // Rows are matched by position, up to the shorter list. With 5 tree rows and 3 stored
        // ones, the last 2 rows keep their current check state.
        for (int i = 0; i < list->topLevelItemCount() && i < static_cast<int>(State.Rows.size()); ++i)
            list->topLevelItem(i)->setCheckState(0, State.Rows[static_cast<std::size_t>(i)].second ? Qt::Checked
                                                                                                   : Qt::Unchecked);
        break;
    }
    case csSpeedButton:
        static_cast<QToolButton *>(Control)->setChecked(State.Checked);
        break;
    case csMemo:
        // StateOf gives csMemo to both text-edit classes, so the class has to be found again here.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(Control))
            plain->setPlainText(Q(State.Text));
        else
            static_cast<QTextEdit *>(Control)->setPlainText(Q(State.Text));
        break;
    case csEdit:
        static_cast<QLineEdit *>(Control)->setText(Q(State.Text));
        break;
    case csDate: {
        // Only the date fields of the decoded value are used; the time edit below likewise uses
        // only the time fields.
        const TDateTimeParts parts = DecodeDateTime(State.When);
        static_cast<QDateEdit *>(Control)->setDate(QDate(parts.Year, parts.Month, parts.Day));
        break;
    }
    case csTime: {
        const TDateTimeParts parts = DecodeDateTime(State.When);
        static_cast<QTimeEdit *>(Control)->setTime(QTime(parts.Hour, parts.Minute, parts.Second));
        break;
    }
    case csCheckBox:
        static_cast<QCheckBox *>(Control)->setChecked(State.Checked);
        break;
    case csRadioGroup:
        static_cast<TRadioGroup *>(Control)->SetItemIndex(State.Number);
        break;
    case csComboList:
        static_cast<QComboBox *>(Control)->setCurrentIndex(State.Number);
        break;
    case csComboText:
        static_cast<QComboBox *>(Control)->setEditText(Q(State.Text));
        break;
    case csTrackBar:
        static_cast<QSlider *>(Control)->setValue(State.Number);
        break;
    case csSpinEdit:
        static_cast<QSpinBox *>(Control)->setValue(State.Number);
        break;
    // StateOf never yields this kind, so there is nothing to apply.
    case csColourBox:
        break;
    case csValueList: {
        auto *table = static_cast<QTableWidget *>(Control);
        // Only column 1 is written; keys in column 0 stay as built, and a missing value cell is
        // created.
        for (int row = 0; row < table->rowCount() && row < static_cast<int>(State.Pairs.size()); ++row) {
            const QString value = Q(State.Pairs[static_cast<std::size_t>(row)].second);
            if (QTableWidgetItem *item = table->item(row, 1))
                item->setText(value);
            else
                table->setItem(row, 1, new QTableWidgetItem(value));
        }
        break;
    }
    }
}

// The tagged controls of a window, in the window's component order.
QList<QWidget *> TaggedControls(QWidget *Form)
{
    QList<QWidget *> tagged;
    // findChildren searches recursively, so controls on tab pages and nested widgets are found as
    // well.
    for (QWidget *control : Form->findChildren<QWidget *>())
        if (TagOf(control) > 0)
            tagged << control;
    return tagged;
}

} // namespace

void SetTag(QObject *Control, int Tag)
{
    Control->setProperty(TagProperty, Tag);
}

int TagOf(const QObject *Control)
{
    return Control->property(TagProperty).toInt();
}

// Controls whose state StateOf cannot read are left out of the store.
void SaveFormSettings(QWidget *Form, TRegSettings &Settings)
{
    for (QWidget *control : TaggedControls(Form))
        if (const std::optional<TControlState> state = StateOf(control))
            SaveControlState(Settings, *state);
}

void LoadFormSettings(QWidget *Form, const TRegSettings &Settings)
{
    // Taken once, so every control's LoadControlState call is handed the same moment.
    const TDateTime now = Now();
    for (QWidget *control : TaggedControls(Form)) {
        std::optional<TControlState> state = StateOf(control);
        if (!state)
            continue;
        LoadControlState(Settings, *state, now);
        // The state goes back to the control it was read from, so the casts in ApplyState match
        // its class.
        ApplyState(control, *state);
    }
}

void SaveFormSettings(QWidget *Form)
{
    SaveFormSettings(Form, MainForm().Settings());
}

void LoadFormSettings(QWidget *Form)
{
    LoadFormSettings(Form, MainForm().Settings());
}

// ---- TfSettings ----

TfSettings::TfSettings(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("fSettings"));
    setWindowTitle(QStringLiteral("Настройки программы"));
    ApplyFontChoice(this);

    auto *pages = new QTabWidget(this);
    auto *connection = new QWidget(pages);
    pages->addTab(connection, QStringLiteral("Соединение"));

    FBackendPath = new QLineEdit(connection);
    // The object name is the setting's name, and the load and save functions file the edit's text
    // under it.
    FBackendPath->setObjectName(Q(BackendPathSetting));
    FBackendPath->setPlaceholderText(QStringLiteral("http://<host>/"));
    FBackendPath->setToolTip(QStringLiteral("http://<host>/"));
    FBackendPath->setMinimumWidth(FBackendPath->fontMetrics().averageCharWidth() * 44);
    // Tags 1 and 2 make the edits take part in loading and saving; only a value above zero
    // matters.
    SetTag(FBackendPath, 1);
    FStatsHost = new QLineEdit(connection);
    FStatsHost->setObjectName(Q(StatsHostSetting));
    FStatsHost->setPlaceholderText(QStringLiteral("http://<host>"));
    FStatsHost->setToolTip(QStringLiteral("http://<host>"));
    SetTag(FStatsHost, 2);
    auto *designer = new QPushButton(QStringLiteral("&Редактировать протокол ..."), connection);
    designer->setObjectName(QStringLiteral("Button3"));
    // Without auto-default, Enter in an edit does not trigger the protocol editor.
    designer->setAutoDefault(false);

    auto *form = new QFormLayout(connection);
    form->addRow(QStringLiteral("&Endpoint БД:"), FBackendPath);
    form->addRow(QStringLiteral("&Сайт статистики:"), FStatsHost);
    form->addRow(QString(), designer);

    QDialogButtonBox *bar = CreateDialogButtonBar(this, QStringLiteral("Сохранить"), QStringLiteral("Отмена"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(bar);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only the confirm button saves; the bar's rejected signal closes the dialog without saving.
    connect(bar->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName)), &QPushButton::clicked, this,
            &TfSettings::Button1Click);
    connect(bar, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(designer, &QPushButton::clicked, this, &TfSettings::Button3Click);

    // Runs after both edits exist and are tagged and named, since loading finds controls that way.
    LoadFormSettings(this);
    FBackendPath->setFocus();
}

void TfSettings::Button1Click()
{
    SaveFormSettings(this);
    // Reads back the value just stored rather than the edit, so the HTTP client gets the address
    // as saved.
    MainForm().MainHTTP().BaseAddress = MainForm().Settings().ReadStringSetting(BackendPathSetting, "");
    accept();
}

void TfSettings::Button3Click()
{
    // A template that cannot be read is said so, and the dialog stays as it was.
    try {
        EditProtocolTemplate(this);
    } catch (const std::exception &e) {
        // The main window shows the error, and the slot does not pass it on.
        MainForm().ShowException(e);
    }
}
