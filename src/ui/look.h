#pragma once

class QApplication;

namespace quorvo {

// The program's light look: the Fusion style with Quorvo's own palette and a few rules for
// the title area and the navigation column, the same on every desktop.
void ApplyLook(QApplication &app);

} // namespace quorvo
