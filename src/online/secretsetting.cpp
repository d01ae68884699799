#include "online/secretsetting.h"

#include "core/settingsstore.h"
#include "online/secretstore.h"

namespace quorvo {

SecretSetting::SecretSetting(SettingsStore &settings, SecretStore &keyring, StringKey key)
    : m_settings(settings), m_keyring(keyring), m_key(key)
{
}

QString SecretSetting::keyringName() const
{
    return QString::fromLatin1(m_key.section) + u'/' + QString::fromLatin1(m_key.name);
}

SecretSetting::Place SecretSetting::place() const
{
    return m_keyring.available() ? Place::Keyring : Place::SettingsFile;
}

QString SecretSetting::read()
{
    const QString inFile = m_settings.ReadString(m_key.section, m_key.name, m_key.def);
    if (m_keyring.available() && !inFile.isEmpty()) {
        write(inFile);
        return inFile;
    }
    if (const auto kept = m_keyring.lookup(keyringName()))
        return *kept;
    return inFile;
}

SecretSetting::Place SecretSetting::write(const QString &value)
{
    const QString label = QStringLiteral("Quorvo: %1").arg(keyringName());
    const bool kept = value.isEmpty() ? m_keyring.remove(keyringName()) || m_keyring.available()
                                      : m_keyring.store(keyringName(), label, value);
    if (!kept) {
        m_settings.WriteString(m_key.section, m_key.name, value);
        return Place::SettingsFile;
    }
    // Only once the keyring holds it does the file let it go.
    m_settings.DeleteKey(m_key.section, m_key.name);
    return Place::Keyring;
}

} // namespace quorvo
