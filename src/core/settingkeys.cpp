#include "core/settingkeys.h"

#include "core/settingsstore.h"

namespace quorvo {

namespace {

QString section(const auto &key)
{
    return QString::fromLatin1(key.section);
}

QString name(const auto &key)
{
    return QString::fromLatin1(key.name);
}

} // namespace

QStringList defaultExtensions()
{
    QStringList list;
    list.reserve(DefaultExtensions.size());
    for (const char *e : DefaultExtensions)
        list.append(QString::fromLatin1(e));
    return list;
}

bool readSetting(const SettingsStore &store, const BoolKey &key)
{
    return readSetting(store, key, key.def);
}

int readSetting(const SettingsStore &store, const IntKey &key)
{
    return readSetting(store, key, key.def);
}

QString readSetting(const SettingsStore &store, const StringKey &key)
{
    return readSetting(store, key, QString::fromUtf8(key.def));
}

bool readSetting(const SettingsStore &store, const BoolKey &key, bool def)
{
    return store.ReadBool(section(key), name(key), def);
}

int readSetting(const SettingsStore &store, const IntKey &key, int def)
{
    return store.ReadInteger(section(key), name(key), def);
}

QString readSetting(const SettingsStore &store, const StringKey &key, const QString &def)
{
    return store.ReadString(section(key), name(key), def);
}

void writeSetting(SettingsStore &store, const BoolKey &key, bool value)
{
    store.WriteBool(section(key), name(key), value);
}

void writeSetting(SettingsStore &store, const IntKey &key, int value)
{
    store.WriteInteger(section(key), name(key), value);
}

void writeSetting(SettingsStore &store, const StringKey &key, const QString &value)
{
    store.WriteString(section(key), name(key), value);
}

} // namespace quorvo
