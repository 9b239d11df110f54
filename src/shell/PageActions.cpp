/*
 * Says whether each page action can be used for a given number of selected rows; adding a record
 * or a tournament never depends on the selection.
 */
#include "shell/PageActions.h"

bool ActionEnabled(TPageAction Action, int SelectedRows)
{
    switch (Action) {
    case paAddRecord:
    case paAddTournament:
        return true;
    case paDeleteRecord:
    case paDeleteTournament:
        return SelectedRows >= 1;
    case paPrintProtocol:
    case paEditRecord:
    case paCopyTournament:
    case paEditTournament:
    case paApplication:
        return SelectedRows == 1;
    }
    return false;
}
