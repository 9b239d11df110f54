/*
 * Builds page captions and turns a navigation node into a page change: the load kind comes from
 * the node's place, then the page and title come from a caption equal to the page name.
 */
#include "shell/MainNavigation.h"

#include <algorithm>

std::string ReferenceListPageCaption(const std::string &CollectionTitle)
{
    return std::string(NodeReferencesText) + ": " + CollectionTitle;
}

std::vector<std::string> InitialPageCaptions()
{
    // The order must follow TMainPage, since DecideNodeChange takes a caption's position as the
    // page number.
    return {NodeMainText, "Настройки", NodeReferencesText, NodeTournamentsText, ReferenceListCaption};
}

TNodeChange DecideNodeChange(const TNavigationNode &Node, const std::vector<std::string> &PageCaptions)
{
    TNodeChange change;
    change.PageName = Node.Text;
    if (Node.IsChild) {
        change.ShowBack = true;
        change.PageName = Node.ParentText + ": " + Node.Text;
        if (Node.TopIndex == nodeReferences) {
            change.Load = TPageLoad::Collection;
        } else if (Node.TopIndex == nodeTournaments) {
            change.Load = TPageLoad::SeasonTournaments;
            change.Page = pgTournaments;
            change.Title = change.PageName;
        }
    } else if (Node.TopIndex == nodeTournaments) {
        change.Load = TPageLoad::AllTournaments;
    } else if (Node.TopIndex == nodeMain) {
        change.Load = TPageLoad::RecentGames;
    }
    // Example: a child T of nodeReferences is named "Справочники: T", which equals the reference
    // list page's caption once ReferenceListPageCaption(T) is set, giving page 4 and that title.
    const auto page = std::find(PageCaptions.begin(), PageCaptions.end(), change.PageName);
    if (page != PageCaptions.end()) {
        change.Page = static_cast<int>(page - PageCaptions.begin());
        change.Title = *page;
    }
    return change;
}
