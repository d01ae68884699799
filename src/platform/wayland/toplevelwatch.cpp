#include "platform/wayland/toplevelwatch.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstring>
#include <vector>

namespace quorvo {

struct ToplevelWatch::Handle
{
    ToplevelWatch *watch = nullptr;
    zwlr_foreign_toplevel_handle_v1 *proxy = nullptr;
    QString appId; // as last told
    QString title;
    bool activated = false; // as last told; counts at done
};

struct ToplevelWatch::Handles
{
    std::vector<std::unique_ptr<Handle>> all;
};

namespace {

void outputEnter(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}
void outputLeave(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}
void parent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}

} // namespace

ToplevelWatch::ToplevelWatch() : m_handles(std::make_unique<Handles>()) {}

ToplevelWatch::~ToplevelWatch() = default;

void ToplevelWatch::offered(wl_registry *registry, std::uint32_t name, const char *interface,
                            std::uint32_t version)
{
    if (m_manager || std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0)
        return;
    m_manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(wl_registry_bind(
        registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
    static const zwlr_foreign_toplevel_manager_v1_listener listener{&ToplevelWatch::toplevel,
                                                                    &ToplevelWatch::finished};
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
}

void ToplevelWatch::toplevel(void *data, zwlr_foreign_toplevel_manager_v1 *,
                             zwlr_foreign_toplevel_handle_v1 *proxy)
{
    auto *self = static_cast<ToplevelWatch *>(data);
    auto handle = std::make_unique<Handle>();
    handle->watch = self;
    handle->proxy = proxy;
    static const zwlr_foreign_toplevel_handle_v1_listener listener{
        [](void *data, zwlr_foreign_toplevel_handle_v1 *, const char *title) {
            static_cast<Handle *>(data)->title = QString::fromUtf8(title);
        },
        [](void *data, zwlr_foreign_toplevel_handle_v1 *, const char *appId) {
            static_cast<Handle *>(data)->appId = QString::fromUtf8(appId);
        },
        &outputEnter,
        &outputLeave,
        [](void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states) {
            auto *h = static_cast<Handle *>(data);
            const auto *values = static_cast<const std::uint32_t *>(states->data);
            const size_t count = states->size / sizeof(std::uint32_t);
            h->activated =
                std::find(values, values + count,
                          std::uint32_t(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)) !=
                values + count;
        },
        [](void *data, zwlr_foreign_toplevel_handle_v1 *) {
            auto *h = static_cast<Handle *>(data);
            h->watch->activated(h, h->activated);
        },
        [](void *data, zwlr_foreign_toplevel_handle_v1 *) {
            auto *h = static_cast<Handle *>(data);
            h->watch->closed(h);
        },
        &parent,
    };
    zwlr_foreign_toplevel_handle_v1_add_listener(proxy, &listener, handle.get());
    self->m_handles->all.push_back(std::move(handle));
}

void ToplevelWatch::finished(void *data, zwlr_foreign_toplevel_manager_v1 *)
{
    auto *self = static_cast<ToplevelWatch *>(data);
    QMutexLocker lock(&self->m_lock);
    self->m_front = nullptr;
    self->m_frontAppId.clear();
    self->m_frontTitle.clear();
}

void ToplevelWatch::activated(const Handle *handle, bool active)
{
    QMutexLocker lock(&m_lock);
    if (active) {
        m_front = handle;
        m_frontAppId = handle->appId;
        m_frontTitle = handle->title;
    } else if (m_front == handle) {
        // The focus went to no window (an empty workspace) or to one told next.
        m_front = nullptr;
        m_frontAppId.clear();
        m_frontTitle.clear();
    }
}

void ToplevelWatch::closed(Handle *handle)
{
    activated(handle, false);
    zwlr_foreign_toplevel_handle_v1_destroy(handle->proxy);
    auto &all = m_handles->all;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [handle](const auto &h) { return h.get() == handle; }),
              all.end());
}

QString ToplevelWatch::frontAppId() const
{
    QMutexLocker lock(&m_lock);
    return m_frontAppId;
}

QString ToplevelWatch::frontTitle() const
{
    QMutexLocker lock(&m_lock);
    return m_frontTitle;
}

void ToplevelWatch::release()
{
    for (const auto &handle : m_handles->all)
        zwlr_foreign_toplevel_handle_v1_destroy(handle->proxy);
    m_handles->all.clear();
    if (m_manager)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    m_manager = nullptr;
}

} // namespace quorvo
