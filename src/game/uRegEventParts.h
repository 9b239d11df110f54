#pragma once

// What the registration dialog's two source files share: texts, the card pictures and the looks
// of the game-event toggle buttons.

#include <QIcon>
#include <QString>

namespace regevent {

inline QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A small card of the card's colour, for the card button and its menu.
QIcon CardIcon(int card);

// The toggle buttons of the game-event page: cream when plain, the highlight colours when chosen.
inline constexpr const char *TogglePlain = "QPushButton { background: #fff8dc; color: black; font-weight: normal; }";
inline constexpr const char *ToggleChosen =
    "QPushButton { background: palette(highlight); color: palette(highlighted-text); font-weight: bold; }";

} // namespace regevent
