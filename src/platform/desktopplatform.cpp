#include "platform/desktopplatform.h"

#include "platform/dbus/kglobalaccelhotkey.h"
#include "platform/dbus/portalhotkey.h"
#include "platform/wayland/waylandclipboardreader.h"
#include "platform/wayland/waylandclipboardwriter.h"
#include "platform/wayland/waylandglobalhotkey.h"
#include "platform/wayland/waylandkeyinjector.h"
#include "platform/wayland/waylandsession.h"
#include "platform/wayland/waylandwindowinfo.h"
#include "platform/x11/x11clipboardreader.h"
#include "platform/x11/x11clipboardwriter.h"
#include "platform/x11/x11foregroundprogram.h"
#include "platform/x11/x11globalhotkey.h"
#include "platform/x11/x11keyinjector.h"
#include "platform/x11/x11windowinfo.h"

#include <QGuiApplication>

namespace quorvo {

DisplayServer DisplayServerOfPlatform(const QString &platformName)
{
    return platformName.startsWith(u"wayland") ? DisplayServer::Wayland : DisplayServer::X11;
}

DisplayServer CurrentDisplayServer()
{
    return DisplayServerOfPlatform(QGuiApplication::platformName());
}

bool PopupNeedsWindowInFront()
{
    return CurrentDisplayServer() == DisplayServer::Wayland;
}

std::unique_ptr<ClipboardReader> CreateClipboardReader(QObject *parent)
{
    if (CurrentDisplayServer() == DisplayServer::Wayland)
        return std::make_unique<WaylandClipboardReader>(WaylandSession::shared(), parent);
    return std::make_unique<X11ClipboardReader>(parent);
}

std::unique_ptr<ClipboardWriter> CreateClipboardWriter()
{
    if (CurrentDisplayServer() == DisplayServer::Wayland)
        return std::make_unique<WaylandClipboardWriter>(WaylandSession::shared());
    return std::make_unique<X11ClipboardWriter>();
}

std::unique_ptr<WindowInfo> CreateWindowInfo()
{
    if (CurrentDisplayServer() == DisplayServer::Wayland)
        return std::make_unique<WaylandWindowInfo>(WaylandSession::shared());
    return std::make_unique<X11WindowInfo>();
}

std::unique_ptr<ForegroundProgram> CreateForegroundProgram()
{
    if (CurrentDisplayServer() == DisplayServer::Wayland)
        return std::make_unique<WaylandWindowInfo>(WaylandSession::shared());
    return std::make_unique<X11ForegroundProgram>();
}

std::unique_ptr<GlobalHotKey> CreateGlobalHotKey(QObject *parent)
{
    if (CurrentDisplayServer() == DisplayServer::X11)
        return std::make_unique<X11GlobalHotKey>(parent);
    // Plasma's own daemon first: there the portal only passes keys on to it, and asks the
    // user before each binding.
    if (KGlobalAccelHotKey::available())
        return std::make_unique<KGlobalAccelHotKey>(parent);
    if (PortalGlobalHotKey::available())
        return std::make_unique<PortalGlobalHotKey>(parent);
    return std::make_unique<WaylandGlobalHotKey>(parent);
}

std::unique_ptr<KeyInjector> CreateKeyInjector()
{
    if (CurrentDisplayServer() == DisplayServer::Wayland)
        return std::make_unique<WaylandKeyInjector>(WaylandSession::shared());
    return std::make_unique<X11KeyInjector>();
}

} // namespace quorvo
