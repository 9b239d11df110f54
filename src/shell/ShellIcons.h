#pragma once

// The main window's own pictures (tree nodes, tiles, header buttons, the search box), drawn in
// code so they need no files and look the same on every platform.

#include <QIcon>

enum TShellIcon
{
    siMain,       // "Основное окно"
    siReference,  // a reference collection
    siTournament, // "Турниры" and the tournament groups
    siSettings,   // "Настройки программы"
    siSearch,     // the magnifier of a search box
};

QIcon ShellIcon(TShellIcon Icon);
