#pragma once

#include "online/smtpsender.h"

#include <functional>

namespace quorvo {

struct CoreContext;
class SettingsStore;

// The configured server with its password from wherever it is kept.
SmtpServer ConfiguredServer(SettingsStore &settings);

// Tells a person how a sending went: success, cancel and login failures in the status line,
// refusals and broken conversations in an "Error: " message box.
void ReportSendResult(const CoreContext &ctx, const SendResult &result,
                      const std::function<void(const QString &)> &showStatus);

} // namespace quorvo
