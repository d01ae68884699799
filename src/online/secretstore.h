#pragma once

#include <QString>

#include <optional>

typedef struct _SecretService SecretService;

namespace quorvo {

// The desktop's Secret Service keyring (through libsecret), holding the program's secrets under
// a name each. A store made where no keyring answers on the session bus is not available and
// holds nothing.
class SecretStore final
{
public:
    SecretStore();
    ~SecretStore();
    SecretStore(const SecretStore &) = delete;
    SecretStore &operator=(const SecretStore &) = delete;

    bool available() const { return m_service != nullptr; }
    // Why the keyring is not used, when it is not.
    QString unavailableReason() const { return m_reason; }

    // nullopt: no such secret, or no keyring.
    std::optional<QString> lookup(const QString &name) const;
    bool store(const QString &name, const QString &label, const QString &secret,
               QString *error = nullptr);
    bool remove(const QString &name);

private:
    SecretService *m_service = nullptr;
    QString m_reason;
};

} // namespace quorvo
