#pragma once

#include <QMutex>
#include <QString>
#include <cstdint>
#include <memory>

struct wl_registry;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace quorvo {

// The app id and title of the activated toplevel, through
// zwlr-foreign-toplevel-management-unstable-v1 where the compositor offers it.
// ext-foreign-toplevel-list-v1 lists toplevels without telling which one is activated, so it cannot
// name the window in front and is not used. Fed and released on the session's thread; frontAppId()
// may be asked from any thread.
class ToplevelWatch final
{
public:
    ToplevelWatch();
    ~ToplevelWatch();
    ToplevelWatch(const ToplevelWatch &) = delete;
    ToplevelWatch &operator=(const ToplevelWatch &) = delete;

    // A global of the registry: bound when it is the toplevel manager.
    void offered(wl_registry *registry, std::uint32_t name, const char *interface,
                 std::uint32_t version);
    bool available() const { return m_manager != nullptr; }
    QString frontAppId() const;
    QString frontTitle() const;
    void release();

private:
    struct Handle;
    struct Handles;
    static void toplevel(void *data, zwlr_foreign_toplevel_manager_v1 *,
                         zwlr_foreign_toplevel_handle_v1 *handle);
    static void finished(void *data, zwlr_foreign_toplevel_manager_v1 *);
    void activated(const Handle *handle, bool active);
    void closed(Handle *handle);

    zwlr_foreign_toplevel_manager_v1 *m_manager = nullptr;
    mutable QMutex m_lock;
    const Handle *m_front = nullptr;
    QString m_frontAppId;
    QString m_frontTitle;
    std::unique_ptr<Handles> m_handles;
};

} // namespace quorvo
