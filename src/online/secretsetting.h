#pragma once

#include "core/settingkeys.h"

#include <QString>

namespace quorvo {

class SecretStore;

// A setting that is a secret (the mail password, an access token). It lives in the desktop's
// keyring when one runs and then nowhere else; without a keyring it stays in the settings
// file, which is all the program can do there.
class SecretSetting final
{
public:
    enum class Place { Keyring, SettingsFile };

    SecretSetting(SettingsStore &settings, SecretStore &keyring, StringKey key);

    // The keyring's value first. A value found in the settings file while a keyring runs is
    // moved into the keyring (the caller saves the settings afterwards).
    QString read();
    Place write(const QString &value);
    // Where a value written now would be kept.
    Place place() const;

private:
    QString keyringName() const;
    SettingsStore &m_settings;
    SecretStore &m_keyring;
    StringKey m_key;
};

} // namespace quorvo
