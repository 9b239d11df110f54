#pragma once

// The page "Состав команд": the two game rosters side by side, team A on the left. Each has its
// team's header ("А: ..."), one row per player (every other row shaded, starting with the first)
// and the coach in its footer. Its context menu adds a player, a double click replaces one;
// selecting a row in one roster clears the other's selection.

#include "game/GameLogic.h"

#include <QWidget>

#include <array>

class QLabel;
class QListWidget;

class TGameRosters : public QWidget
{
    Q_OBJECT

  public:
    explicit TGameRosters(QWidget *parent = nullptr);
    void Fill(const TGameRecord &r);
    QListWidget *Roster(TSide side) const { return FLists[side]; }

  signals:
    void AddPlayerRequested(TSide side);
    void ReplacePlayerRequested(TSide side, int index);

  private:
    void ShowMenu(TSide side, const QPoint &at);

    std::array<QListWidget *, 2> FLists{};
    std::array<QLabel *, 2> FHeaders{}, FFooters{};
    const TGameRecord *FRecord = nullptr;
};
