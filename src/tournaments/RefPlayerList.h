#pragma once

// Team rosters as the roster editors hold them in memory: the application for a tournament keeps
// a list of teams, the protocol and final protocol editors keep two; each team carries its roster
// rows, one cell per grid column. Nothing here knows a window: the application editor's team list
// is a Qt list wrapped in TTeamList, the other editors and the tests use TPlainTeamList.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/kestalRecords.h"

// One cell of a roster row: the text the grid shows and what the cell stands for.
struct TRosterCell
{
    std::string Text;
    std::optional<TEntryKey> Record; // lookup cells: the row key of the chosen record
    bool Marked = false;             // check and radio cells: ticked (the mark value 1)

    bool operator==(const TRosterCell &Other) const
    {
        return Text == Other.Text && Marked == Other.Marked && Record.has_value() == Other.Record.has_value() &&
               (!Record || (Record->ID() == Other.Record->ID() && Record->Code() == Other.Record->Code()));
    }
};

// A roster row: its cells in grid column order.
using TRosterRow = std::vector<TRosterCell>;
using TRosterRows = std::vector<TRosterRow>;

// Cuts Text to at most MaxCharacters characters (UTF-8 code points), never inside one.
std::string CutToCharacters(const std::string &Text, std::size_t MaxCharacters);

// The roster of one team.
class TTeamWithPlayersClass
{
  public:
    // The team's "_ID" is kept to at most this many characters (characters, not bytes: a key
    // typed in Cyrillic is cut after as many letters as a Latin one).
    static constexpr std::size_t MaxIDLength = 50;

    explicit TTeamWithPlayersClass(const std::string &ID = {}) { SetID(ID); }

    const std::string &ID() const { return FID; }
    void SetID(const std::string &Value) { FID = CutToCharacters(Value, MaxIDLength); }
    // True when a reference to Other names this team (compared as the key keeps it).
    bool IsTeam(const std::string &Other) const { return FID == CutToCharacters(Other, MaxIDLength); }

    TRosterRows Players;

  private:
    std::string FID;
};

// An editor's list of teams: each row has a caption, an image and owns its roster. Removing a row
// or clearing the list releases the rosters.
class TTeamList
{
  public:
    virtual ~TTeamList() = default;
    virtual int TeamCount() const = 0;
    virtual TTeamWithPlayersClass &Roster(int Index) = 0;
    virtual std::string Caption(int Index) const = 0;
    virtual void ClearTeams() = 0;
    virtual void AddTeam(const std::string &Caption, int ImageIndex, std::unique_ptr<TTeamWithPlayersClass> Roster) = 0;
    virtual void RemoveTeam(int Index) = 0;

    // The first row whose roster is the team ID, or -1.
    int FindTeam(const std::string &ID);
};

class TPlainTeamList : public TTeamList
{
  public:
    struct TTeamRow
    {
        std::string Caption;
        int ImageIndex = -1;
        std::unique_ptr<TTeamWithPlayersClass> Roster;
    };
    std::vector<TTeamRow> Rows;

    int TeamCount() const override { return static_cast<int>(Rows.size()); }
    TTeamWithPlayersClass &Roster(int Index) override { return *Rows.at(static_cast<std::size_t>(Index)).Roster; }
    std::string Caption(int Index) const override { return Rows.at(static_cast<std::size_t>(Index)).Caption; }
    void ClearTeams() override { Rows.clear(); }
    void AddTeam(const std::string &Caption, int ImageIndex, std::unique_ptr<TTeamWithPlayersClass> Roster) override
    {
        Rows.push_back({Caption, ImageIndex, std::move(Roster)});
    }
    void RemoveTeam(int Index) override { Rows.erase(Rows.begin() + Index); }
};

// A team offered for adding (a row chosen in the picker): its "_ID" and name.
struct TTeamChoice
{
    std::string ID;
    std::string Name;
};

// The image of a team row in the list of teams.
inline constexpr int TeamImageIndex = 4;

// Adds every chosen team, in the order given, that the list does not hold yet (by "_ID"), with an
// empty roster. Returns how many were added.
int AddTeamsToList(TTeamList &Teams, const std::vector<TTeamChoice> &Chosen);
