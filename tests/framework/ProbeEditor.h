#pragma once
// ProbeEditor: a record editor over "tournaments" that binds one control of every kind the editor
// base knows, for the editor base's window tests.
//
//   TfProbe editor(nullptr, id, "tournaments");   // id empty: a new record
//   editor.Name->setText(...); editor.PutEntry();
//
// Bindings, in the order they are sent: "name" line edit, "end_date" line edit (text, so a test can
// type a date the server refuses), "note" label (a member the server stores as sent),
// "begin_date" date, "period_1_dur" time, "overtime" check box, "timeouts" spin, "win_score"
// decimal spin, "play_league" list-only combo, "organizator" free combo, "period_cnt" radio group,
// "season" reference field, "competition_type" link reference, "judges" array holder.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "framework/EntryForm.h"
#include "framework/uSelectReference.h"

class TfProbe : public TEntryForm
{
  public:
    TfProbe(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
        : TEntryForm(Owner, ID, CollectionName)
    {
        Name = new QLineEdit(this);
        Name->setObjectName(QStringLiteral("name"));
        EndDate = new QLineEdit(this);
        Note = new QLabel(this);
        BeginDate = new QDateEdit(this);
        BeginDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        Period = new QTimeEdit(this);
        Period->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        Overtime = new QCheckBox(QStringLiteral("Овертайм"), this);
        Timeouts = new QSpinBox(this);
        WinScore = new QDoubleSpinBox(this);
        WinScore->setDecimals(2);
        League = new QComboBox(this);
        League->addItems({QStringLiteral("ВЫСШАЯ ЛИГА"), QStringLiteral("СУПЕРЛИГА")});
        Organizer = new QComboBox(this);
        Organizer->setEditable(true);
        Organizer->addItems({QStringLiteral("ФХМР")});
        Periods = new TRadioGroup(QStringLiteral("Периодов"), this);
        Periods->SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        Season = new QLineEdit(this);
        Season->setObjectName(QStringLiteral("season"));
        AttachLinkReference(Season, "seasons", "");
        // A handler of the window's own, connected before the base watches the field.
        connect(Name, &QLineEdit::textChanged, this, [this] { OwnHandlerCalls++; });

        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("&Название:"), Name);
        form->addRow(QStringLiteral("&Окончание:"), EndDate);
        form->addRow(QStringLiteral("Заметка:"), Note);
        form->addRow(QStringLiteral("&Начало:"), BeginDate);
        form->addRow(QStringLiteral("&Период:"), Period);
        form->addRow(Overtime);
        form->addRow(QStringLiteral("&Тайм-ауты:"), Timeouts);
        form->addRow(QStringLiteral("&Победа:"), WinScore);
        form->addRow(QStringLiteral("&Лига:"), League);
        form->addRow(QStringLiteral("&Организатор:"), Organizer);
        form->addRow(Periods);
        form->addRow(QStringLiteral("&Сезон:"), Season);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(CreateButtonBar());
        FillFormEntry();
    }

    bool InitCalledAsNew = false;
    int OwnHandlerCalls = 0;
    QLineEdit *Name, *EndDate, *Season;
    QLabel *Note;
    QDateEdit *BeginDate;
    QTimeEdit *Period;
    QCheckBox *Overtime;
    QSpinBox *Timeouts;
    QDoubleSpinBox *WinScore;
    QComboBox *League, *Organizer;
    TRadioGroup *Periods;
    TLinkReference CompetitionType;
    TKestalArray Judges;

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &Defs) override
    {
        InitCalledAsNew = IsNew;
        CollectionName = "tournaments";
        BindControl(Defs, "name", Name);
        BindControl(Defs, "end_date", EndDate);
        BindControl(Defs, "note", Note);
        BindControl(Defs, "begin_date", BeginDate);
        BindControl(Defs, "period_1_dur", Period);
        BindControl(Defs, "overtime", Overtime);
        BindControl(Defs, "timeouts", Timeouts);
        BindControl(Defs, "win_score", WinScore);
        BindControl(Defs, "play_league", League);
        BindControl(Defs, "organizator", Organizer);
        BindControl(Defs, "period_cnt", Periods);
        BindControl(Defs, "season", Season);
        Defs.push_back({"competition_type", &CompetitionType});
        Defs.push_back({"judges", &Judges});
        setWindowTitle(IsNew ? QStringLiteral("Новый турнир") : QStringLiteral("Редактирование турнира"));
    }
};
