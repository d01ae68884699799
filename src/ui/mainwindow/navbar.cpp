#include "ui/mainwindow/navbar.h"

#include <QAction>
#include <QActionEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvo {

namespace {

// A navigation item shows its action's full text; a plain tool button would show the
// action's icon text, which drops a trailing "...".
class NavItemButton final : public QToolButton
{
public:
    NavItemButton(QAction *action, QWidget *parent) : QToolButton(parent)
    {
        setDefaultAction(action);
        setText(action->text());
    }

protected:
    void actionEvent(QActionEvent *event) override
    {
        QToolButton::actionEvent(event);
        if (defaultAction())
            setText(defaultAction()->text());
    }
    // Reached with Tab, run with Enter as well as Space.
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
            animateClick();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
};

// Group captions and item texts are drawn at this size, whatever the desktop's font.
constexpr int NavFontPointSize = 10;

QFont navFont(const QFont &base, bool bold)
{
    QFont f = base;
    f.setPointSize(NavFontPointSize);
    f.setBold(bold);
    return f;
}

} // namespace

NavBar::NavBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dxNavBar1"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);

    QVBoxLayout *actions = addGroup(QStringLiteral("dxNavBar1Group1"), QStringLiteral("Actions"));
    addItem(actions, QStringLiteral("dxNavBar1CopyClipboard"), QStringLiteral("Copy To Clipboard"),
            QStringLiteral("edit-copy"));
    addItem(actions, QStringLiteral("dxNavBar1Delete"), QStringLiteral("Delete Selected"),
            QStringLiteral("edit-delete"));
    addItem(actions, QStringLiteral("dxNavBar1OpenEdit"), QStringLiteral("Open/Edit"),
            QStringLiteral("document-edit"));
    addSeparator(actions);
    addItem(actions, QStringLiteral("dxNavBar1AddText"), QStringLiteral("Add Text Item"),
            QStringLiteral("text-add"));
    addItem(actions, QStringLiteral("dxNavBar1AddImage"), QStringLiteral("Add Image Item"),
            QStringLiteral("image-add"));
    addItem(actions, QStringLiteral("dxNavBar1SaveItem"), QStringLiteral("Save Item As..."),
            QStringLiteral("document-save"));
    addItem(actions, QStringLiteral("dxNavBar1Detach"), QStringLiteral("Detach Preview"),
            QStringLiteral("detach"));

    QVBoxLayout *views = addGroup(QStringLiteral("dxNavBar1Group2"), QStringLiteral("Views"));
    addItem(views, QStringLiteral("dxNavBar1Default"), QStringLiteral("Default"),
            QStringLiteral("view-cards"));
    addItem(views, QStringLiteral("dxNavBar1Logbook"), QStringLiteral("Logbook"),
            QStringLiteral("view-calendar"));
    addItem(views, QStringLiteral("dxNavBar1Wizard"), QStringLiteral("Wizard"),
            QStringLiteral("wizard"));
    addItem(views, QStringLiteral("dxNavBar1Research"), QStringLiteral("Research"),
            QStringLiteral("view-table"));
    addSeparator(views);
    addItem(views, QStringLiteral("dxNavBar1SaveLayout"), QStringLiteral("Save Layout"),
            QStringLiteral("layout-save"));
    addItem(views, QStringLiteral("dxNavBar1DefaultLayout"), QStringLiteral("Default Layout"),
            QStringLiteral("layout-reset"));

    QVBoxLayout *search = addGroup(QStringLiteral("dxNavBar1Group3"), QStringLiteral("Search"));
    m_beFilter = new QLineEdit(this);
    m_beFilter->setObjectName(QStringLiteral("beFilter"));
    m_beFilter->setAccessibleName(QStringLiteral("Search items"));
    m_beFilter->setAccessibleDescription(
        QStringLiteral("Shows only the items that hold this text; Escape clears it"));
    m_beFilter->setFont(navFont(font(), false));
    const char *buttonNames[2] = {"beFilterSearch", "beFilterClear"};
    const char *buttonHints[2] = {"Search", "Clear"};
    const char *buttonIcons[2] = {":/quorvo/icons/search.svg", ":/quorvo/icons/clear.svg"};
    // Trailing actions line up from the right edge inwards: Clear is added first so that the
    // box reads "Search", "Clear" from left to right.
    for (int i = 1; i >= 0; --i) {
        m_filterButtons[i] =
            new QAction(QIcon(QString::fromLatin1(buttonIcons[i])), QString(), m_beFilter);
        m_filterButtons[i]->setObjectName(QString::fromLatin1(buttonNames[i]));
        m_filterButtons[i]->setToolTip(QString::fromLatin1(buttonHints[i]));
        m_beFilter->addAction(m_filterButtons[i], QLineEdit::TrailingPosition);
    }
    search->addWidget(m_beFilter);
    m_lblSearchResult = new QLabel(this);
    m_lblSearchResult->setObjectName(QStringLiteral("lblSearchResult"));
    m_lblSearchResult->setFont(navFont(font(), false));
    m_lblSearchResult->setWordWrap(true);
    m_lblSearchResult->hide();
    search->addWidget(m_lblSearchResult);

    m_layout->addStretch(1);
}

QAction *NavBar::item(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void NavBar::expandGroup(const QString &objectName)
{
    if (auto *header = findChild<QToolButton *>(objectName))
        header->setChecked(true);
}

QVBoxLayout *NavBar::addGroup(const QString &objectName, const QString &caption)
{
    auto *header = new QToolButton(this);
    header->setObjectName(objectName);
    header->setProperty("navGroup", true);
    header->setText(caption);
    header->setFont(navFont(font(), true));
    header->setCheckable(true);
    header->setChecked(true);
    header->setArrowType(Qt::DownArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setAutoRaise(true);

    auto *body = new QFrame(this);
    body->setProperty("navGroupBody", true);
    auto *items = new QVBoxLayout(body);
    items->setContentsMargins(4, 2, 4, 4);
    items->setSpacing(1);

    connect(header, &QToolButton::toggled, body, [header, body](bool expanded) {
        body->setVisible(expanded);
        header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    });
    m_layout->addWidget(header);
    m_layout->addWidget(body);
    return items;
}

void NavBar::addItem(QVBoxLayout *group, const QString &objectName, const QString &text,
                     const QString &iconName)
{
    auto *action =
        new QAction(QIcon(QStringLiteral(":/quorvo/icons/%1.svg").arg(iconName)), text, this);
    action->setObjectName(objectName);
    auto *button = new NavItemButton(action, group->parentWidget());
    button->setProperty("navItem", true);
    button->setFont(navFont(font(), false));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    group->addWidget(button);
}

void NavBar::addSeparator(QVBoxLayout *group)
{
    auto *line = new QFrame(group->parentWidget());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    group->addWidget(line);
}

} // namespace quorvo
