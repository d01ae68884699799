#pragma once

#include <QString>

namespace quorvo {

// The outcome of a disk or archive operation: success, or failure with a message for the
// user or the log.
struct OpResult
{
    bool ok = true;
    QString message;

    static OpResult failure(const QString &message) { return OpResult{false, message}; }
    explicit operator bool() const { return ok; }
};

} // namespace quorvo
