#include "ui/quickaccess/menuhost.h"

#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>

namespace quorvo {

namespace {

// A compositor that never gives the host the focus still gets the menu, after this long.
constexpr int FocusWaitMs = 1000;

} // namespace

MenuHost::MenuHost(QMenu &menu)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_menu(menu),
      m_menuParent(menu.parentWidget())
{
    setWindowTitle(QStringLiteral("Quorvo"));
    setObjectName(QStringLiteral("menuHost"));
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&m_menu, &QMenu::aboutToHide, this, &MenuHost::menuClosed);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (m_waiting && focus && focus == windowHandle())
            openMenu();
    });
}

MenuHost::~MenuHost()
{
    // The menu goes back to its own parent, which deletes it.
    if (m_menu.parentWidget() == this)
        m_menu.setParent(m_menuParent, m_menu.windowFlags());
}

void MenuHost::popup()
{
    if (m_menu.isVisible())
        return;
    // A fixed size, the menu's: compositors such as sway float such a window instead of
    // tiling it, and the menu covers it.
    m_menu.ensurePolished();
    setFixedSize(m_menu.sizeHint());
    m_waiting = true;
    show();
    raise();
    activateWindow();
    if (isActiveWindow()) {
        openMenu();
        return;
    }
    QTimer::singleShot(FocusWaitMs, this, [this] {
        if (m_waiting)
            openMenu();
    });
}

void MenuHost::openMenu()
{
    m_waiting = false;
    // A pop-up's parent window is its parent widget's window.
    if (m_menu.parentWidget() != this)
        m_menu.setParent(this, m_menu.windowFlags());
    m_menu.popup(mapToGlobal(QPoint(0, 0)));
    // Named for the menu once it is open: the name the compositor's window list shows.
    setWindowTitle(QStringLiteral("Quorvo hot-key menu"));
}

void MenuHost::menuClosed()
{
    if (m_menu.parentWidget() != this)
        return;
    hide();
    setWindowTitle(QStringLiteral("Quorvo"));
    // Not from within the menu's own hiding.
    QTimer::singleShot(0, this, [this] {
        if (!m_menu.isVisible() && m_menu.parentWidget() == this)
            m_menu.setParent(m_menuParent, m_menu.windowFlags());
    });
}

} // namespace quorvo
