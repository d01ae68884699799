#include "repository/gridlayout.h"

#include "core/cipher.h"
#include "core/corecontext.h"
#include "general/filewrite.h"
#include "repository/repositorylog.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace quorvo {

namespace {

constexpr char Magic[4] = {'Q', 'R', 'V', 'L'};
constexpr quint16 FormatVersion = 1;
constexpr qsizetype HeaderSize = 4 + 2 + 4;

QString layoutFile(const CoreContext &ctx)
{
    return ctx.folders.SettingsFolder + QLatin1String(GridLayoutFileName);
}

} // namespace

OpResult SaveGridLayout(const CoreContext &ctx, const QByteArray &layout)
{
    QByteArray plain(Magic, 4);
    const quint16 version = qToLittleEndian(FormatVersion);
    const quint32 length = qToLittleEndian(quint32(layout.size()));
    plain.append(reinterpret_cast<const char *>(&version), 2);
    plain.append(reinterpret_cast<const char *>(&length), 4);
    plain.append(layout);
    QString error;
    if (!writeFileAtomically(layoutFile(ctx), encrypted(plain), &error))
        return OpResult::failure(error);
    return {};
}

std::optional<QByteArray> LoadGridLayout(const CoreContext &ctx)
{
    QFile file(layoutFile(ctx));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray plain = decrypted(file.readAll());
    quint16 version = 0;
    quint32 length = 0;
    if (plain.size() >= HeaderSize) {
        std::memcpy(&version, plain.constData() + 4, 2);
        std::memcpy(&length, plain.constData() + 6, 4);
    }
    if (plain.size() < HeaderSize || !plain.startsWith(QByteArray(Magic, 4)) ||
        qFromLittleEndian(version) != FormatVersion ||
        plain.size() - HeaderSize != qsizetype(qFromLittleEndian(length))) {
        qCWarning(lcRepository) << "ignoring an unreadable grid layout:" << file.fileName();
        return std::nullopt;
    }
    return plain.mid(HeaderSize);
}

} // namespace quorvo
