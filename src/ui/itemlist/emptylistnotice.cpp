#include "ui/itemlist/emptylistnotice.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace quorvo {

EmptyListNotice::EmptyListNotice(QAbstractScrollArea &view) : QLabel(view.viewport())
{
    setObjectName(QStringLiteral("lblEmptyList"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setForegroundRole(QPalette::PlaceholderText);
    // Clicks go to the view below, which still takes the focus and the keys.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    view.viewport()->installEventFilter(this);
    hide();
}

void EmptyListNotice::setNotice(const QString &title, const QString &hint)
{
    m_title = title;
    m_hint = hint;
    if (title.isEmpty()) {
        hide();
        return;
    }
    setText(QStringLiteral("<p style=\"font-size:large\"><b>%1</b></p><p>%2</p>")
                .arg(title.toHtmlEscaped(), hint.toHtmlEscaped()));
    setAccessibleName(title);
    setAccessibleDescription(hint);
    place();
    show();
}

bool EmptyListNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

void EmptyListNotice::place()
{
    const QRect area = parentWidget()->rect();
    const int width = qMin(area.width() - 24, 420);
    const int height = heightForWidth(width);
    setGeometry(area.left() + (area.width() - width) / 2,
                area.top() + qMax(12, (area.height() - height) / 3), width, height);
}

} // namespace quorvo
