#include "repository/iconlist.h"

#include "general/filewrite.h"
#include "repository/appstate.h"
#include "repository/repositorylog.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvo {

namespace {

constexpr char Magic[4] = {'Q', 'R', 'V', 'I'};
constexpr quint16 FormatVersion = 1;

bool guiRunning()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// A session without a configured icon theme (no desktop environment, or the offscreen
// platform) finds no file-type icons at all. Then the freedesktop base theme is used, with
// the first common full theme installed as its fallback.
void ensureIconTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList xdg =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString &p : xdg) {
        if (!paths.contains(p))
            paths.append(p);
    }
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    if (!QIcon::fallbackThemeName().isEmpty())
        return;
    for (const char *theme : {"Adwaita", "breeze", "Papirus", "gnome", "oxygen", "Tango"}) {
        for (const QString &p : std::as_const(paths)) {
            if (QFileInfo::exists(p + u'/' + QLatin1String(theme) +
                                  QStringLiteral("/index.theme"))) {
                QIcon::setFallbackThemeName(QLatin1String(theme));
                return;
            }
        }
    }
}

QIcon themeIcon(const QString &name)
{
    if (!guiRunning() || name.isEmpty())
        return {};
    ensureIconTheme();
    return QIcon::fromTheme(name);
}

// The icon as a 24 x 24 picture, centred when the theme has it only smaller.
QImage iconPicture(const QIcon &icon)
{
    if (icon.isNull())
        return {};
    const QSize size(IconList::PictureSize, IconList::PictureSize);
    const QImage image = icon.pixmap(size, 1.0).toImage();
    return image.isNull() ? QImage() : image;
}

