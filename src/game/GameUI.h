#pragma once

// The scoreboard of the live game window: the team line with the score, the state box with the
// clock and the period, the penalty bench and the match statistics. It only makes and places the
// labels; the engine's tick writes every text into them by name (IScoreboardSink). Sized to be read
// from a metre away on a 1366x768 screen.

#include "game/GameLogic.h"

#include <QObject>

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QLabel;
class QWidget;

using TLabelArrays = std::array<QLabel *, ScoreboardPenaltyRows>;
using TStatLabel = std::array<QLabel *, 3>; // caption, team A, team B

class TGameUI : public QObject, public IScoreboardSink
{
    Q_OBJECT

  public:
    explicit TGameUI(QWidget *Form);

    void VisualCreateAndSetTopLabels(QWidget *Container);
    void VisualCreateAndSetPnLabels(QWidget *Container);
    void VisualCreateAndSetStateLabels(QWidget *Container);
    void VisualCreateAndSetStats(QWidget *Container);
    void AssignClickEventForTime(std::function<void()> fn);
    // Lays the team line out again for its container's width.
    void Update();

    void SetText(const std::string &element, const std::string &text) override;
    // Penalty slots 7 to 9 of one team, shown in a line under its six rows (hidden when none).
    void SetExtraPenalties(TSide side, const std::vector<std::string> &items);
    QLabel *Element(const std::string &name) const;

    QWidget *fform;
    QWidget *ftop_parent = nullptr;
    QLabel *ftop_l_cmd_a_name = nullptr, *ftop_l_cmd_a_count = nullptr, *ftop_l_cmd_sep = nullptr,
           *ftop_l_cmd_b_count = nullptr, *ftop_l_cmd_b_name = nullptr;
    QLabel *fleft_l_pn_a_cmd = nullptr, *fleft_l_pn_b_cmd = nullptr;
    TLabelArrays fleft_l_pn_a_gutter{}, fleft_l_pn_a_num{}, fleft_l_pn_a_time{};
    TLabelArrays fleft_l_pn_b_gutter{}, fleft_l_pn_b_num{}, fleft_l_pn_b_time{};
    QLabel *fleft_l_pn_a_extra = nullptr, *fleft_l_pn_b_extra = nullptr;
    QLabel *fgamehelper = nullptr, *fgamestate = nullptr, *fgamehelpertime = nullptr, *fgametime = nullptr;
    TStatLabel fgamestat_pen_time{}, fgamestat_deg{}, fgamestat_free{}, fgamestat_12m{}, fgamestat_outgame{},
        fgamestat_timeouts{};

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QLabel *CreateVisualLabel(QWidget *Container, const char *name, double pointSize, bool bold = false);
    int VisualCreateStat(QWidget *Container, int Top, const QString &capt, TStatLabel &StatLabel,
                         const std::string &name);
    void CreateBench(QWidget *Container, class QVBoxLayout *layout, char side);
    void Register(const std::string &name, QLabel *label);
    void MarkRow(QLabel *num);

    std::unordered_map<std::string, QLabel *> FElements;
    std::function<void()> FClickTime;
    std::vector<std::pair<QWidget *, TStatLabel *>> FStats;
};
