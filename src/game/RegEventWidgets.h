#pragma once

// The controls the registration dialog is made of, each fit for a secretary who types: a player
// list chosen by typing the shirt number, and a group of exclusive choices that can be cleared and
// chosen by the digit its caption starts with.

#include "game/GameRecord.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QListWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QRadioButton;

// A list of a team's players; "Не назначено" first when the list may stay without a player.
// Typing digits chooses the player with that shirt number (the digits typed within a second form
// one number; Backspace takes the last one back).
class TPlayerList : public QListWidget
{
    Q_OBJECT

  public:
    TPlayerList(bool allowNone, QWidget *parent = nullptr);

    void Fill(const TTeam *team); // null: empty
    std::optional<TPlayer> Chosen() const;
    bool ChooseNumber(int number);

  signals:
    void PlayerChosen();

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;

  private:
    void SelectionChanged();

    bool FAllowNone;
    std::vector<TPlayer> FPlayers; // one copy per entry, in entry order after "Не назначено"
    QString FTyped;
    QElapsedTimer FLastKey;
};

// Exclusive choices in a framed group; none chosen at first. A digit or a letter key pressed on one
// of its buttons chooses the (next) enabled button whose caption starts with it.
class TChoiceGroup : public QGroupBox
{
    Q_OBJECT

  public:
    TChoiceGroup(const QString &title, const QStringList &items, int columns, QWidget *parent = nullptr);

    int Checked() const; // -1 none
    QString CheckedText() const;
    void SetChecked(int index);
    void Clear();
    QRadioButton *Button(int index) const;
    int Count() const;
    // Focus the checked button, or the first enabled one.
    void FocusChoice();

  signals:
    void Chosen(int index); // checked by the user or by SetChecked

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QButtonGroup *FGroup;
    std::vector<QRadioButton *> FButtons;
};
