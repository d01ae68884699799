#include "platform/wayland/waylandsession.h"

#include "ext-data-control-v1-client-protocol.h"
#include "platform/wayland/selectionreadplan.h"
#include "platform/wayland/toplevelwatch.h"
#include "platform/wayland/virtualkeyboard.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcWayland, "quorvo.platform.wayland")

using Clock = std::chrono::steady_clock;
// How long a source may pause while it hands over one format: it may first have to make
// the data (encode a picture), and it may send a large one piece by piece.
constexpr auto PieceTimeout = std::chrono::seconds(5);
// How long a program pasting this program's copy may leave it unread before it is given up.
constexpr auto SendTimeout = std::chrono::seconds(30);
constexpr qsizetype ChunkBytes = 64 * 1024;

template <typename T> wl_proxy *proxy(T *object)
{
    return reinterpret_cast<wl_proxy *>(object);
}
template <typename T> T *as(wl_proxy *object)
{
    return reinterpret_cast<T *>(object);
}

// The two data-control protocols are the same message for message under other names: the
// session speaks to either through this table of their generated functions.
struct DataControlApi
{
    const wl_interface *manager;
    uint32_t version;
    wl_proxy *(*getDevice)(wl_proxy *manager, wl_seat *seat);
    wl_proxy *(*createSource)(wl_proxy *manager);
    void (*setSelection)(wl_proxy *device, wl_proxy *source);
    void (*offer)(wl_proxy *source, const char *mimeType);
    void (*receive)(wl_proxy *offer, const char *mimeType, int fd);
    void (*destroyOffer)(wl_proxy *offer);
    void (*destroySource)(wl_proxy *source);
    void (*destroyDevice)(wl_proxy *device);
    void (*destroyManager)(wl_proxy *manager);
};

const DataControlApi ExtApi{
    &ext_data_control_manager_v1_interface,
    1,
    [](wl_proxy *m, wl_seat *s) {
        return proxy(
            ext_data_control_manager_v1_get_data_device(as<ext_data_control_manager_v1>(m), s));
    },
    [](wl_proxy *m) {
        return proxy(
            ext_data_control_manager_v1_create_data_source(as<ext_data_control_manager_v1>(m)));
    },
    [](wl_proxy *d, wl_proxy *s) {
        ext_data_control_device_v1_set_selection(as<ext_data_control_device_v1>(d),
                                                 as<ext_data_control_source_v1>(s));
    },
    [](wl_proxy *s, const char *t) {
        ext_data_control_source_v1_offer(as<ext_data_control_source_v1>(s), t);
    },
    [](wl_proxy *o, const char *t, int fd) {
        ext_data_control_offer_v1_receive(as<ext_data_control_offer_v1>(o), t, fd);
    },
    [](wl_proxy *o) { ext_data_control_offer_v1_destroy(as<ext_data_control_offer_v1>(o)); },
    [](wl_proxy *s) { ext_data_control_source_v1_destroy(as<ext_data_control_source_v1>(s)); },
    [](wl_proxy *d) { ext_data_control_device_v1_destroy(as<ext_data_control_device_v1>(d)); },
    [](wl_proxy *m) { ext_data_control_manager_v1_destroy(as<ext_data_control_manager_v1>(m)); },
};

const DataControlApi WlrApi{
    &zwlr_data_control_manager_v1_interface,
    2,
    [](wl_proxy *m, wl_seat *s) {
        return proxy(
            zwlr_data_control_manager_v1_get_data_device(as<zwlr_data_control_manager_v1>(m), s));
    },
    [](wl_proxy *m) {
        return proxy(
            zwlr_data_control_manager_v1_create_data_source(as<zwlr_data_control_manager_v1>(m)));
    },
    [](wl_proxy *d, wl_proxy *s) {
        zwlr_data_control_device_v1_set_selection(as<zwlr_data_control_device_v1>(d),
                                                  as<zwlr_data_control_source_v1>(s));
    },
    [](wl_proxy *s, const char *t) {
        zwlr_data_control_source_v1_offer(as<zwlr_data_control_source_v1>(s), t);
    },
    [](wl_proxy *o, const char *t, int fd) {
        zwlr_data_control_offer_v1_receive(as<zwlr_data_control_offer_v1>(o), t, fd);
    },
    [](wl_proxy *o) { zwlr_data_control_offer_v1_destroy(as<zwlr_data_control_offer_v1>(o)); },
    [](wl_proxy *s) { zwlr_data_control_source_v1_destroy(as<zwlr_data_control_source_v1>(s)); },
    [](wl_proxy *d) { zwlr_data_control_device_v1_destroy(as<zwlr_data_control_device_v1>(d)); },
    [](wl_proxy *m) { zwlr_data_control_manager_v1_destroy(as<zwlr_data_control_manager_v1>(m)); },
};

