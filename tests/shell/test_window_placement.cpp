// Where windows open: the main window on a laptop's 1366x768 screen and on a large one, and an
// editor taller than the screen, whose buttons must stay within reach.

#include <gtest/gtest.h>

#include "shell/WindowPlacement.h"

namespace {

const TFrameExtents Frame{4, 30, 4, 4};

TEST(WindowPlacement, MainWindowFillsASmallScreenAndIsCentredOnALargeOne)
{
    struct Case
    {
        TScreenRect Available;
        TScreenRect Expected;
    };
    const Case cases[] = {
        // 1366x768 with a 40-pixel task bar: all of it, less the frame.
        {{0, 0, 1366, 728}, {4, 30, 1358, 694}},
        // No task bar, no window manager: the same rule.
        {{0, 0, 1366, 768}, {4, 30, 1358, 734}},
        // A large screen: the largest size, centred.
        {{0, 0, 1920, 1040}, {260, 83, 1400, 900}},
        // A second screen to the right starting lower.
        {{1920, 100, 1366, 768}, {1924, 130, 1358, 734}},
    };
    for (const Case &c : cases) {
        const TScreenRect place = MainWindowPlace(c.Available, Frame);
        EXPECT_EQ(place, c.Expected) << c.Available.Width << "x" << c.Available.Height << " -> " << place.Left << ","
                                     << place.Top << " " << place.Width << "x" << place.Height;
    }
}

TEST(WindowPlacement, AWindowTallerThanTheScreenShrinksAndMovesInside)
{
    const TScreenRect screen{0, 0, 1366, 728};
    // The tournament editor as designed, centred over a main window at the top of the screen.
    const TScreenRect editor = KeepOnScreen({103, -6, 1160, 740}, Frame, screen);
    EXPECT_EQ(editor, (TScreenRect{103, 30, 1160, 694}));
    // A window that fits stays where it is.
    EXPECT_EQ(KeepOnScreen({300, 200, 600, 400}, Frame, screen), (TScreenRect{300, 200, 600, 400}));
    // Sticking out at the right and at the bottom: moved left and up.
    EXPECT_EQ(KeepOnScreen({1000, 500, 600, 400}, Frame, screen), (TScreenRect{762, 324, 600, 400}));
    // Never below what its controls need: then the title bar stays on the screen.
    EXPECT_EQ(KeepOnScreen({0, 0, 800, 900}, Frame, screen, 200, 800), (TScreenRect{4, 30, 800, 800}));
}

} // namespace
