#pragma once

#include <QList>
#include <QPolygon>
#include <optional>

namespace quorvo {

// Where the sidebar is and how it moves: it hangs from the top edge of the screen, folded
// to its tab or slid down to show its lists, and is dragged along that edge.
namespace SideBarPlacement {

inline constexpr int Width = 270;
inline constexpr int Height = 345;
inline constexpr int MinimumHeight = 100;
inline constexpr int FoldedTop = -320; // the tab's last 25 pixels show
inline constexpr int TabSize = 30;
inline constexpr int EdgeMargin = 30; // the nearest a drag brings it to a screen edge

// The window's outline: the full width down to TabSize above the bottom, and the tab of
// TabSize × TabSize at the bottom-left corner.
QPolygon Shape(int width, int height);
// Left edge with no SidebarLocation setting: its right edge 100 pixels from the screen's.
int DefaultLeft(int screenWidth);
// The left edge a drag to the cursor's screen x gives, none when the sidebar stays where it
// is: x is where it already is, or would bring it within EdgeMargin of either edge.
std::optional<int> DragLeft(int cursorX, int currentX, int width, int screenWidth);
// The tops the window passes through when unfolding (from folded down to 0, steps of 8) and
// when folding (from top up to folded, steps of 1), the last one the place it stays.
QList<int> UnfoldTops();
QList<int> FoldTops(int top);

} // namespace SideBarPlacement

} // namespace quorvo
