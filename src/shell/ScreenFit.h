#pragma once

// The shell's side of shell/WindowPlacement.h: the screen a window is on and the frame its window
// manager adds, applied to real windows.

class QWidget;

// The main window's normal place on its screen (shown maximized, this is where it returns to).
void PlaceMainWindow(QWidget *Window);

// Shrinks and moves a window that is shown for the first time so that all of it, its button bar
// included, is on the screen.
void KeepWindowOnScreen(QWidget *Window);
