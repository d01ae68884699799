#include "ui/mainwindow/notificationwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvo {

NotificationWindow::NotificationWindow(const QString &text, int lifetimeMs)
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_text(text)
{
    setObjectName(QStringLiteral("awProcessing"));
    setWindowTitle(QStringLiteral("Quorvo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setMinimumWidth(260);
    setMaximumWidth(420);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    auto *caption = new QLabel(QStringLiteral("Quorvo"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto *body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("lblNotification"));
    body->setWordWrap(true);
    layout->addWidget(caption);
    layout->addWidget(body);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(lifetimeMs);
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
}

QString NotificationWindow::text() const
{
    return m_text;
}

void NotificationWindow::mousePressEvent(QMouseEvent *)
{
    close();
}

void NotificationWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - width() - 16, area.bottom() - height() - 16);
    }
    m_timer->start();
}

} // namespace quorvo
