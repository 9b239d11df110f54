#pragma once

// "Регистрация события": the secretary registers one event of the live game. Seven pages, one per
// kind of event; the current page on "Отправить" gives the kind. The dialog fills an
// EventSelection from its controls; checking, building, the game file and the list are the work of
// TEventRegistration. Once built, the choices are locked; a second press only finishes what an
// error left undone.
//
// Keyboard: Alt+1 ... Alt+6 and Alt+0 open the pages, F2 / F3 choose team A / B on every page,
// digits typed in a player list choose the player with that shirt number, digits on a wording
// choose the wording with that number, a letter on a choice the (next) one starting with it ("Н" on
// the time page: the period start the game allows now), F5 ... F8 the card (yellow, white, blue,
// red), Enter sends (Ctrl+Enter in the free message), Escape cancels. A failed check puts the focus
// on the choice it names.

#include "game/EventRegistration.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QAction;
class TChoiceGroup;
class TPlayerList;
class TTimeFields;

class TfRegEvents : public QDialog, private IMatchEventChoices
{
    Q_OBJECT

  public:
    TfRegEvents(QWidget *parent, TGameLogic &MainGame, TGameFile &EventStream, TEventList &MainLV,
                std::uint32_t REGTIME, const IClock &clock = SystemClock(), const TGuidFn &newGuid = NewGUID);
    ~TfRegEvents() override;

    // Opens the page with this caption ("&" removed before comparing); unknown captions change nothing.
    void OpenPage(const QString &caption);
    EventSelection Selection() const;
    const TEventRegistration &Registration() const { return FReg; }
    bool Locked() const { return FLocked; }

    // The live game window's upload-last timer, started once the event is in the file and the list.
    std::function<void()> StartUploadLast;

  public slots:
    void Send();
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void BuildGoals(QWidget *page);
    void BuildPenalties(QWidget *page);
    void BuildGameEvents(QWidget *page);
    void BuildTime(QWidget *page);
    void BuildSubstitution(QWidget *page);
    void BuildPenaltyShots(QWidget *page);
    void BuildFreeMessage(QWidget *page);
    QWidget *BuildTimePanel();
    TChoiceGroup *TeamChoice(QWidget *page);

    void ChooseTeam(int side);
    void FillWordings(int card);
    void ChooseCase(int index);
    void TimeChoice(int which);
    void PageEntered(int index);
    void FocusPage(int index);
    void FocusCheckedChoice(const std::string &message);
    void UpdateDefaultLink();
    void Lock();
    void SetEnabled(int index, bool enabled) override;

    TGameLogic &FGame;
    TEventRegistration FReg;
    TNoEarlyReturnRule FRule;
    bool FLocked = false;
    bool FSettingTeam = false;
    int FTeam = -1; // -1 none, 0 team A, 1 team B
    int FCard = 0;  // TCardKind
    QString MainCardColor;

    QTabWidget *FPages = nullptr;
    std::array<TChoiceGroup *, 5> FTeams{};
    // goals
    TPlayerList *FGoalAuthor = nullptr, *FGoalAssistant = nullptr;
    TChoiceGroup *FGoalWording = nullptr, *FUnrealised = nullptr;
    // penalties
    QToolButton *FCardButton = nullptr;
    std::array<QAction *, 4> FCardActions{};
    QCheckBox *FNoEarlyReturn = nullptr, *FTeamPenalty = nullptr;
    TPlayerList *FPenalised = nullptr;
    QListWidget *FWordings = nullptr;
    // game events
    std::vector<QRadioButton *> FPositions;
    std::vector<QPushButton *> FToggles;
    // time
    TChoiceGroup *FMatchEvents = nullptr, *FTimeout = nullptr;
    QRadioButton *FCompensated = nullptr;
    QComboBox *FCompensatedList = nullptr;
    // substitution, 12-metre shots, free message
    TPlayerList *FGoalkeeper = nullptr, *FShooter = nullptr;
    TChoiceGroup *FResult = nullptr, *FShotUnrealised = nullptr;
    QPlainTextEdit *FFreeText = nullptr;
    // time panel and buttons
    QWidget *FTimePanel = nullptr;
    TTimeFields *FTime = nullptr;
    QLabel *FDefaultLink = nullptr;
    QPushButton *FSend = nullptr, *FCancel = nullptr;
};
