#pragma once

// The shared action images (the main window's image list): 0-6 the seven kinds of game events
// ("1." goal ... "7." free message), 12 sent, 13 not sent, 14-25 the twelve frames of the busy
// animation. Drawn once, in code, so they need no files.

#include <QIcon>

inline constexpr int ActionImageCount = 26;
inline constexpr int ActionImageSent = 12;
inline constexpr int ActionImageNotSent = 13;
inline constexpr int ActionImageBusyFirst = 14;
inline constexpr int ActionImageBusyLast = 25;

QIcon ActionImage(int Index);
