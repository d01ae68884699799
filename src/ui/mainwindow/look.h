#pragma once

#include <QColor>

class QApplication;

namespace quorvo {

// The program's light look: the Fusion style with Quorvo's own palette and a few rules for
// the title area and the navigation column, the same on every desktop.
void ApplyLook(QApplication &app);

// The colours of the item views that no palette role names, so that the cards and the table
// keep to the same look.
namespace itemcolors {
QColor cardGround();          // behind the cards
QColor cardBorder();          // an unselected card's frame and its layer line
QColor cardCaptionText();     // row captions of unselected cards
QColor cardCaptionOdd();      // caption cells of a selected card at an odd place
QColor cardCaptionEven();     // … at an even place
QColor selectedValueGround(); // value cells of a selected card
QColor groupRow();            // group rows of the table view
} // namespace itemcolors

} // namespace quorvo
