#include "online/sendreport.h"

#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "online/mailaccount.h"
#include "online/secretsetting.h"
#include "online/secretstore.h"

namespace quorvo {

SmtpServer ConfiguredServer(SettingsStore &settings)
{
    SecretStore keyring;
    const QString password = SecretSetting(settings, keyring, keys::Pass).read();
    return ReadMailAccount(settings).smtpServer(password);
}

void ReportSendResult(const CoreContext &ctx, const SendResult &result,
                      const std::function<void(const QString &)> &showStatus)
{
    using S = SendResult::Status;
    const QString text = Translate(ctx, result.message);
    if (result.status == S::Refused || result.status == S::Failed) {
        ctx.prompter->messageBox(Translate(ctx, QStringLiteral("Error")) + QStringLiteral(": ") + text,
                                 MessageButtons::Ok, MessageKind::Error);
        return;
    }
    if (!showStatus)
        return;
    if (result.status == S::LoginFailed)
        showStatus(Translate(ctx, QStringLiteral("Could not login to mail server")) +
                   QStringLiteral(": ") + text);
    else
        showStatus(text);
}

} // namespace quorvo