QImage fitted(const QImage &image)
{
    constexpr int S = IconList::PictureSize;
    QImage out(S, S, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    const QImage scaled = image.width() > S || image.height() > S
                              ? image.scaled(S, S, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : image;
    p.drawImage((S - scaled.width()) / 2, (S - scaled.height()) / 2, scaled);
    return out;
}

// The picture for a content type when the theme has none: a page (a folder for folders)
// in the type's colour.
QImage drawnBuiltIn(int kind)
{
    static const QColor colours[IconList::BuiltInCount] = {
        QColor(0x70, 0x70, 0x70), QColor(0x3a, 0x6e, 0xa5), QColor(0xe0, 0xa8, 0x20),
        QColor(0x3c, 0x9a, 0x50), QColor(0x20, 0x80, 0xd0), QColor(0xe0, 0x6a, 0x20),
        QColor(0x8a, 0x4a, 0xb0)};
    constexpr int S = IconList::PictureSize;
    QImage out(S, S, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours[kind].darker(140), 1));
    p.setBrush(kind == 2 ? colours[kind] : QColor(Qt::white));
    QPainterPath shape;
    if (kind == 2) {
        shape.moveTo(2, 6);
        shape.lineTo(9, 6);
        shape.lineTo(11, 8);
        shape.lineTo(22, 8);
        shape.lineTo(22, 20);
        shape.lineTo(2, 20);
        shape.closeSubpath();
    } else {
        shape.moveTo(5, 2);
        shape.lineTo(15, 2);
        shape.lineTo(20, 7);
        shape.lineTo(20, 22);
        shape.lineTo(5, 22);
        shape.closeSubpath();
    }
    p.drawPath(shape);
    if (kind != 2) {
        p.setPen(QPen(colours[kind], 2));
        for (int y = 10; y <= 18; y += 4)
            p.drawLine(8, y, 17, y);
    }
    return out;
}

QImage builtIn(int kind)
{
    static const char *const names[IconList::BuiltInCount] = {
        "text-x-generic",   "application-x-generic", "folder",
        "image-x-generic",  "applications-internet", "text-html",
        "x-office-document"};
    const QImage themed = iconPicture(themeIcon(QLatin1String(names[kind])));
    return themed.isNull() ? drawnBuiltIn(kind) : fitted(themed);
}

QString extensionOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

// The icon of a MIME type, or of its generic group when the theme lacks the exact one.
QIcon mimeIcon(const QMimeType &mime)
{
    QIcon icon = themeIcon(mime.iconName());
    if (icon.isNull())
        icon = themeIcon(mime.genericIconName());
    return icon;
}

QString iconsFile(const AppState &state)
{
    return state.folders.SettingsFolder + QLatin1String(IconsFileName);
}

void saveIcons(const AppState &state)
{
    QString error;
    if (!writeFileAtomically(iconsFile(state), state.icons.toStm(), &error))
        qCWarning(lcRepository) << "could not write" << iconsFile(state) << ":" << error;
}

template <typename T> void put(QByteArray &out, T value)
{
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

template <typename T> bool get(const QByteArray &in, qsizetype &pos, T &value)
{
    if (in.size() - pos < qsizetype(sizeof value))
        return false;
    std::memcpy(&value, in.constData() + pos, sizeof value);
    value = qFromLittleEndian(value);
    pos += sizeof value;
    return true;
}

} // namespace

int IconList::append(const QImage &image)
{
    if (image.isNull())
        return -1;
    m_pictures.append(image.size() == QSize(PictureSize, PictureSize)
                          ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          : fitted(image));
    return count() - 1;
}

void IconList::blank(int index)
{
    QImage empty(PictureSize, PictureSize, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    m_pictures[index] = empty;
}

void IconList::setBuiltIns()
{
    m_pictures.clear();
    for (int kind = 0; kind < BuiltInCount; ++kind)
        m_pictures.append(builtIn(kind));
}

QByteArray IconList::toStm() const
{
    QByteArray out(Magic, 4);
    put(out, FormatVersion);
    put(out, quint32(m_pictures.size()));
    for (const QImage &picture : m_pictures) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        put(out, quint32(png.size()));
        out.append(png);
    }
    return out;
}

bool IconList::fromStm(const QByteArray &data)
{
    qsizetype pos = 4;
    quint16 version = 0;
    quint32 n = 0;
    if (!data.startsWith(QByteArray(Magic, 4)) || !get(data, pos, version) ||
        version != FormatVersion || !get(data, pos, n))
        return false;
    QList<QImage> pictures;
    for (quint32 i = 0; i < n; ++i) {
        quint32 length = 0;
        if (!get(data, pos, length) || data.size() - pos < qsizetype(length))
            return false;
        const QImage picture = QImage::fromData(data.mid(pos, length), "PNG");
        if (picture.isNull())
            return false;
        pictures.append(picture.size() == QSize(PictureSize, PictureSize)
                            ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                            : fitted(picture));
        pos += length;
    }
    if (pos != data.size())
        return false;
    m_pictures = std::move(pictures);
    return true;
}

bool IsImageExtension(const QString &extension)
{
    static const QStringList images{".jpg", ".bmp", ".gif", ".jpeg",
                                    ".png", ".ico", ".wmf", ".emf"};
    return images.contains(extension, Qt::CaseSensitive);
}

void LoadIconList(AppState &state)
{
    QFile file(iconsFile(state));
    if (file.open(QIODevice::ReadOnly) && state.icons.fromStm(file.readAll())) {
        state.icons.addMissingChoices();
        return;
    }
    if (file.exists())
        qCWarning(lcRepository) << "unreadable icon list rebuilt:" << file.fileName();
    // As on a first start: the built-in pictures, written to the file.
    state.icons.setBuiltIns();
    state.icons.clearChoices();
    AddFileIcon(state, QString());
}

namespace {

// The picture stretched to a list icon, as the list shows it.
int appendThumbnail(IconList &icons, const QImage &image)
{
    if (image.isNull())
        return int(ctImage);
    QImage thumbnail(IconList::PictureSize, IconList::PictureSize,
                     QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    QPainter p(&thumbnail);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(thumbnail.rect(), image);
    p.end();
    const int index = icons.append(thumbnail);
    return index >= 0 ? index : int(ctImage);
}

// The icon chosen for a new item, with the icon file saved when pictures were added.
int noteAddedIcon(AppState &state, int r)
{
    IconList &icons = state.icons;
    if (r < 1 && icons.choiceCount() > 0)
        return 1;
    if (icons.count() != icons.choiceCount()) {
        icons.addMissingChoices();
        if (icons.savesHeld())
            icons.noteUnsaved();
        else
            saveIcons(state);
    }
    return r;
}

} // namespace

int AddFileIcon(AppState &state, const QString &path)
{
    IconList &icons = state.icons;
    if (icons.count() == 0)
        icons.setBuiltIns();
    int r = 1;
    const QFileInfo fi(path);
    if (!path.isEmpty() && fi.exists()) {
        if (IsImageExtension(extensionOf(path))) {
            r = appendThumbnail(icons, QImage(path));
        } else {
            const QIcon icon = mimeIcon(QMimeDatabase().mimeTypeForFile(fi));
            const int index = icons.append(iconPicture(icon));
            r = index >= 0 ? index : AddExtensionIcon(state, path);
        }
    } else if (!path.isEmpty()) {
        r = AddExtensionIcon(state, path);
    } else {
        r = 0;
    }
    return noteAddedIcon(state, r);
}

int AddPictureIcon(AppState &state, const QImage &picture)
{
    if (state.icons.count() == 0)
        state.icons.setBuiltIns();
    return noteAddedIcon(state, appendThumbnail(state.icons, picture));
}

void BlankUnusedPictures(AppState &state, std::vector<int> indexes)
{
    IconList &icons = state.icons;
    std::erase_if(indexes, [&](int i) { return i < IconList::BuiltInCount || i >= icons.count(); });
    if (indexes.empty())
        return;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (const ItemRecord &r : state.cdsClipboardData.rows()) {
        const auto used = std::lower_bound(indexes.begin(), indexes.end(), r.ContentType);
        if (used != indexes.end() && *used == r.ContentType)
            indexes.erase(used);
        if (indexes.empty())
            return;
    }
    for (const int index : indexes)
        icons.blank(index);
    if (icons.savesHeld())
        icons.noteUnsaved();
    else
        saveIcons(state);
}

void ReleaseIconSaves(AppState &state)
{
    IconList &icons = state.icons;
    if (icons.m_saveHolds > 0 && --icons.m_saveHolds == 0 && std::exchange(icons.m_unsaved, false))
        saveIcons(state);
}

int AddExtensionIcon(AppState &state, const QString &path)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + extensionOf(path),
                                                           QMimeDatabase::MatchExtension);
    const QIcon icon = mimeIcon(mime);
    if (icon.isNull())
        return 1;
    return state.icons.append(iconPicture(icon));
}

} // namespace quorvo
