#pragma once

#include "platform/globalhotkey.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <cstdint>

struct xcb_connection_t;

namespace quorvo {

// XGrabKey on the root window of the program's X connection. A combination is grabbed once
// for every state of Caps Lock, Num Lock and Scroll Lock, so that it works whichever lock is
// on; the key presses arrive through a native event filter on the program's event queue.
class X11GlobalHotKey final : public GlobalHotKey, public QAbstractNativeEventFilter
{
public:
    // connection: the X connection to grab on; the application's when null.
    explicit X11GlobalHotKey(QObject *parent = nullptr, xcb_connection_t *connection = nullptr);
    ~X11GlobalHotKey() override;

    bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) override;
    void UnregisterHotKey(int id) override;

    // The keysym a virtual-key code stands for; 0 when it has none.
    static unsigned keysymOfVirtualKey(unsigned virtualKey);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab
    {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;   // X modifier mask, no lock bits
        QList<std::uint16_t> variants; // the masks grabbed: modifiers with each lock state
    };
    // The X modifier masks that only lock: Lock, and whichever ModN carry Num Lock and
    // Scroll Lock on this keyboard.
    QList<std::uint16_t> lockMasks() const;
    void ungrab(const Grab &grab);

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint16_t m_lockBits = 0;
    QHash<int, Grab> m_grabs;
};

} // namespace quorvo
