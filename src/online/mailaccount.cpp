#include "online/mailaccount.h"

#include "core/settingkeys.h"
#include "core/settingsstore.h"

namespace quorvo {

SmtpServer MailAccount::smtpServer(const QString &password) const
{
    SmtpServer s;
    s.host = server.trimmed();
    s.port = port;
    s.ssl = ssl;
    s.userName = email.trimmed();
    s.password = password;
    return s;
}

MailAccount ReadMailAccount(const SettingsStore &settings)
{
    MailAccount a;
    // An absent name is the program's; a name cleared by the person stays empty.
    a.name = settings.ReadString(keys::Name.section, keys::Name.name, QStringLiteral("Sent By Quorvo"));
    a.email = readSetting(settings, keys::Email);
    a.server = readSetting(settings, keys::Server);
    a.port = readSetting(settings, keys::Port);
    a.ssl = readSetting(settings, keys::SSL);
    return a;
}

bool IsMailConfigured(const SettingsStore &settings)
{
    const MailAccount a = ReadMailAccount(settings);
    return !a.email.trimmed().isEmpty() && !a.server.trimmed().isEmpty();
}

PreparedMail PrepareMail(const MailAccount &account, const QString &to, const QString &subject,
                         const QString &message, const QString &attachmentPath)
{
    PreparedMail p;
    p.toText = to;
    if (to.trimmed().isEmpty() || subject.trimmed().isEmpty() || message.trimmed().isEmpty()) {
        p.statusText = QStringLiteral("Please fill all relevant fields before sending");
        return p;
    }
    p.toText.replace(u';', u',');
    const QStringList recipients = SplitRecipients(p.toText);
    if (!CollectRecipients(recipients)) {
        p.statusText = QStringLiteral("Invalid recipients");
        return p;
    }
    p.mail.fromName = account.name;
    p.mail.fromAddress = account.email.trimmed();
    p.mail.to = recipients;
    p.mail.subject = subject;
    p.mail.text = message;
    p.mail.attachmentPath = attachmentPath;
    return p;
}

} // namespace quorvo
