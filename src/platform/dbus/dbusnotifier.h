#pragma once

#include "platform/desktopnotifier.h"

namespace quorvo {

// Notifications through org.freedesktop.Notifications on the session bus. Each message is
// sent without waiting for the answer: a slow or hung service must not stall the program.
class DBusNotifier final : public DesktopNotifier
{
    Q_OBJECT

public:
    explicit DBusNotifier(const QString &appName, QObject *parent = nullptr);

    // Whether a notification service is on the session bus now.
    bool available() const;
    bool notify(const QString &summary, const QString &body) override;

private:
    QString m_appName;
};

} // namespace quorvo
