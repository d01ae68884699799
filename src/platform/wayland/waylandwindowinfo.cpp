#include "platform/wayland/waylandwindowinfo.h"

#include "platform/wayland/waylandsession.h"

namespace quorvo {

WaylandWindowInfo::WaylandWindowInfo(std::shared_ptr<WaylandSession> session)
    : m_session(std::move(session))
{}

QString WaylandWindowInfo::clipboardOwnerProgram()
{
    return m_session ? m_session->announcedProgram() : QString();
}

QString WaylandWindowInfo::foregroundWindowTitle()
{
    return m_session ? m_session->frontTitle() : QString();
}

QString WaylandWindowInfo::foregroundProgram()
{
    return m_session ? m_session->frontAppId() : QString();
}

} // namespace quorvo
