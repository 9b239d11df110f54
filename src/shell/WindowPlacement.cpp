/*
 * Computes window rectangles from plain screen numbers. MainWindowPlace centres a size-capped
 * rectangle in the available area, and KeepOnScreen fits an existing rectangle into that area.
 * Both work on the contents' rectangle and subtract the frame extents first.
 */
#include "shell/WindowPlacement.h"

#include <algorithm>

TScreenRect MainWindowPlace(const TScreenRect &Available, const TFrameExtents &Frame, int MaxWidth, int MaxHeight)
{
    const int roomWidth = Available.Width - Frame.Left - Frame.Right;
    const int roomHeight = Available.Height - Frame.Top - Frame.Bottom;
    TScreenRect place;
    place.Width = std::max(1, std::min(roomWidth, MaxWidth));
    place.Height = std::max(1, std::min(roomHeight, MaxHeight));
    // Example: a 1920x1080 area with frame 4,28,4,4 leaves room for 1912x1048, which is capped to
    // 1400x900. Left is then 4 + 512 / 2 = 260 and Top is 28 + 148 / 2 = 102.
    place.Left = Available.Left + Frame.Left + (roomWidth - place.Width) / 2;
    place.Top = Available.Top + Frame.Top + (roomHeight - place.Height) / 2;
    return place;
}

TScreenRect KeepOnScreen(const TScreenRect &Wanted, const TFrameExtents &Frame, const TScreenRect &Available,
                         int MinWidth, int MinHeight)
{
    TScreenRect place = Wanted;
    const int roomWidth = Available.Width - Frame.Left - Frame.Right;
    const int roomHeight = Available.Height - Frame.Top - Frame.Bottom;
    // The minimum is applied last, so it wins over the room; such a window may still reach past
    // the right or bottom edge.
    place.Width = std::max(std::min(place.Width, roomWidth), MinWidth);
    place.Height = std::max(std::min(place.Height, roomHeight), MinHeight);
    // Right and bottom edges in first, then the left and top ones, which win when both stick out.
    const int right = Available.Left + Available.Width - Frame.Right;
    const int bottom = Available.Top + Available.Height - Frame.Bottom;
    if (place.Left + place.Width > right)
        place.Left = right - place.Width;
    if (place.Top + place.Height > bottom)
        place.Top = bottom - place.Height;
    place.Left = std::max(place.Left, Available.Left + Frame.Left);
    place.Top = std::max(place.Top, Available.Top + Frame.Top);
    return place;
}
