#include "output/saveitem.h"

#include "capture/textlines.h"
#include "general/filewrite.h"
#include "general/utf16text.h"
#include "output/itemkind.h"
#include "platform/clipboardwriter.h"
#include "repository/itemrecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace quorvo {

namespace {

// Quoting of a value in a desktop entry: the reserved escapes, and no line break that would
// end the entry early.
QString desktopEntryValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool existsOrLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

OpResult fileError(const QFileDevice &file, const QString &path)
{
    return OpResult::failure(
        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace

SaveProposal ProposeSaveName(const ItemRecord &item)
{
    return ItemKindOf(item.ContentType).saveProposal(item);
}

QString SaveTargetPath(const ItemRecord &item, const QString &chosen)
{
    return ItemKindOf(item.ContentType).saveTargetPath(chosen);
}

OpResult SaveItemAs(const CoreContext &ctx, const ItemRecord &item, const QString &target,
                    int fileType)
{
    const ItemKind &kind = ItemKindOf(item.ContentType);
    const OpResult saved = kind.saveAs(ctx, item, target, fileType);
    // The kinds write through the program's own helpers, which keep what they make private.
    if (saved && !kind.isFolder())
        setFileMode(target, newUserFileMode());
    return saved;
}

OpResult SaveItemReplacing(const CoreContext &ctx, const ItemRecord &item, const QString &chosen,
                           int fileType)
{
    const bool folder = ItemKindOf(item.ContentType).isFolder();
    // A link the user chose stays: the file it names gets the item.
    const QString target = folder ? chosen : followLinks(chosen);
    if (!existsOrLink(target))
        return SaveItemAs(ctx, item, target, fileType);
    const unsigned mode = userFileMode(target);
    QString aside;
    for (int n = 1; aside.isEmpty() || existsOrLink(aside); ++n)
        aside = target + QStringLiteral(".replaced-%1").arg(n);
    if (!QDir().rename(target, aside))
        return OpResult::failure(
            QStringLiteral("%1: cannot be replaced").arg(QDir::toNativeSeparators(target)));
    const OpResult saved = SaveItemAs(ctx, item, target, fileType);
    if (saved) {
        if (!folder)
            setFileMode(target, mode);
        removeEntry(aside);
        return saved;
    }
    if (existsOrLink(target))
        removeEntry(target);
    QDir().rename(aside, target);
    return saved;
}

QString EmailFileName(const QString &caption)
{
    if (!caption.endsWith(u'>'))
        return caption;
    const QString inner = caption.chopped(1);
    return inner.mid(inner.indexOf(u'<') + 1);
}

QString UrlFileName(const QString &caption)
{
    const qsizetype dot = caption.indexOf(u'.');
    if (dot < 0) {
        // No "." at all: the host, e.g. "localhost" of "http://localhost:8080/x".
        const QString afterScheme = caption.mid(caption.indexOf(QLatin1String("://")) + 3);
        return afterScheme.section(u'/', 0, 0).section(u':', 0, 0);
    }
    const QString rest = caption.mid(dot + 1);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? QString() : rest.left(slash);
}

OpResult CreateShortcut(const QString &linkFile, const QString &target)
{
    const QString name = QFileInfo(linkFile).completeBaseName();
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Link\nName=") +
                          desktopEntryValue(name) + QStringLiteral("\nURL=") +
                          desktopEntryValue(target) + u'\n';
    QString error;
    if (!writeFileAtomically(linkFile, entry.toUtf8(), &error))
        return OpResult::failure(error);
    return {};
}

OpResult WriteUtf16Text(const QString &path, const QString &text)
{
    QString error;
    if (!writeFileAtomically(path, Utf16LeWithBom(text), &error))
        return OpResult::failure(error);
    return {};
}

OpResult WriteUtf8Text(const QString &path, const QString &text)
{
    // The clipboard's Linux form, with the last line ended as text files are.
    const QString lf = PlatformText(text) + u'\n';
    QString error;
    if (!writeFileAtomically(path, lf.toUtf8(), &error))
        return OpResult::failure(error);
    return {};
}

QStringList TextFileTypes()
{
    return {QStringLiteral("Text, UTF-8 (*.txt)"), QStringLiteral("Text, UTF-16 (*.txt)")};
}

QString FileNameFromCaption(const QString &caption, const QString &fallback)
{
    constexpr qsizetype Longest = 60;
    QString name;
    for (const QChar c : caption)
        name += c == u'/' || c.category() == QChar::Other_Control ? QChar(u' ') : c;
    name = name.simplified().left(Longest);
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1);
    name = name.trimmed();
    // A leading dot would hide the file.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? fallback : name;
}

OpResult CopyContentFile(const QString &source, const QString &target)
{
    QFile file(source);
    if (!file.exists())
        return OpResult::failure(
            QStringLiteral("%1: file not found").arg(QDir::toNativeSeparators(source)));
    if (QFileInfo::exists(target))
        return OpResult::failure(
            QStringLiteral("%1: file exists").arg(QDir::toNativeSeparators(target)));
    if (!file.copy(target))
        return fileError(file, target);
    return {};
}

OpResult CopyFolderTree(const QString &source, const QString &target)
{
    const QFileInfo from(source);
    if (!from.isDir())
        return OpResult::failure(
            QStringLiteral("%1: folder not found").arg(QDir::toNativeSeparators(source)));
    if (QFileInfo::exists(target))
        return OpResult::failure(
            QStringLiteral("%1: folder exists").arg(QDir::toNativeSeparators(target)));
    const QDir root(source);
    const QString sourcePath = QDir::cleanPath(from.absoluteFilePath());
    if (QDir::cleanPath(QFileInfo(target).absoluteFilePath()).startsWith(sourcePath + u'/'))
        return OpResult::failure(QStringLiteral("%1: a folder cannot be copied into itself")
                                     .arg(QDir::toNativeSeparators(target)));
    if (!QDir().mkpath(target))
        return OpResult::failure(
            QStringLiteral("%1: cannot create folder").arg(QDir::toNativeSeparators(target)));
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString to = target + u'/' + root.relativeFilePath(entry.filePath());
        if (entry.isSymLink()) {
            if (!QFile::link(entry.symLinkTarget(), to))
                return OpResult::failure(
                    QStringLiteral("%1: cannot create link").arg(QDir::toNativeSeparators(to)));
        } else if (entry.isDir()) {
            if (!QDir().mkpath(to))
                return OpResult::failure(
                    QStringLiteral("%1: cannot create folder").arg(QDir::toNativeSeparators(to)));
        } else if (const OpResult copied = CopyContentFile(entry.filePath(), to); !copied) {
            return copied;
        }
    }
    return {};
}

} // namespace quorvo
