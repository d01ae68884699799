#include "platform/x11/x11selectionfetcher.h"

#include "platform/clipboardtargets.h"
#include "platform/x11/x11windowinfo.h"

#include <QHash>
#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcFetch, "quorvo.platform.clipboard")

using Clock = std::chrono::steady_clock;
// How long an owner may take to answer one request: the list of its formats comes at once,
// the data of one may first have to be made (a picture encoded, a document rendered).
constexpr auto ListTimeout = std::chrono::milliseconds(1000);
constexpr auto DataTimeout = std::chrono::milliseconds(5000);
// How long the answer for a text the owner does not list is awaited once the list is in.
constexpr auto UnlistedTextTimeout = std::chrono::milliseconds(200);
// Once the next copy has taken the clipboard, the old owner is going away: a request it has
// not answered by then is given up quickly, so that the next owner is still there.
constexpr auto SupersededTimeout = std::chrono::milliseconds(40);
// How long an owner may pause between two pieces of a large copy. A piece in progress is
// awaited this long even after the next copy came: its owner still sends (it answers the
// transfer, not the selection) and the next copy waits its turn.
constexpr auto PieceTimeout = std::chrono::seconds(5);

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XPtr = std::unique_ptr<T, FreeDeleter>;

// A property's value as read; ok false when the server gave no reply.
struct PropertyValue
{
    bool ok = false;
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray data;
    qint64 bytesAfter = 0; // what was left unread beyond the length asked for
};

class Session
{
public:
    Session(xcb_connection_t *c, int stopFd) : m_c(c), m_stopFd(stopFd), m_windowInfo(c) {}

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

    // The next change of owner; false when the thread is to stop.
    bool nextChange(xcb_xfixes_selection_notify_event_t &change)
    {
        for (;;) {
            if (!m_changes.empty()) {
                change = m_changes.front();
                m_changes.pop_front();
                return true;
            }
            XPtr<xcb_generic_event_t> e(waitFor([](const xcb_generic_event_t *) { return false; },
                                                Clock::time_point::max(), Wait::ForChange));
            if (m_stopping || xcb_connection_has_error(m_c))
                return false;
        }
    }

