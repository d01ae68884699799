#include "online/secretstore.h"

#include <libsecret/secret.h>

namespace quorvo {

namespace {

const SecretSchema *schema()
{
    static const SecretSchema s = {
        "org.quorvo.Secret",
        SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

QString takeError(GError *error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return text;
}

GHashTable *attributesFor(const QByteArray &name)
{
    GHashTable *attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char *>("name"), const_cast<char *>(name.constData()));
    return attributes;
}

} // namespace

SecretStore::SecretStore()
{
    GError *error = nullptr;
    // A connection of its own (not libsecret's shared one), opened with a session so that a
    // keyring that is not there is known now and not at the first secret.
    m_service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                                         SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!m_service)
        m_reason = takeError(error);
}

SecretStore::~SecretStore()
{
    if (m_service)
        g_object_unref(m_service);
}

std::optional<QString> SecretStore::lookup(const QString &name) const
{
    if (!m_service)
        return std::nullopt;
    const QByteArray key = name.toUtf8();
    GHashTable *attributes = attributesFor(key);
    GError *error = nullptr;
    SecretValue *value = secret_service_lookup_sync(m_service, schema(), attributes, nullptr, &error);
    g_hash_table_unref(attributes);
    takeError(error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar *text = secret_value_get(value, &length);
    const QString secret = QString::fromUtf8(text, qsizetype(length));
    secret_value_unref(value);
    return secret;
}

bool SecretStore::store(const QString &name, const QString &label, const QString &secret,
                        QString *error)
{
    if (!m_service) {
        if (error)
            *error = m_reason;
        return false;
    }
    const QByteArray key = name.toUtf8();
    const QByteArray bytes = secret.toUtf8();
    GHashTable *attributes = attributesFor(key);
    SecretValue *value = secret_value_new(bytes.constData(), bytes.size(), "text/plain");
    GError *gerror = nullptr;
    const gboolean ok = secret_service_store_sync(m_service, schema(), attributes,
                                                  SECRET_COLLECTION_DEFAULT,
                                                  label.toUtf8().constData(), value, nullptr,
                                                  &gerror);
    secret_value_unref(value);
    g_hash_table_unref(attributes);
    const QString message = takeError(gerror);
    if (!ok && error)
        *error = message;
    return ok;
}

bool SecretStore::remove(const QString &name)
{
    if (!m_service)
        return false;
    const QByteArray key = name.toUtf8();
    GHashTable *attributes = attributesFor(key);
    GError *error = nullptr;
    const gboolean ok = secret_service_clear_sync(m_service, schema(), attributes, nullptr, &error);
    g_hash_table_unref(attributes);
    return ok && takeError(error).isEmpty();
}

} // namespace quorvo