// The listeners of both protocols, with the objects as plain proxies (the generated
// listener structures have this layout).
struct DeviceListener
{
    void (*dataOffer)(void *, wl_proxy *, wl_proxy *);
    void (*selection)(void *, wl_proxy *, wl_proxy *);
    void (*finished)(void *, wl_proxy *);
    void (*primarySelection)(void *, wl_proxy *, wl_proxy *);
};
struct OfferListener
{
    void (*offer)(void *, wl_proxy *, const char *);
};
struct SourceListener
{
    void (*send)(void *, wl_proxy *, const char *, int32_t);
    void (*cancelled)(void *, wl_proxy *);
};

template <typename Listener> void listen(wl_proxy *object, const Listener *listener, void *data)
{
    wl_proxy_add_listener(
        object, reinterpret_cast<void (**)(void)>(const_cast<Listener *>(listener)), data);
}

// One format of a change being read through its pipe.
struct Part
{
    SelectionReadPart plan;
    int fd = -1;
    QByteArray data;
    bool done = false;
};

// A change whose formats were asked for at once, read part after part.
struct PendingRead
{
    std::vector<Part> parts;
    size_t next = 0;      // the part being read
    bool started = false; // its turn has come
    QString program;
    bool sourceEnded = false;   // the clipboard was emptied before every part was read
    Clock::time_point deadline; // for the part being read
    std::optional<UnreadCopy> unread;
};

// Data this program offers, being written into a pasting program's pipe.
struct PendingWrite
{
    int fd = -1;
    QByteArray data;
    qsizetype written = 0;
    Clock::time_point deadline;
};

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

struct WaylandSession::Private
{
    WaylandSession *q = nullptr;
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    wl_seat *seat = nullptr;
    const DataControlApi *api = nullptr;
    wl_proxy *manager = nullptr;
    wl_proxy *device = nullptr;
    std::atomic<bool> controlling{false}; // the device is there, for the other threads
    bool listening = false;               // past the selection the device reports on binding
    // Globals found while listing them, bound once the list is complete.
    uint32_t extName = 0, wlrName = 0, wlrVersion = 0;
    ToplevelWatch toplevels;
    VirtualKeyboard keyboard;

    std::thread thread;
    int stopFd = -1;
    int wakeFd = -1;
    std::atomic<bool> picturesWanted{true};
    std::atomic<qint64> sizeLimit{0};

    QHash<wl_proxy *, QStringList> offers;       // announced, not yet the selection
    std::deque<PendingRead> reads;               // in the order the changes came
    QHash<wl_proxy *, SelectionFormats> sources; // this program's offers still current
    std::vector<PendingWrite> writes;

    QMutex commandsLock;
    std::vector<SelectionFormats> selections; // to be set by the thread, in order
    bool pasteRequested = false;