    FetchedSelection fetch(const xcb_xfixes_selection_notify_event_t &change, bool pictures,
                           qint64 sizeLimit)
    {
        FetchedSelection result;
        m_gone = false;
        m_ownerChanged = false;
        m_failure.reset();
        m_owner = change.owner;
        m_ownerProgram.reset();
        m_sizeLimit = sizeLimit > 0 ? sizeLimit : std::numeric_limits<qint64>::max() / 2;
        if (change.owner == XCB_NONE)
            return result;
        const xcb_timestamp_t time = change.selection_timestamp;
        m_superseded = !m_changes.empty();
        // An owner that has gone already cannot be asked: the request would reach the next
        // one, whose content would then stand for this change too.
        if (currentOwner() != change.owner) {
            qCDebug(lcFetch) << "the owner of a change went before it could be read";
            m_gone = true;
            return result;
        }
        // The text most owners offer is asked for together with the list of targets: one
        // exchange with the owner instead of two, while the owner is still there.
        const xcb_atom_t likelyText = m_utf8String;
        request(m_targets, m_property, time);
        request(likelyText, m_textProperty, time);
        xcb_flush(m_c);
        m_likelyPending = true;
        QByteArray list;
        bool listAnswered = false;
        std::optional<QByteArray> likely;
        bool likelyAnswered = false;
        auto timeout = ListTimeout;
        for (int answers = 0; answers < 2 && !m_failure; ++answers) {
            XPtr<xcb_generic_event_t> notify(awaitNotify({m_targets, likelyText}, timeout));
            if (!notify)
                break;
            const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(notify.get());
            if (n->target == m_targets) {
                listAnswered = true;
                if (n->property != XCB_NONE)
                    list = readAnswer(m_property).value_or(QByteArray());
                // An owner without that text may never answer for it; one that answers it
                // does so at once, and must have done so before it is asked anything else
                // (xclip answers any target with its data and, while it hands a large one
                // over in pieces, drops every other request).
                if (!likelyAnswered && !offers(list, likelyText))
                    timeout = UnlistedTextTimeout;
            } else {
                // A refusal may be a late one left over from the last owner: asked again.
                // A large text is read once the list is in: an owner sends it piece by piece
                // on its own schedule, and the list's answer must not wait behind it.
                m_likelyPending = false;
                likelyAnswered = n->property != XCB_NONE;
                if (likelyAnswered)
                    likely = peekAnswer(m_textProperty);
            }
        }
        if (!listAnswered && !m_failure && !m_superseded)
            fail(QStringLiteral("no answer with the list of formats"), -1);
        QHash<QString, xcb_atom_t> offered;
        for (qsizetype i = 0; i + 4 <= list.size(); i += 4) {
            xcb_atom_t a;
            std::memcpy(&a, list.constData() + i, 4);
            offered.insert(name(a), a);
        }
        bool likelyUsed = false;
        for (const char *target : TextTargets) {
            if (m_failure)
                break;
            if (const auto it = offered.constFind(QLatin1String(target)); it != offered.cend()) {
                std::optional<QByteArray> text;
                likelyUsed = *it == likelyText && likelyAnswered;
                if (likelyUsed)
                    text = likely ? likely : readAnswer(m_textProperty);
                else
                    text = convert(*it, time);
                if (!text)
                    break;
                if (qstrcmp(target, "STRING") == 0)
                    text = QString::fromLatin1(*text).toUtf8();
                result.formats.append({QStringLiteral("text/plain"), *text});
                break;
            }
        }
        if (likelyAnswered && !likely && !likelyUsed && !m_failure)
            dropLargeAnswer();
        for (const char *target : OtherTargets) {
            if (m_failure)
                break;
            if (const auto it = offered.constFind(QLatin1String(target)); it != offered.cend()) {
                if (const std::optional<QByteArray> data = convert(*it, time))
                    result.formats.append({QLatin1String(target), *data});
            }
        }
        // One picture, lossless first; the others only noted.
        QString picture;
        for (const char *preferred : PreferredPictureTargets) {
            if (picture.isEmpty() && offered.contains(QLatin1String(preferred)))
                picture = QLatin1String(preferred);
        }
        for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
            if (picture.isEmpty() && it.key().startsWith(u"image/"))
                picture = it.key();
        }
        if (!picture.isEmpty() && !m_failure) {
            if (!pictures)
                result.formats.append({picture, QByteArray()});
            else if (const std::optional<QByteArray> data = convert(offered.value(picture), time))
                result.formats.append({picture, *data});
        }
        // An answer for the text that never came may still come, into a property that is
        // not read again.
        if (m_likelyPending) {
            retire(m_textProperty);
            m_likelyPending = false;
        }
        m_ownerChanged = currentOwner() != change.owner;
        if (m_failure) {
            // Given up because the next copy came: this one was gone before it could be read,
            // as in a burst; the next is read in its turn.
            if (m_failure->superseded) {
                m_gone = true;
                return {};
            }
            result.formats.clear();
            result.unread = UnreadCopy{m_failure->bytes, m_failure->reason, ownerProgram()};
        }
        return result;
    }

    // The owner gave the clipboard away while it was being read: some answers may have
    // come from the next owner.
    bool ownerChanged() const { return m_ownerChanged; }

    bool stopping() const { return m_stopping; }
    // The last fetch found the change's owner gone.
    bool gone() const { return m_gone; }

