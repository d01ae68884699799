#pragma once

#include <QObject>
#include <QString>

namespace quorvo {

// The desktop's notification service: a short message that appears outside the program's
// windows. Not every desktop runs one, so a caller keeps its own window as well.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // False when no service took the message.
    virtual bool notify(const QString &summary, const QString &body) = 0;
};

} // namespace quorvo
