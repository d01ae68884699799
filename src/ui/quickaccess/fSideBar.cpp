#include "ui/quickaccess/fSideBar.h"

#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/translation.h"
#include "repository/appstate.h"
#include "ui/mainwindow/translateform.h"
#include "ui/quickaccess/sidebarplacement.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

namespace quorvo {

namespace {

namespace P = SideBarPlacement;

constexpr int ListsHeight = 315;
constexpr int ButtonSize = 25;
constexpr int IconSize = 24;

QRect screenGeometry()
{
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

TfrmSideBar::TfrmSideBar(AppState &state, std::function<QPixmap(int)> picture)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      m_state(state), m_picture(std::move(picture))
{
    setObjectName(QStringLiteral("frmSideBar"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sidebar"));
    setFixedWidth(P::Width);
    setMinimumHeight(P::MinimumHeight);
    resize(P::Width, P::Height);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcLists"));
    m_pages->setGeometry(0, 0, P::Width, ListsHeight);
    m_favs = addList("lvFavs", "Favorites");
    m_lastUsed = addList("lvLastUsed", "Last Used");
    m_mostUsed = addList("lvMostUsed", "Most Used");

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("btnOpenClose"));
    m_button->setGeometry(2, 318, ButtonSize, ButtonSize);
    m_button->setIcon(QIcon(QStringLiteral(":/quorvo/quorvo.svg")));
    connect(m_button, &QToolButton::clicked, this, &TfrmSideBar::btnOpenCloseClick);

    TranslateForm(this, state);
    const SettingsStore &settings = *state.Settings;
    const QRect screen = screenGeometry();
    // The stored place is used as it is, even off screen: the next drag brings it back.
    const int left = settings.ReadInteger(QString::fromLatin1(keys::SidebarLocation.section),
                                          QString::fromLatin1(keys::SidebarLocation.name),
                                          screen.x() + P::DefaultLeft(screen.width()));
    move(left, screen.y() + P::FoldedTop);
    setWindowOpacity(readSetting(settings, keys::SidebarTransparency) / 255.0);
    m_currX = left;
}

QListWidget *TfrmSideBar::addList(const char *objectName, const char *caption)
{
    auto *list = new QListWidget(m_pages);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (readSetting(*m_state.Settings, keys::SidebarShowIcons)) {
        list->setViewMode(QListView::IconMode);
        list->setIconSize(QSize(IconSize, IconSize));
        list->setMovement(QListView::Static);
        list->setResizeMode(QListView::Adjust);
        list->setWordWrap(true);
    }
    m_pages->addTab(list, QString::fromLatin1(caption));
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { lvFavsDblClick(list); });
    return list;
}

void TfrmSideBar::fill(const QuickLists &lists)
{
    fillList(m_favs, lists.favorites);
    fillList(m_lastUsed, lists.lastUsed);
    fillList(m_mostUsed, lists.mostUsed);
}

void TfrmSideBar::fillList(QListWidget *list, const QList<QuickEntry> &entries)
{
    const bool icons = list->viewMode() == QListView::IconMode;
    list->clear();
    for (const QuickEntry &entry : entries) {
        auto *row = new QListWidgetItem(entry.caption, list);
        row->setData(Qt::UserRole, entry.id);
        if (icons)
            row->setIcon(QIcon(m_picture(entry.contentType)));
    }
}

void TfrmSideBar::lvFavsDblClick(QListWidget *list)
{
    const QListWidgetItem *entry = list->currentItem();
    if (entry && entry->isSelected())
        Q_EMIT itemPicked(entry->data(Qt::UserRole).value<std::int32_t>());
}

bool TfrmSideBar::folded() const
{
    return y() - screenGeometry().y() == P::FoldedTop;
}

void TfrmSideBar::btnOpenCloseClick()
{
    const int top = y() - screenGeometry().y();
    slideThrough(top == P::FoldedTop ? P::UnfoldTops() : P::FoldTops(top));
}

void TfrmSideBar::slideThrough(const QList<int> &tops)
{
    const int screenTop = screenGeometry().y();
    for (const int top : tops) {
        move(x(), screenTop + top);
        // Each step is drawn: the window slides rather than jumps.
        QCoreApplication::processEvents();
    }
}

void TfrmSideBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QRect screen = screenGeometry();
    const int cursorX = qRound(event->globalPosition().x()) - screen.x();
    if (const std::optional<int> left =
            P::DragLeft(cursorX, m_currX - screen.x(), width(), screen.width())) {
        move(screen.x() + *left, y());
        m_currX = screen.x() + *left;
    }
}

void TfrmSideBar::mouseReleaseEvent(QMouseEvent *)
{
    writeSetting(*m_state.Settings, keys::SidebarLocation, x());
    SaveSettings(m_state);
}

void TfrmSideBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setMask(QRegion(P::Shape(width(), height())));
}

} // namespace quorvo