    ~Private()
    {
        for (PendingRead &read : reads) {
            for (Part &part : read.parts)
                closeFd(part.fd);
        }
        for (PendingWrite &write : writes)
            closeFd(write.fd);
        if (display) {
            for (auto it = offers.cbegin(); it != offers.cend(); ++it)
                api->destroyOffer(it.key());
            for (auto it = sources.cbegin(); it != sources.cend(); ++it)
                api->destroySource(it.key());
            keyboard.release();
            toplevels.release();
            if (device)
                api->destroyDevice(device);
            if (manager)
                api->destroyManager(manager);
            if (seat)
                wl_seat_destroy(seat);
            if (registry)
                wl_registry_destroy(registry);
            wl_display_disconnect(display);
        }
        closeFd(stopFd);
        closeFd(wakeFd);
    }

    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t version)
    {
        auto *self = static_cast<Private *>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat)
            self->seat = static_cast<wl_seat *>(
                wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 2u)));
        else if (std::strcmp(interface, ext_data_control_manager_v1_interface.name) == 0)
            self->extName = name;
        else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
            self->wlrName = name;
            self->wlrVersion = version;
        } else {
            self->toplevels.offered(registry, name, interface, version);
            self->keyboard.offered(registry, name, interface, version);
        }
    }
    static void globalRemove(void *, wl_registry *, uint32_t) {}

    bool open()
    {
        display = wl_display_connect(nullptr);
        if (!display)
            return false;
        static const wl_registry_listener registryListener{&Private::global,
                                                           &Private::globalRemove};
        registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &registryListener, this);
        if (wl_display_roundtrip(display) < 0)
            return false;
        if (seat && (extName || wlrName)) {
            api = extName ? &ExtApi : &WlrApi;
            manager = static_cast<wl_proxy *>(
                wl_registry_bind(registry, extName ? extName : wlrName, api->manager,
                                 extName ? 1u : std::min(wlrVersion, api->version)));
            device = api->getDevice(manager, seat);
            static const DeviceListener deviceListener{&Private::dataOffer, &Private::selection,
                                                       &Private::finished,
                                                       &Private::primarySelection};
            listen(device, &deviceListener, this);
            controlling = true;
        }
        keyboard.bind(seat);
        // The toplevels present and the first selection come with this roundtrip.
        if (wl_display_roundtrip(display) < 0)
            return false;
        listening = true;
        stopFd = ::eventfd(0, EFD_CLOEXEC);
        wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return stopFd >= 0 && wakeFd >= 0;
    }

    // -- reading the clipboard --------------------------------------------------------

    static void dataOffer(void *data, wl_proxy *, wl_proxy *offer)
    {
        auto *self = static_cast<Private *>(data);
        static const OfferListener offerListener{&Private::offerType};
        self->offers.insert(offer, {});
        listen(offer, &offerListener, self);
    }
    static void offerType(void *data, wl_proxy *offer, const char *mimeType)
    {
        auto *self = static_cast<Private *>(data);
        if (const auto it = self->offers.find(offer); it != self->offers.end())
            it->append(QString::fromUtf8(mimeType));
    }
    static void primarySelection(void *data, wl_proxy *, wl_proxy *offer)
    {
        auto *self = static_cast<Private *>(data);
        if (offer && self->offers.remove(offer))
            self->api->destroyOffer(offer);
    }
    static void finished(void *data, wl_proxy *)
    {
        qCWarning(lcWayland) << "the compositor ended clipboard control";
        auto *self = static_cast<Private *>(data);
        self->controlling = false;
        self->api->destroyDevice(self->device);
        self->device = nullptr;
    }

    // Every wanted format of a new selection is asked for at once, while its source still
    // holds the clipboard: a source replaced by the next copy answers requests made before
    // that. The offer itself is then no longer needed.
    static void selection(void *data, wl_proxy *, wl_proxy *offer)
    {
        auto *self = static_cast<Private *>(data);
        if (!self->listening) {
            // What the clipboard held when the program started is no copy made meanwhile,
            // as the X11 watcher, which hears of changes only, does not see it either.
            if (offer && self->offers.remove(offer))
                self->api->destroyOffer(offer);
            return;
        }
        if (!offer) {
            // The source went away without another taking its place (its program ended):
            // a change still being read from it is not whole.
            if (!self->reads.empty() && self->reads.back().next < self->reads.back().parts.size())
                self->reads.back().sourceEnded = true;
            return;
        }
        const QStringList types = self->offers.take(offer);
        PendingRead read;
        read.program = self->toplevels.frontAppId();
        for (const SelectionReadPart &plan : PlanSelectionRead(types, self->picturesWanted)) {
            Part part{plan, -1, {}, !plan.fetch};
            if (plan.fetch) {
                int fds[2];
                if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
                    self->giveUp(read, QStringLiteral("no pipe: %1")
                                           .arg(QString::fromLocal8Bit(std::strerror(errno))));
                    break;
                }
                self->api->receive(offer, plan.mimeType.toUtf8().constData(), fds[1]);
                ::close(fds[1]);
                part.fd = fds[0];
            }
            read.parts.push_back(std::move(part));
        }
        self->api->destroyOffer(offer);
        wl_display_flush(self->display);
        self->reads.push_back(std::move(read));
    }

    // The pipe of the part being read of the oldest change, or -1.
    int readingFd() const
    {
        if (reads.empty())
            return -1;
        const PendingRead &read = reads.front();
        return read.next < read.parts.size() ? read.parts[read.next].fd : -1;
    }

    qint64 bytesRead(const PendingRead &read) const
    {
        qint64 total = 0;
        for (const Part &part : read.parts)
            total += part.data.size();
        return total;
    }

    void giveUp(PendingRead &read, const QString &reason)
    {
        read.unread = UnreadCopy{bytesRead(read), reason, read.program};
        for (Part &part : read.parts)
            closeFd(part.fd);
        read.next = read.parts.size();
    }

    // Reads what the pipes of the oldest change hold, part after part, and hands on every
    // change read whole. A change waiting behind another gets its time from when its turn
    // came.
    void serviceReads()
    {
        while (!reads.empty()) {
            PendingRead &read = reads.front();
            if (!read.started) {
                read.started = true;
                read.deadline = Clock::now() + PieceTimeout;
            }
            while (!read.unread && read.next < read.parts.size()) {
                Part &part = read.parts[read.next];
                if (!part.done && !readPart(read, part))
                    break;
                ++read.next;
                read.deadline = Clock::now() + PieceTimeout;
            }
            if (!read.unread && read.next < read.parts.size()) {
                if (Clock::now() < read.deadline)
                    return;
                giveUp(read, QStringLiteral("no data for %1 s after %2 bytes")
                                 .arg(std::chrono::seconds(PieceTimeout).count())
                                 .arg(bytesRead(read)));
            }
            finish(read);
            reads.pop_front();
        }
    }

    // Whether the part is read to its end; false while its pipe has nothing more for now,
    // and when the change is given up.
    bool readPart(PendingRead &read, Part &part)
    {
        const qint64 limit =
            sizeLimit > 0 ? sizeLimit.load() : std::numeric_limits<qint64>::max() / 2;
        char buffer[ChunkBytes];
        for (;;) {
            const ssize_t n = ::read(part.fd, buffer, sizeof buffer);
            if (n > 0) {
                part.data.append(buffer, qsizetype(n));
                read.deadline = Clock::now() + PieceTimeout;
                if (bytesRead(read) > limit) {
                    giveUp(read, QStringLiteral("larger than the limit of %1 bytes").arg(limit));
                    return false;
                }
                continue;
            }
            if (n == 0) {
                closeFd(part.fd);
                part.done = true;
                return true;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                giveUp(read, QStringLiteral("its data could not be read: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
    }

    void finish(PendingRead &read)
    {
        FetchedSelection fetched;
        fetched.program = read.program;
        if (!read.unread && read.sourceEnded)
            giveUp(read, QStringLiteral("its source ended after %1 bytes").arg(bytesRead(read)));
        if (read.unread) {
            fetched.unread = read.unread;
        } else {
            for (const Part &part : read.parts) {
                const QByteArray bytes =
                    part.plan.latin1 ? QString::fromLatin1(part.data).toUtf8() : part.data;
                fetched.formats.append({part.plan.storeAs, bytes});
            }
        }
        Q_EMIT q->fetched(fetched);
    }

    // -- this program's own offers -------------------------------------------------

    void setSelection(const SelectionFormats &formats)
    {
        if (!device)
            return;
        wl_proxy *source = api->createSource(manager);
        static const SourceListener sourceListener{&Private::send, &Private::cancelled};
        listen(source, &sourceListener, this);
        for (const auto &[type, bytes] : formats)
            api->offer(source, type.toUtf8().constData());
        sources.insert(source, formats);
        api->setSelection(device, source);
    }

    static void send(void *data, wl_proxy *source, const char *mimeType, int32_t fd)
    {
        auto *self = static_cast<Private *>(data);
        const QString type = QString::fromUtf8(mimeType);
        for (const auto &[offered, bytes] : std::as_const(self->sources[source])) {
            if (offered == type) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                self->writes.push_back({fd, bytes, 0, Clock::now() + SendTimeout});
                return;
            }
        }
        ::close(fd);
    }
    static void cancelled(void *data, wl_proxy *source)
    {
        auto *self = static_cast<Private *>(data);
        self->sources.remove(source);
        self->api->destroySource(source);
    }

    void serviceWrites(const std::vector<pollfd> &ready)
    {
        const auto now = Clock::now();
        for (PendingWrite &write : writes) {
            const bool writable = std::any_of(ready.begin(), ready.end(), [&](const pollfd &p) {
                return p.fd == write.fd && p.revents;
            });
            while (writable && write.written < write.data.size()) {
                const ssize_t n = ::write(write.fd, write.data.constData() + write.written,
                                          size_t(write.data.size() - write.written));
                if (n > 0) {
                    write.written += n;
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && errno != EAGAIN)
                    write.written = write.data.size(); // the reader went away
                break;
            }
            if (write.written >= write.data.size() || now >= write.deadline)
                closeFd(write.fd);
        }
        writes.erase(std::remove_if(writes.begin(), writes.end(),
                                    [](const PendingWrite &w) { return w.fd < 0; }),
                     writes.end());
    }

    // -- the thread ----------------------------------------------------------------

    void takeCommands()
    {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd, &count, sizeof count);
        std::vector<SelectionFormats> pending;
        bool paste = false;
        {
            QMutexLocker lock(&commandsLock);
            pending.swap(selections);
            std::swap(paste, pasteRequested);
        }
        for (const SelectionFormats &formats : pending)
            setSelection(formats);
        if (paste)
            keyboard.sendPaste();
    }

    int timeoutMs() const
    {
        Clock::time_point next = Clock::time_point::max();
        if (!reads.empty())
            next = reads.front().deadline;
        for (const PendingWrite &write : writes)
            next = std::min(next, write.deadline);
        if (next == Clock::time_point::max())
            return -1;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
        return int(std::clamp<qint64>(left.count() + 1, 0, 60000));
    }

    void run()
    {
        // A program that stops reading this program's copy half-way closes its pipe: the
        // write fails with EPIPE instead of ending the program.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        for (;;) {
            while (wl_display_prepare_read(display) != 0)
                wl_display_dispatch_pending(display);
            wl_display_flush(display);
            std::vector<pollfd> fds{
                {wl_display_get_fd(display), POLLIN, 0}, {stopFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
            const int reading = readingFd();
            if (reading >= 0)
                fds.push_back({reading, POLLIN, 0});
            for (const PendingWrite &write : writes)
                fds.push_back({write.fd, POLLOUT, 0});
            const int ready = ::poll(fds.data(), nfds_t(fds.size()), timeoutMs());
            if (ready > 0 && (fds[0].revents & POLLIN)) {
                if (wl_display_read_events(display) < 0)
                    break;
            } else {
                wl_display_cancel_read(display);
            }
            if (wl_display_dispatch_pending(display) < 0)
                break;
            if (fds[1].revents & POLLIN)
                break;
            if (fds[2].revents & POLLIN)
                takeCommands();
            serviceReads();
            serviceWrites(fds);
            if (fds[0].revents & (POLLERR | POLLHUP))
                break;
        }
        if (const int error = wl_display_get_error(display))
            qCWarning(lcWayland) << "the connection to the compositor ended:"
                                 << std::strerror(error);
    }
};

WaylandSession::WaylandSession() : d(std::make_unique<Private>())
{
    d->q = this;
    qRegisterMetaType<quorvo::FetchedSelection>();
}

WaylandSession::~WaylandSession()
{
    if (d->thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(d->stopFd, &one, sizeof one);
        d->thread.join();
    }
}

std::shared_ptr<WaylandSession> WaylandSession::shared()
{
    static std::mutex lock;
    static std::weak_ptr<WaylandSession> current;
    std::lock_guard<std::mutex> guard(lock);
    if (auto session = current.lock())
        return session;
    std::shared_ptr<WaylandSession> session(new WaylandSession);
    if (!session->start())
        return nullptr;
    current = session;
    return session;
}

bool WaylandSession::start()
{
    if (!d->open()) {
        qCWarning(lcWayland) << "no Wayland compositor answers";
        return false;
    }
    qCInfo(lcWayland) << "data control:"
                      << (d->api == &ExtApi   ? "ext-data-control-v1"
                          : d->api == &WlrApi ? "zwlr-data-control-unstable-v1"
                                              : "none")
                      << "front window:" << d->toplevels.available()
                      << "virtual keyboard:" << d->keyboard.available();
    d->thread = std::thread([this] { d->run(); });
    return true;
}

bool WaylandSession::dataControl() const
{
    return d->controlling;
}

bool WaylandSession::knowsFrontWindow() const
{
    return d->toplevels.available();
}

bool WaylandSession::canSendKeys() const
{
    return d->keyboard.available();
}

void WaylandSession::setPicturesWanted(bool wanted)
{
    d->picturesWanted = wanted;
}

void WaylandSession::setSizeLimit(qint64 bytes)
{
    d->sizeLimit = bytes;
}

bool WaylandSession::setSelection(const SelectionFormats &formats)
{
    if (!dataControl())
        return false;
    {
        QMutexLocker lock(&d->commandsLock);
        d->selections.push_back(formats);
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(d->wakeFd, &one, sizeof one);
    return true;
}

QString WaylandSession::frontAppId() const
{
    return d->toplevels.frontAppId();
}

QString WaylandSession::frontTitle() const
{
    return d->toplevels.frontTitle();
}

bool WaylandSession::sendPaste()
{
    if (!canSendKeys())
        return false;
    {
        QMutexLocker lock(&d->commandsLock);
        d->pasteRequested = true;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(d->wakeFd, &one, sizeof one);
    return true;
}

} // namespace quorvo