private:
    enum class Wait {
        Answer,   // a reply: given up 40 ms after the next copy came
        Piece,    // a piece of a large copy: its own pace, whatever comes meanwhile
        ForChange // the next change: ends the wait when one comes
    };
    struct Failure
    {
        QString reason;
        qint64 bytes = -1;
        bool superseded = false;
    };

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

    // The owner's program, asked once per fetch and only when it is needed for a message:
    // while the owner still runs (a large copy asks at its start).
    QString ownerProgram()
    {
        if (!m_ownerProgram)
            m_ownerProgram = X11WindowInfo::executableName(
                X11WindowInfo::liveProcess(m_windowInfo.windowProcessId(m_owner)));
        return *m_ownerProgram;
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

    // Records why the change cannot be kept; the first reason counts. The property of an
    // abandoned transfer is not used again: its owner may still write pieces into it (some
    // owners send the next piece on any deletion on the requestor's window).
    void fail(const QString &reason, qint64 bytes, xcb_atom_t property = XCB_ATOM_NONE)
    {
        if (!m_failure)
            m_failure = Failure{reason, bytes, m_superseded && bytes < 0};
        retire(property);
    }
    void retire(xcb_atom_t property)
    {
        if (property == m_property || property == m_textProperty) {
            const QByteArray fresh = "QUORVO_SELECTION_" + QByteArray::number(++m_retired);
            (property == m_property ? m_property : m_textProperty) = atom(fresh.constData());
        }
    }

    // Some owners answer a target they do not list with their data (xclip does), in pieces
    // when it is large, and answer nothing else until that transfer has ended: the answer
    // for the text asked with the list is read to its end and dropped.
    void dropLargeAnswer()
    {
        const std::optional<Failure> before = m_failure;
        readAnswer(m_textProperty);
        m_failure = before;
    }

    // Waits until an event passes test (returned) or the deadline; owner changes that come
    // meanwhile are kept for their turn (and end the wait when it is for one).
    xcb_generic_event_t *waitFor(const std::function<bool(const xcb_generic_event_t *)> &test,
                                 Clock::time_point deadline, Wait wait)
    {
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                if ((e->response_type & 0x7f) == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
                    m_changes.push_back(
                        *reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(e));
                    std::free(e);
                    if (wait == Wait::ForChange)
                        return nullptr;
                    if (!m_superseded) {
                        m_superseded = true;
                        if (wait == Wait::Answer)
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

    // The property is not deleted first: the owner replaces its value before it answers, and
    // a deletion would ask an owner that sends pieces on any deletion for the next piece of a
    // transfer that is not read here.
    void request(xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time)
    {
        xcb_convert_selection(m_c, m_window, m_clipboard, target, property, time);
    }

    // The owner's answer for one of targets (not every owner repeats the request's time in
    // it); nullptr when none came in time.
    xcb_generic_event_t *awaitNotify(std::initializer_list<xcb_atom_t> targets,
                                     std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + (m_superseded ? SupersededTimeout : timeout);
        const std::vector<xcb_atom_t> wanted(targets);
        return waitFor(
            [this, &wanted](const xcb_generic_event_t *e) {
                const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e);
                return (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                       n->requestor == m_window &&
                       std::find(wanted.begin(), wanted.end(), n->target) != wanted.end();
            },
            deadline, Wait::Answer);
    }

    // The selection converted to target, large transfers included: empty when the owner
    // refused it, nullopt when it could not be read whole (the reason is recorded).
    std::optional<QByteArray> convert(xcb_atom_t target, xcb_timestamp_t time)
    {
        if (target == XCB_ATOM_NONE || m_stopping)
            return std::nullopt;
        XPtr<xcb_generic_event_t> notify;
        xcb_atom_t property = m_property;
        if (m_likelyPending && target == m_utf8String) {
            // Asked already, with the list: its answer is awaited, not asked for twice.
            m_likelyPending = false;
            property = m_textProperty;
            notify.reset(awaitNotify({target}, DataTimeout));
        } else {
            request(target, m_property, time);
            xcb_flush(m_c);
            for (;;) {
                notify.reset(m_likelyPending ? awaitNotify({target, m_utf8String}, DataTimeout)
                                             : awaitNotify({target}, DataTimeout));
                const auto *n =
                    reinterpret_cast<const xcb_selection_notify_event_t *>(notify.get());
                if (!n || n->target == target)
                    break;
                // The late answer for the text asked with the list, which had to end before
                // the owner would take the request: asked again.
                m_likelyPending = false;
                if (n->property != XCB_NONE) {
                    dropLargeAnswer();
                    request(target, m_property, time);
                    xcb_flush(m_c);
                }
            }
        }
        if (!notify) {
            if (!m_stopping)
                fail(QStringLiteral("no answer for %1 within %2 ms")
                         .arg(name(target))
                         .arg(m_superseded ? SupersededTimeout.count() : DataTimeout.count()),
                     -1, property);
            return std::nullopt;
        }
        if (reinterpret_cast<xcb_selection_notify_event_t *>(notify.get())->property == XCB_NONE)
            return QByteArray();
        return readAnswer(property);
    }

    PropertyValue readProperty(xcb_atom_t property, bool remove, qint64 maxBytes)
    {
        // Asked for one unit more than the limit allows, so that a larger value shows as
        // bytes left over instead of being read.
        const qint64 units = std::min<qint64>(maxBytes / 4 + 1, UINT32_MAX / 4);
        XPtr<xcb_get_property_reply_t> r(
            xcb_get_property_reply(m_c,
                                   xcb_get_property(m_c, remove, m_window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, uint32_t(units)),
                                   nullptr));
        xcb_flush(m_c);
        PropertyValue v;
        if (!r)
            return v;
        v.ok = true;
        v.type = r->type;
        v.bytesAfter = r->bytes_after;
        v.data = QByteArray(static_cast<const char *>(xcb_get_property_value(r.get())),
                            xcb_get_property_value_length(r.get()));
        return v;
    }

    // An answer's value when it is whole and small: nullopt for a large (INCR) answer, which
    // readAnswer reads; the property stays for that.
    std::optional<QByteArray> peekAnswer(xcb_atom_t property)
    {
        const PropertyValue v = readProperty(property, false, m_sizeLimit);
        if (!v.ok || v.type == m_incr || v.bytesAfter > 0)
            return std::nullopt;
        return v.data;
    }

    // The answer left in property, large transfers included. A whole answer is left in
    // place (the next request deletes it): deleting it now would tell an owner that sends
    // pieces on any deletion to send one of another transfer in progress.
    std::optional<QByteArray> readAnswer(xcb_atom_t property)
    {
        const PropertyValue v = readProperty(property, false, m_sizeLimit);
        if (!v.ok) {
            fail(QStringLiteral("its answer could not be read"), -1, property);
            return std::nullopt;
        }
        if (v.type == m_incr) {
            qint64 announced = 0;
            if (v.data.size() >= 4)
                announced = *reinterpret_cast<const quint32 *>(v.data.constData());
            return readPieces(property, announced);
        }
        if (v.bytesAfter > 0) {
            fail(QStringLiteral("larger than the limit of %1 bytes").arg(m_sizeLimit),
                 v.data.size() + v.bytesAfter, property);
            return std::nullopt;
        }
        return v.data;
    }

    // A large answer, piece by piece (ICCCM INCR): the deletion of the property asks for
    // the next piece, a piece of length zero ends it. The owner's window is watched, so that
    // an owner that ends in the middle is given up at once.
    std::optional<QByteArray> readPieces(xcb_atom_t property, qint64 announced)
    {
        if (announced > m_sizeLimit) {
            fail(QStringLiteral("larger than the limit of %1 bytes").arg(m_sizeLimit), announced,
                 property);
            return std::nullopt;
        }
        ownerProgram();
        watchOwner(true);
        QByteArray whole;
        whole.reserve(qsizetype(std::min<qint64>(announced, 256 << 20)));
        xcb_delete_property(m_c, m_window, property);
        xcb_flush(m_c);
        const auto known = [&] { return std::max<qint64>(announced, whole.size()); };
        std::optional<QByteArray> outcome;
        for (;;) {
            bool ownerEnded = false;
            XPtr<xcb_generic_event_t> piece(waitFor(
                [this, property, &ownerEnded](const xcb_generic_event_t *e) {
                    const int type = e->response_type & 0x7f;
                    if (type == XCB_DESTROY_NOTIFY)
                        ownerEnded =
                            reinterpret_cast<const xcb_destroy_notify_event_t *>(e)->window ==
                            m_owner;
                    const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                    return ownerEnded ||
                           (type == XCB_PROPERTY_NOTIFY && p->window == m_window &&
                            p->atom == property && p->state == XCB_PROPERTY_NEW_VALUE);
                },
                Clock::now() + PieceTimeout, Wait::Piece));
            if (m_stopping)
                break;
            if (!piece || ownerEnded) {
                fail(ownerEnded ? QStringLiteral("its owner ended after %1 bytes").arg(whole.size())
                                : QStringLiteral("no piece for %1 s after %2 bytes")
                                      .arg(std::chrono::seconds(PieceTimeout).count())
                                      .arg(whole.size()),
                     known(), property);
                break;
            }
            const PropertyValue v = readProperty(property, true, m_sizeLimit - whole.size());
            if (!v.ok) {
                fail(QStringLiteral("a piece could not be read after %1 bytes").arg(whole.size()),
                     known(), property);
                break;
            }
            if (v.bytesAfter > 0) {
                fail(QStringLiteral("larger than the limit of %1 bytes").arg(m_sizeLimit),
                     whole.size() + v.data.size() + v.bytesAfter, property);
                break;
            }
            if (v.data.isEmpty()) {
                outcome = std::move(whole);
                break;
            }
            whole += v.data;
        }
        watchOwner(false);
        return outcome;
    }

    // Destruction of the owner's window while its pieces are awaited (an error for a
    // window gone already comes as an event and is passed over).
    void watchOwner(bool watch)
    {
        const uint32_t mask = watch ? XCB_EVENT_MASK_STRUCTURE_NOTIFY : XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_c, m_owner, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
    }

    xcb_connection_t *m_c;
    int m_stopFd;
    X11WindowInfo m_windowInfo;
    xcb_window_t m_window = XCB_NONE;
    xcb_window_t m_owner = XCB_NONE;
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
    bool m_likelyPending = false; // the text asked with the list has not been answered yet
    qint64 m_sizeLimit = 0;
    int m_retired = 0;
    std::optional<Failure> m_failure;
    std::optional<QString> m_ownerProgram;
    std::deque<xcb_xfixes_selection_notify_event_t> m_changes;
    QHash<xcb_atom_t, QString> m_names;
};

} // namespace

X11SelectionFetcher::X11SelectionFetcher(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<quorvo::FetchedSelection>();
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
        std::optional<FetchedSelection> doubtful;
        while (session->nextChange(change)) {
            const FetchedSelection fetched =
                session->fetch(change, m_picturesWanted, m_sizeLimit.load());
            if (session->stopping())
                break;
            if (session->gone())
                continue;
            if (doubtful && *doubtful != fetched)
                Q_EMIT this->fetched(*doubtful);
            doubtful.reset();
            // A copy that could not be read is told at once: nothing of it can be the next
            // owner's.
            if (session->ownerChanged() && !fetched.unread)
                doubtful = fetched;
            else
                Q_EMIT this->fetched(fetched);
        }
    });
    return true;
}

} // namespace quorvo
