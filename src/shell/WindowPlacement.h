#pragma once

// Where a window opens on the screen: the secretary's laptop often has a 1366x768 screen, where
// a window that is larger than the screen leaves its buttons out of reach. No window toolkit here:
// rectangles are plain numbers, the shell applies them.

struct TScreenRect
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TScreenRect &) const = default;
};

// The space a window manager adds around a window's contents (title bar on top).
struct TFrameExtents
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The main window's normal (not maximized) place: the whole available area, less its frame, on a
// screen up to MaxWidth x MaxHeight; that size centred on a larger one. The contents' rectangle.
TScreenRect MainWindowPlace(const TScreenRect &Available, const TFrameExtents &Frame, int MaxWidth = 1400,
                            int MaxHeight = 900);

// A window's contents' rectangle Wanted kept on the available area with its frame: a window larger
// than the area shrinks to it (never below MinWidth x MinHeight, what its controls need), and one
// that sticks out is moved inside, its top-left corner (the title bar) first.
TScreenRect KeepOnScreen(const TScreenRect &Wanted, const TFrameExtents &Frame, const TScreenRect &Available,
                         int MinWidth = 0, int MinHeight = 0);
