#include "ui/quickaccess/sidebarplacement.h"

namespace quorvo::SideBarPlacement {

QPolygon Shape(int width, int height)
{
    return QPolygon({{0, 0},
                     {0, height},
                     {TabSize, height},
                     {TabSize, height - TabSize},
                     {width, height - TabSize},
                     {width, 0}});
}

int DefaultLeft(int screenWidth)
{
    return screenWidth - Width - 100;
}

std::optional<int> DragLeft(int cursorX, int currentX, int width, int screenWidth)
{
    if (cursorX == currentX || cursorX + width > screenWidth - EdgeMargin || cursorX <= EdgeMargin)
        return std::nullopt;
    return cursorX;
}

QList<int> UnfoldTops()
{
    QList<int> tops;
    for (int top = FoldedTop; top < 2; top += 8)
        tops.append(top);
    return tops;
}

QList<int> FoldTops(int top)
{
    QList<int> tops;
    for (int t = top; t >= FoldedTop; --t)
        tops.append(t);
    return tops;
}

} // namespace quorvo::SideBarPlacement
