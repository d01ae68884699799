#pragma once

#include "online/mailmessage.h"
#include "online/smtpsender.h"

#include <QString>

namespace quorvo {

class SettingsStore;

// The "Email" section as the sending code uses it.
struct MailAccount
{
    QString name;
    QString email;
    QString server;
    int port = 25;
    bool ssl = false;

    // "Name <address>", as the From field shows it.
    QString fromText() const { return name + QStringLiteral(" <") + email + u'>'; }
    SmtpServer smtpServer(const QString &password) const;
};

MailAccount ReadMailAccount(const SettingsStore &settings);
// Both the address and the server are set (trimmed).
bool IsMailConfigured(const SettingsStore &settings);

// What the composer checks before it sends. Empty statusText: the mail is ready in mail.
struct PreparedMail
{
    QString statusText;
    // The To text as it goes back into its field (";" made ",").
    QString toText;
    MailMessage mail;
};
PreparedMail PrepareMail(const MailAccount &account, const QString &to, const QString &subject,
                         const QString &message, const QString &attachmentPath);

} // namespace quorvo
