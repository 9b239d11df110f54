#pragma once

// What the main window does when the selected node of its navigation tree changes: which page it
// shows, the title above it, whether the back button shows, and which list it loads. Knows no
// window: the main window passes the node's place in the tree and its texts.

#include <string>
#include <vector>

// The three fixed top-level nodes, by their index in the tree.
inline constexpr int nodeMain = 0;
inline constexpr int nodeReferences = 1;
inline constexpr int nodeTournaments = 2;

// The main window's pages, in their order.
enum TMainPage
{
    pgMain = 0,
    pgSettings = 1,
    pgReferences = 2,
    pgTournaments = 3,
    pgReferenceList = 4,
};

inline constexpr const char *NodeMainText = "Основное окно";
inline constexpr const char *NodeReferencesText = "Справочники";
inline constexpr const char *NodeTournamentsText = "Турниры";

// The reference list page's caption before a collection is shown, and its format afterwards.
inline constexpr const char *ReferenceListCaption = "Справочник";
std::string ReferenceListPageCaption(const std::string &CollectionTitle); // "Справочники: %s"

// The page captions at start, in page order.
std::vector<std::string> InitialPageCaptions();

enum class TPageLoad
{
    None,
    RecentGames,       // "Основное окно"
    Collection,        // a collection under "Справочники"
    AllTournaments,    // "Турниры" itself
    SeasonTournaments, // a season under "Турниры"
};

struct TNavigationNode
{
    int TopIndex = nodeMain; // index of the node, or of its parent for a child
    bool IsChild = false;
    std::string Text;
    std::string ParentText;
};

struct TNodeChange
{
    std::string PageName;
    bool ShowBack = false;
    TPageLoad Load = TPageLoad::None;
    int Page = -1;     // the page to make active; -1 keeps the active one
    std::string Title; // the page title; empty keeps the title shown
};

// PageCaptions are the captions of the pages as they are now (the reference list page's caption
// already set for the collection being opened). A season's page name ("Турниры: <season>") matches
// no caption: the tournaments page shows under that title.
TNodeChange DecideNodeChange(const TNavigationNode &Node, const std::vector<std::string> &PageCaptions);
