#include "platform/x11/x11selectionfetcher.h"

#include <QHash>
#include <algorithm>
#include <initializer_list>
#include <vector>
#include <QLoggingCategory>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcFetch, "quorvo.platform.clipboard")

using Clock = std::chrono::steady_clock;
// How long an owner may take to answer one request.
constexpr auto ReplyTimeout = std::chrono::milliseconds(1000);
// Once the next copy has taken the clipboard, the old owner is going away: a request it has
// not answered by then is given up quickly, so that the next owner is still there.
constexpr auto SupersededTimeout = std::chrono::milliseconds(40);

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XPtr = std::unique_ptr<T, FreeDeleter>;

// The text targets in the order of preference, and how each is encoded.
const char *const TextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
                                   "STRING"};
// The targets the capture logic reads besides text and pictures.
const char *const OtherTargets[] = {"text/uri-list",
                                    "x-special/gnome-copied-files",
                                    "text/html",
                                    "text/x-moz-url-priv",
                                    "chromium/x-source-url",
                                    "text/rtf",
                                    "application/rtf",
                                    "text/richtext"};

class Session
{
public:
    Session(xcb_connection_t *c, int stopFd) : m_c(c), m_stopFd(stopFd) {}

    bool open()
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(m_c, &xcb_xfixes_id);
        if (!screen || !ext || !ext->present)
            return false;
        m_xfixesEvent = ext->first_event;
        XPtr<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            m_c, xcb_xfixes_query_version(m_c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        if (!version)
            return false;
        m_window = xcb_generate_id(m_c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        m_clipboard = atom("CLIPBOARD");
        m_targets = atom("TARGETS");
        m_incr = atom("INCR");
        m_property = atom("QUORVO_SELECTION");
        m_textProperty = atom("QUORVO_TEXT");
        m_utf8String = atom("UTF8_STRING");
        xcb_xfixes_select_selection_input(m_c, m_window, m_clipboard,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        xcb_flush(m_c);
        return !xcb_connection_has_error(m_c);
    }

    // The next change of owner, or nullopt when the thread is to stop.
    bool nextChange(xcb_xfixes_selection_notify_event_t &change)
    {
        for (;;) {
            if (!m_changes.empty()) {
                change = m_changes.front();
                m_changes.pop_front();
                return true;
            }
            XPtr<xcb_generic_event_t> e(waitFor([](const xcb_generic_event_t *) { return false; },
                                                Clock::time_point::max(), true));
            if (m_stopping || xcb_connection_has_error(m_c))
                return false;
        }
    }

    SelectionFormats fetch(const xcb_xfixes_selection_notify_event_t &change, bool pictures)
    {
        SelectionFormats formats;
        m_gone = false;
        m_ownerChanged = false;
        if (change.owner == XCB_NONE)
            return formats;
        const xcb_timestamp_t time = change.selection_timestamp;
        m_superseded = !m_changes.empty();
        // An owner that has gone already cannot be asked: the request would reach the next
        // one, whose content would then stand for this change too.
        if (currentOwner() != change.owner) {
            qCDebug(lcFetch) << "the owner of a change went before it could be read";
            m_gone = true;
            return formats;
        }
        // The text most owners offer is asked for together with the list of targets: one
        // exchange with the owner instead of two, while the owner is still there.
        const xcb_atom_t likelyText = m_utf8String;
        request(m_targets, m_property, time);
        request(likelyText, m_textProperty, time);
        xcb_flush(m_c);
        QByteArray list;
        QByteArray likely;
        bool likelyAnswered = false;
        for (int answers = 0; answers < 2; ++answers) {
            XPtr<xcb_generic_event_t> notify(awaitNotify({m_targets, likelyText}));
            if (!notify)
                break;
            const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(notify.get());
            const bool forTargets = n->target == m_targets;
            QByteArray data = n->property == XCB_NONE
                                  ? QByteArray()
                                  : takeData(forTargets ? m_property : m_textProperty);
            if (forTargets) {
                list = std::move(data);
                // An owner without that text may never answer for it.
                if (!likelyAnswered && !offers(list, likelyText))
                    break;
            } else {
                // A refusal may be a late one left over from the last owner: asked again.
                likely = std::move(data);
                likelyAnswered = !likely.isEmpty();
            }
        }
        QHash<QString, xcb_atom_t> offered;
        for (qsizetype i = 0; i + 4 <= list.size(); i += 4) {
            xcb_atom_t a;
            std::memcpy(&a, list.constData() + i, 4);
            offered.insert(name(a), a);
        }
        for (const char *target : TextTargets) {
            if (const auto it = offered.constFind(QLatin1String(target)); it != offered.cend()) {
                QByteArray text = *it == likelyText && likelyAnswered ? likely : convert(*it, time);
                if (qstrcmp(target, "STRING") == 0)
                    text = QString::fromLatin1(text).toUtf8();
                formats.append({QStringLiteral("text/plain"), text});
                break;
            }
        }
        for (const char *target : OtherTargets) {
            if (const auto it = offered.constFind(QLatin1String(target)); it != offered.cend())
                formats.append({QLatin1String(target), convert(*it, time)});
        }
        // One picture, lossless first; the others only noted.
        QString picture;
        for (const char *preferred : {"image/png", "image/bmp"}) {
            if (picture.isEmpty() && offered.contains(QLatin1String(preferred)))
                picture = QLatin1String(preferred);
        }
        for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
            if (picture.isEmpty() && it.key().startsWith(u"image/"))
                picture = it.key();
        }
        if (!picture.isEmpty())
            formats.append(
                {picture, pictures ? convert(offered.value(picture), time) : QByteArray()});
        m_ownerChanged = currentOwner() != change.owner;
        return formats;
    }

    // The owner gave the clipboard away while it was being read: some answers may have
    // come from the next owner.
    bool ownerChanged() const { return m_ownerChanged; }

    bool stopping() const { return m_stopping; }
    // The last fetch found the change's owner gone.
    bool gone() const { return m_gone; }

private:
    static bool offers(const QByteArray &targetList, xcb_atom_t target)
    {
        for (qsizetype i = 0; i + 4 <= targetList.size(); i += 4) {
            xcb_atom_t a;
            std::memcpy(&a, targetList.constData() + i, 4);
            if (a == target)
                return true;
        }
        return false;
    }

    xcb_window_t currentOwner()
    {
        XPtr<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
        return owner ? owner->owner : xcb_window_t(XCB_NONE);
    }

    xcb_atom_t atom(const char *name)
    {
        XPtr<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    QString name(xcb_atom_t a)
    {
        if (const auto it = m_names.constFind(a); it != m_names.cend())
            return *it;
        XPtr<xcb_get_atom_name_reply_t> r(
            xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, a), nullptr));
        const QString n = r ? QString::fromLatin1(xcb_get_atom_name_name(r.get()),
                                                  xcb_get_atom_name_name_length(r.get()))
                            : QString();
        m_names.insert(a, n);
        return n;
    }

