/*
 * Builds a fixture around TGameLogic for engine tests. A scoreboard sink records every element
 * text and the order of writes, and a choices sink records which match-event indexes were set.
 * TEngineKit wires the game to its scoreboard and collects notices through NotifyFn, then fills
 * two teams and the rules. Play sets the state and clocks directly, so tests call it before Ticks
 * to run Game.Update from a chosen moment.
 */
#pragma once

// A small game for engine tests: two teams with a few players each, rules of 45-minute periods,
// a scoreboard that remembers what was written and a notice log.

#include "game/GameLogic.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

struct TRecordingScoreboard : IScoreboardSink
{
    std::map<std::string, std::string> Texts;
    // Texts keeps only the last text per element, while Order keeps every write, repeats included.
    std::vector<std::string> Order; // element names in the order written
    void SetText(const std::string &element, const std::string &text) override
    {
        Texts[element] = text;
        Order.push_back(element);
    }
    std::string operator[](const std::string &element) const
    {
        const auto it = Texts.find(element);
        // An element never written reads as "<unset>", so tests can tell it apart from one written
        // empty.
        return it == Texts.end() ? "<unset>" : it->second;
    }
};

struct TNotice
{
    std::string Title, Message, PlayerID;
    int FRM;
    bool operator==(const TNotice &) const = default;
};

struct TMatchChoices : IMatchEventChoices
{
    int Enabled[MatchEventCount];
    // -1 marks an index never set, kept apart from 0 for switched off.
    TMatchChoices() { std::fill(std::begin(Enabled), std::end(Enabled), -1); }
    void SetEnabled(int index, bool enabled) override { Enabled[index] = enabled ? 1 : 0; }
    // The indexes switched on, or {-1} when nothing was touched.
    std::vector<int> On() const
    {
        std::vector<int> on;
        bool touched = false;
        for (int i = 0; i < MatchEventCount; ++i) {
            touched |= Enabled[i] >= 0;
            if (Enabled[i] == 1)
                on.push_back(i);
        }
        // If only SetEnabled(2, false) was called, the result is empty; with no calls at all it is
        // {-1}.
        return touched ? on : std::vector<int>{-1};
    }
};

inline void AddPlayer(TTeam &t, const std::string &id, const std::string &name, int num)
{
    // Players fill slots in order as PlayersCount advances by one per call.
    TPlayer &p = t.Players[t.PlayersCount++];
    p.ID.Set(id);
    p.Name.Set(name);
    p.Num = num;
}

struct TEngineKit
{
    TRecordingScoreboard Board;
    TGameLogic Game{&Board};
    std::vector<TNotice> Notices;

    TEngineKit()
    {
        Game.NotifyFn = [this](const std::string &t, const std::string &m, const std::string &p, std::uint8_t f) {
            Notices.push_back({t, m, p, f});
        };
        TGameRecord &r = Game.R;
        r.Team_a.ID.Set("team-a");
        r.Team_a.Name.Set("Енисей");
        r.Team_b.ID.Set("team-b");
        r.Team_b.Name.Set("Динамо");
        AddPlayer(r.Team_a, "pa1", "Иванов Иван", 1);
        AddPlayer(r.Team_a, "pa7", "Петров Пётр", 7);
        AddPlayer(r.Team_a, "pa9", "Сидоров Сидор", 9);
        AddPlayer(r.Team_b, "pb2", "Смирнов Олег", 2);
        AddPlayer(r.Team_b, "pb5", "Кузнецов Илья", 5);
        r.Rules.period_cnt = 2;
        // 2700 seconds makes each period 45 minutes.
        r.Rules.period_1_dur = 2700;
        r.Rules.period_2_dur = 2700;
        r.Rules.period_3_dur = 2700;
        r.Rules.overtime = 1;
        r.Rules.overtime_1_dur = 900;
        r.Rules.overtime_2_dur = 900;
        r.Rules.deletes_w_dur = 300;
        r.Rules.deletes_b_dur = 600;
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Game.Update();
    }
    void Play(std::uint32_t period, std::uint32_t periodTime, std::uint32_t total)
    {
        Game.R.State = gsPlaying;
        Game.R.period_index = period;
        Game.R.PeriodTime = periodTime;
        Game.R.TotalGameTime = total;
    }
};
