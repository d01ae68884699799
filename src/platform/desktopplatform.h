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

// Whether a pop-up menu opens only beside a window of its own program that has the keyboard
// focus, as under Wayland, where the compositor places a pop-up next to its parent window
// and hands it keys through that parent: a menu asked for while the user works in another
// program then needs a window of its own in front to open over.
bool PopupNeedsWindowInFront();

// The desktop services for the display server in use. Under Wayland they share one
// connection to the compositor.
std::unique_ptr<ClipboardReader> CreateClipboardReader(QObject *parent = nullptr);
std::unique_ptr<ClipboardWriter> CreateClipboardWriter();
std::unique_ptr<WindowInfo> CreateWindowInfo();
std::unique_ptr<ForegroundProgram> CreateForegroundProgram();
std::unique_ptr<GlobalHotKey> CreateGlobalHotKey(QObject *parent = nullptr);
std::unique_ptr<KeyInjector> CreateKeyInjector();

} // namespace quorvo
