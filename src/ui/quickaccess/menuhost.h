#pragma once

#include <QPointer>
#include <QWidget>

class QMenu;

namespace quorvo {

// Where a pop-up opens only beside a focused window of its own program (Wayland), the
// hot-key menu asked for while the user works elsewhere opens over a small window of its
// own: the host shows on the desktop in front, takes the focus, the menu opens over it as
// its pop-up, and the host goes when the menu closes, so that the focus returns to the
// program the user works in before a pick is pasted there. The menu belongs to the host
// only while it is open.
class MenuHost final : public QWidget
{
    Q_OBJECT

public:
    explicit MenuHost(QMenu &menu);
    ~MenuHost() override;

    // Shows the host and, once it has the focus, the menu over it.
    void popup();

private:
    void openMenu();
    void menuClosed();

    QMenu &m_menu;
    QPointer<QWidget> m_menuParent;
    bool m_waiting = false;
};

} // namespace quorvo
