#include "ui/mainwindow/fMain.h"

#include "buildconfig.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/mainwindow/trayicon.h"
#include "ui/preview/previewarea.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvo {

namespace {
constexpr int LeftColumnWidth = 177;
constexpr int TitleAreaHeight = 62;
constexpr int TitleControlsTop = 33;
constexpr int ActiveSwitchFromRight = 80;
constexpr int StatusLineLeft = LeftColumnWidth + 14;
constexpr QSize MenuButtonSize{32, 26};
constexpr int MenuButtonMargin = 6;
} // namespace

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quorvo " QUORVO_VERSION));
    setWindowIcon(QIcon(QStringLiteral(":/quorvo/quorvo.svg")));
    setMinimumSize(640, 420);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmMainClient"));
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(createTitleArea());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->setSpacing(8);
    body->addWidget(createLeftColumn());
    body->addWidget(createWorkArea(), 1);
    column->addLayout(body, 1);
    setCentralWidget(client);

    m_pnid = new TrayIcon(this);
    m_pmMain = new ProgramMenu(this);
    m_pnid->setContextMenu(m_pmMain);
    m_btnProgramMenu->setMenu(m_pmMain->windowMenu());
    // Their shortcuts work wherever the keyboard is in the window, whichever view or panel
    // shows; F10 opens the menu as in the other programs of the desktop.
    addActions({m_pmMain->Settings1(), m_pmMain->Exit1()});
    auto *openMenu = new QAction(this);
    openMenu->setObjectName(QStringLiteral("actOpenProgramMenu"));
    openMenu->setShortcut(QKeySequence(Qt::Key_F10));
    // Opened without a nested event loop, under the button, its right edge at the button's.
    connect(openMenu, &QAction::triggered, this, [this] {
        QMenu *menu = m_btnProgramMenu->menu();
        const QSize size = menu->sizeHint();
        menu->popup(m_btnProgramMenu->mapToGlobal(
            QPoint(m_btnProgramMenu->width() - size.width(), m_btnProgramMenu->height())));
    });
    addAction(openMenu);
    SetMainSplitter(0, 450);
}

QWidget *TfrmMain::createTitleArea()
{
    // The two title controls are placed by position, not by a layout: their place is part of
    // the window's look that RestoreWindowPosition re-establishes.
    m_titleArea = new QWidget(this);
    m_titleArea->setObjectName(QStringLiteral("pnlTitle"));
    m_titleArea->setFixedHeight(TitleAreaHeight);

    auto *logo = new QLabel(m_titleArea);
    logo->setPixmap(QIcon(QStringLiteral(":/quorvo/quorvo.svg")).pixmap(36, 36));
    logo->setGeometry(14, 13, 36, 36);
    auto *name = new QLabel(QStringLiteral("Quorvo"), m_titleArea);
    name->setObjectName(QStringLiteral("lblProductName"));
    name->move(58, 12);
    name->adjustSize();

    m_cxLabel1 = new QLabel(m_titleArea);
    m_cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    m_cbActive = new QCheckBox(QStringLiteral("Active"), m_titleArea);
    m_cbActive->setObjectName(QStringLiteral("cbActive"));
    m_cbActive->setChecked(true);
    m_cbActive->adjustSize();

    m_btnProgramMenu = new QToolButton(m_titleArea);
    m_btnProgramMenu->setObjectName(QStringLiteral("btnProgramMenu"));
    m_btnProgramMenu->setIcon(QIcon(QStringLiteral(":/quorvo/icons/open-menu.svg")));
    m_btnProgramMenu->setIconSize(QSize(16, 16));
    m_btnProgramMenu->setToolTip(QStringLiteral("Menu"));
    m_btnProgramMenu->setAccessibleName(QStringLiteral("Menu"));
    m_btnProgramMenu->setPopupMode(QToolButton::InstantPopup);
    m_btnProgramMenu->setFocusPolicy(Qt::StrongFocus);
    m_btnProgramMenu->setAutoRaise(true);
    m_btnProgramMenu->resize(MenuButtonSize);
    return m_titleArea;
}

QWidget *TfrmMain::createLeftColumn()
{
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("pnlNavigation"));
    left->setFixedWidth(LeftColumnWidth);
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);

    // The column scrolls as a whole in a short window, so that every entry down to the
    // search box can be reached and none overlaps another.
    m_scrNavigation = new QScrollArea(left);
    m_scrNavigation->setObjectName(QStringLiteral("scrNavigation"));
    m_scrNavigation->setWidgetResizable(true);
    m_scrNavigation->setFrameShape(QFrame::NoFrame);
    m_scrNavigation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pnlNavigationContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(QStringLiteral("Last copied:"), content);
    caption->setObjectName(QStringLiteral("lblLastCopied"));
    column->addWidget(caption);
    m_lvSelected = new QListWidget(content);
    m_lvSelected->setObjectName(QStringLiteral("lvSelected"));
    m_lvSelected->setFixedHeight(40);
    m_lvSelected->setIconSize(QSize(24, 24));
    m_lvSelected->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lvSelected->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_lvSelected);
    caption->setBuddy(m_lvSelected);
    m_lvSelected->setAccessibleName(QStringLiteral("Last copied"));
    m_scrNavigation->setAccessibleName(QStringLiteral("Commands"));
    m_dxNavBar1 = new NavBar(content);
    column->addWidget(m_dxNavBar1, 1);
    m_scrNavigation->setWidget(content);
    layout->addWidget(m_scrNavigation, 1);
    return left;
}

