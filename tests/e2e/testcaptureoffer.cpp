// A separate program that copies several targets at once, as a browser or file manager
// does (xclip and wl-copy offer only one): testcaptureoffer TARGET FILE [TARGET FILE ...].
// It owns the clipboard until another program takes it, or for two minutes at most. Under
// X11 through Qt's clipboard; under Wayland, where Qt's clipboard needs the keyboard focus,
// through the compositor's data-control protocol.

#include "platform/fetchedselection.h"
#include "platform/wayland/waylandsession.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace quorvo;

namespace {

void ready()
{
    std::puts("ready");
    std::fflush(stdout);
}

// Whether a change read back is this offer: every format read is one offered, with its bytes
// (the reader hands any text on as text/plain).
bool isOffer(const FetchedSelection &read, const SelectionFormats &offered)
{
    return !read.formats.isEmpty() &&
           std::all_of(read.formats.begin(), read.formats.end(), [&](const auto &format) {
               return std::any_of(offered.begin(), offered.end(), [&](const auto &o) {
                   const bool sameName =
                       o.first == format.first ||
                       (format.first == u"text/plain" && o.first.startsWith(u"text/plain"));
                   return sameName && o.second == format.second;
               });
           });
}

int offerThroughDataControl(QGuiApplication &app, const SelectionFormats &formats)
{
    const std::shared_ptr<WaylandSession> session = WaylandSession::shared();
    if (!session || !session->setSelection(formats))
        return 1;
    bool mine = false;
    QObject::connect(session.get(), &WaylandSession::fetched, &app,
                     [&](const FetchedSelection &read) {
                         if (!mine && isOffer(read, formats)) {
                             mine = true;
                             ready();
                         } else if (mine) {
                             app.quit();
                         }
                     });
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() % 2 != 0)
        return 2;
    SelectionFormats formats;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        QFile f(args[i + 1]);
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        formats.append({args[i], f.readAll()});
    }
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        return offerThroughDataControl(app, formats);
    auto *mime = new QMimeData;
    for (const auto &[target, bytes] : std::as_const(formats))
        mime->setData(target, bytes);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(mime);
    if (!clipboard->ownsClipboard())
        return 1;
    ready();
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [&] {
        if (!clipboard->ownsClipboard())
            app.quit();
    });
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    return app.exec();
}