    // Waits until an event passes test (returned) or the deadline; owner changes that come
    // meanwhile are kept for their turn (and end the wait when it is for one).
    xcb_generic_event_t *waitFor(const std::function<bool(const xcb_generic_event_t *)> &test,
                                 Clock::time_point deadline, bool forChange = false)
    {
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                if ((e->response_type & 0x7f) == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
                    m_changes.push_back(
                        *reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(e));
                    std::free(e);
                    if (forChange)
                        return nullptr;
                    if (!m_superseded) {
                        m_superseded = true;
                        deadline = std::min(deadline, Clock::now() + SupersededTimeout);
                    }
                    continue;
                }
                if (test(e))
                    return e;
                std::free(e);
            }
            if (xcb_connection_has_error(m_c))
                return nullptr;
            int timeout = -1;
            if (deadline != Clock::time_point::max()) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0)
                    return nullptr;
                timeout = int(left.count());
            }
            pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {m_stopFd, POLLIN, 0}};
            if (::poll(fds, 2, timeout) > 0 && (fds[1].revents & POLLIN)) {
                m_stopping = true;
                return nullptr;
            }
        }
    }

    void request(xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time)
    {
        xcb_delete_property(m_c, m_window, property);
        xcb_convert_selection(m_c, m_window, m_clipboard, target, property, time);
    }

    // The owner's answer for one of targets (not every owner repeats the request's time in
    // it); nullptr when none came in time.
    xcb_generic_event_t *awaitNotify(std::initializer_list<xcb_atom_t> targets)
    {
        const auto deadline = Clock::now() + (m_superseded ? SupersededTimeout : ReplyTimeout);
        const std::vector<xcb_atom_t> wanted(targets);
        return waitFor(
            [this, &wanted](const xcb_generic_event_t *e) {
                const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e);
                return (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                       n->requestor == m_window &&
                       std::find(wanted.begin(), wanted.end(), n->target) != wanted.end();
            },
            deadline);
    }

    // The selection converted to target, INCR transfers included; empty on failure.
    QByteArray convert(xcb_atom_t target, xcb_timestamp_t time)
    {
        if (target == XCB_ATOM_NONE || m_stopping)
            return {};
        request(target, m_property, time);
        xcb_flush(m_c);
        XPtr<xcb_generic_event_t> notify(awaitNotify({target}));
        if (!notify ||
            reinterpret_cast<xcb_selection_notify_event_t *>(notify.get())->property == XCB_NONE)
            return {};
        return takeData(m_property);
    }

    // The answer left in property, INCR transfers included.
    QByteArray takeData(xcb_atom_t property)
    {
        xcb_atom_t type = XCB_ATOM_NONE;
        QByteArray data = takeProperty(property, &type);
        if (type != m_incr)
            return data;
        // Large data comes in pieces, each announced by a new value of the property.
        QByteArray whole;
        for (;;) {
            XPtr<xcb_generic_event_t> piece(waitFor(
                [this, property](const xcb_generic_event_t *e) {
                    const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                    return (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                           p->window == m_window && p->atom == property &&
                           p->state == XCB_PROPERTY_NEW_VALUE;
                },
                Clock::now() + ReplyTimeout));
            if (!piece)
                return {};
            const QByteArray chunk = takeProperty(property, &type);
            if (chunk.isEmpty())
                return whole;
            whole += chunk;
        }
    }

    QByteArray takeProperty(xcb_atom_t property, xcb_atom_t *type)
    {
        XPtr<xcb_get_property_reply_t> r(
            xcb_get_property_reply(m_c,
                                   xcb_get_property(m_c, 1, m_window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                                   nullptr));
        xcb_flush(m_c);
        if (!r)
            return {};
        *type = r->type;
        return QByteArray(static_cast<const char *>(xcb_get_property_value(r.get())),
                          xcb_get_property_value_length(r.get()));
    }

    xcb_connection_t *m_c;
    int m_stopFd;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    xcb_atom_t m_textProperty = XCB_ATOM_NONE;
    xcb_atom_t m_utf8String = XCB_ATOM_NONE;
    uint8_t m_xfixesEvent = 0;
    bool m_superseded = false;
    bool m_stopping = false;
    bool m_gone = false;
    bool m_ownerChanged = false;
    std::deque<xcb_xfixes_selection_notify_event_t> m_changes;
    QHash<xcb_atom_t, QString> m_names;
};

} // namespace

X11SelectionFetcher::X11SelectionFetcher(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<quorvo::SelectionFormats>();
}

X11SelectionFetcher::~X11SelectionFetcher()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_connection)
        xcb_disconnect(static_cast<xcb_connection_t *>(m_connection));
    if (m_stopFd >= 0)
        ::close(m_stopFd);
}

bool X11SelectionFetcher::start()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    m_connection = c;
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    auto session = std::make_shared<Session>(c, m_stopFd);
    if (m_stopFd < 0 || !session->open())
        return false;
    m_thread = std::thread([this, session] {
        xcb_xfixes_selection_notify_event_t change{};
        // Read while its owner gave way: perhaps the next owner's content, which the next
        // change brings anyway. It counts only when that differs.
        std::optional<SelectionFormats> doubtful;
        while (session->nextChange(change)) {
            const SelectionFormats formats = session->fetch(change, m_picturesWanted);
            if (session->stopping())
                break;
            if (session->gone())
                continue;
            if (doubtful && *doubtful != formats)
                Q_EMIT fetched(*doubtful);
            doubtful.reset();
            if (session->ownerChanged())
                doubtful = formats;
            else
                Q_EMIT fetched(formats);
        }
    });
    return true;
}

} // namespace quorvo
