#pragma once

#include <cstdint>

namespace quorvo {

// Whether the process holds an open connection to a local X server: one of its sockets is
// connected to a socket of the server's /tmp/.X11-unix listening address. Tells the forked
// successor of a command-line tool, which keeps its parent's connection, from a process that
// merely happened to start next. False when it cannot be told (another user's process).
bool HoldsXConnection(std::uint32_t pid);

} // namespace quorvo
