#pragma once

#include <QLatin1String>

namespace quorvo {

// A control with the object name that tests, translations and the layout files know it by.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace quorvo