void TfrmMain::ShowSearchBox()
{
    m_dxNavBar1->expandGroup(QStringLiteral("dxNavBar1Group3"));
    // An opened group changes the column's height only once its layout has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QLineEdit *box = m_dxNavBar1->beFilter();
    m_scrNavigation->ensureWidgetVisible(box, 0, 8);
    box->setFocus(Qt::ShortcutFocusReason);
    box->selectAll();
}

QWidget *TfrmMain::createWorkArea()
{
    m_Panel2 = new QWidget(this);
    m_Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *layout = new QVBoxLayout(m_Panel2);
    layout->setContentsMargins(0, 0, 0, 0);

    m_cxSplitter1 = new QSplitter(Qt::Horizontal, m_Panel2);
    m_cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    m_cxSplitter1->setChildrenCollapsible(false);
    m_cxSplitter1->setHandleWidth(7);
    m_Panel1 = new QFrame(m_cxSplitter1);
    m_Panel1->setObjectName(QStringLiteral("Panel1"));
    m_Panel1->setFrameShape(QFrame::StyledPanel);
    m_Panel1->setAutoFillBackground(true);
    m_Panel1->setBackgroundRole(QPalette::Base);
    m_Panel1->setMinimumSize(120, 120);
    m_preview = new PreviewArea(m_cxSplitter1);
    m_cxSplitter1->addWidget(m_Panel1);
    m_cxSplitter1->addWidget(m_preview);
    // The list panel keeps its size when the window grows; the preview takes the rest.
    m_cxSplitter1->setStretchFactor(0, 0);
    m_cxSplitter1->setStretchFactor(1, 1);
    layout->addWidget(m_cxSplitter1);
    return m_Panel2;
}

void TfrmMain::SetMainSplitter(int layout, int size)
{
    // Before the window is first shown the splitter has no size to share out yet; the
    // sizes are applied again once it has.
    m_splitterLayout = layout;
    m_splitterSize = size;
    const bool vertical = layout != 0;
    m_cxSplitter1->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    const int total = vertical ? m_cxSplitter1->height() : m_cxSplitter1->width();
    m_cxSplitter1->setSizes({size, qMax(total - size, 1)});
}

ItemList *TfrmMain::CreateItemList(AppState &state)
{
    if (!m_itemList)
        m_itemList = new ItemList(state, *this);
    return m_itemList;
}

void TfrmMain::PlaceTitleControls()
{
    m_cbActive->move(width() - ActiveSwitchFromRight, TitleControlsTop);
    m_btnProgramMenu->move(width() - MenuButtonSize.width() - MenuButtonMargin, MenuButtonMargin);
    m_cxLabel1->setGeometry(StatusLineLeft, TitleControlsTop,
                            qMax(width() - ActiveSwitchFromRight - StatusLineLeft - 12, 0),
                            m_cbActive->height());
}

void TfrmMain::setSummaryFormats(const CountFormat &footer, const CountFormat &group)
{
    m_footerSummaryFormat = footer;
    m_groupSummaryFormat = group;
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_closed || !m_events) {
        event->accept();
        return;
    }
    if (!mayLeaveEdit()) {
        event->ignore();
        return;
    }
    // Only the window manager's close command is answered this way; a close the program
    // asks for itself ("Exit") always ends it.
    if (event->spontaneous()) {
        switch (m_events->CloseButtonAction()) {
        case TfrmMainEvents::CloseButton::Minimize:
            event->ignore();
            showMinimized();
            return;
        case TfrmMainEvents::CloseButton::HideToTray:
            event->ignore();
            hide();
            m_events->FormHiddenToTray();
            return;
        case TfrmMainEvents::CloseButton::Close:
            break;
        }
    }
    // A group name still being typed is the user's last change: kept before the close
    // sequence saves the item list.
    if (m_itemList)
        m_itemList->CommitOpenEdit();
    if (!m_events->FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closed = true;
    m_events->FormClose();
    event->accept();
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_events && !m_closed)
        m_events->FormActivate();
    // The window manager's answers can arrive after the program has already asked for the
    // next state: each change reports the state the window is in now, so the last one wins.
    if (event->type() == QEvent::WindowStateChange && m_events && !m_closed) {
        if (isMinimized())
            m_events->FormMinimized();
        else if (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized)
            m_events->FormRestored();
    }
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        SetMainSplitter(m_splitterLayout, m_splitterSize);
        if (m_itemList && (!focusWidget() || focusWidget() == m_cbActive))
            m_itemList->TakeStartFocus();
    }
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    PlaceTitleControls();
}

} // namespace quorvo
