#pragma once

#include <QString>
#include <memory>

class QObject;

namespace quorvo {

class ClipboardReader;
class ClipboardWriter;
class ForegroundProgram;
class GlobalHotKey;
class KeyInjector;
class WindowInfo;

// The display server the program runs on, from the Qt platform in use
// (QGuiApplication::platformName()): "wayland" and "wayland-egl" are Wayland; everything
// else, "xcb" and the offscreen platform of the tests included, takes the X11 classes,
// which fall back to Qt's own clipboard where no X server answers.
enum class DisplayServer { X11, Wayland };
DisplayServer CurrentDisplayServer();
DisplayServer DisplayServerOfPlatform(const QString &platformName);

// The desktop services for the display server in use. Under Wayland they share one
// connection to the compositor.
std::unique_ptr<ClipboardReader> CreateClipboardReader(QObject *parent = nullptr);
std::unique_ptr<ClipboardWriter> CreateClipboardWriter();
std::unique_ptr<WindowInfo> CreateWindowInfo();
std::unique_ptr<ForegroundProgram> CreateForegroundProgram();
std::unique_ptr<GlobalHotKey> CreateGlobalHotKey(QObject *parent = nullptr);
std::unique_ptr<KeyInjector> CreateKeyInjector();

} // namespace quorvo
