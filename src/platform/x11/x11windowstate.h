#pragma once

// The X11 implementation of the window-state functions lives in x11windowstate.cpp.
#include "platform/windowstate.h"
