#pragma once

#include <QFrame>

class QTimer;

namespace quorvo {

// A small transient window captioned "Quorvo" in the lower right corner of the screen that
// closes itself after a few seconds; it never takes the focus from the program in front.
class NotificationWindow final : public QFrame
{
    Q_OBJECT

public:
    static constexpr int DefaultLifetimeMs = 4000;

    explicit NotificationWindow(const QString &text, int lifetimeMs = DefaultLifetimeMs);

    QString text() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_text;
    QTimer *m_timer = nullptr;
};

} // namespace quorvo
