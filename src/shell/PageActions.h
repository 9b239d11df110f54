#pragma once

// When the actions of the main window's pages can be used, by the number of selected rows.
// Recomputed on every selection change of the page's list.

enum TPageAction
{
    paPrintProtocol,    // "Печатать протокол"
    paAddRecord,        // "Добавить запись ..."
    paEditRecord,       // "Изменить ..."
    paDeleteRecord,     // "Удалить ..."
    paAddTournament,    // "Добавить турнир ..."
    paCopyTournament,   // "Скопировать"
    paEditTournament,   // "Редактировать турнир"
    paDeleteTournament, // "Удалить турнир"
    paApplication,      // "Заявка на турнир ..."
};

bool ActionEnabled(TPageAction Action, int SelectedRows);
