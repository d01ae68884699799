#include "repository/itemtraces.h"

#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/iconlist.h"

#include <QFile>
#include <QFileInfo>

namespace quorvo {

namespace {

void removeFileOrFolder(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isDir() && !fi.isSymLink())
        DeleteFolderContents(path, true);
    else if (fi.exists() || fi.isSymLink())
        QFile::remove(path);
}

} // namespace

void DeletePreviewWorkFiles(const Folders &folders)
{
    for (const char *name : {"playable.html", "hItem.html", "hItem1.html"})
        removeFileOrFolder(folders.SettingsFolder + QLatin1String(name));
}

void ForgetItemTraces(AppState &state, const std::vector<ItemRecord> &gone)
{
    if (gone.empty())
        return;
    const Folders &f = state.folders;
    std::vector<int> pictures;
    bool files = false;
    bool pages = false;
    for (const ItemRecord &item : gone) {
        if (item.ContentType >= FirstOwnPicture)
            pictures.push_back(item.ContentType);
        pages |= item.ContentType == ctHtml;
        if ((item.ContentType != ctFolder && !isFileKind(item.ContentType)) ||
            !IsPlainName(item.Caption))
            continue;
        files = true;
        for (const QString &name : KeptVersionFiles(f.VersionsFolder, item.Caption))
            QFile::remove(f.VersionsFolder + name);
        removeFileOrFolder(f.TempFolder + item.Caption);
        removeFileOrFolder(f.SettingsFolder + QStringLiteral("unziptoclip/") + item.Caption);
    }
    if (files)
        removeFileOrFolder(f.TempFolder + QStringLiteral(".preview-pdf"));
    // Only HTML items and files (a media page names its file) make them; the preview of the
    // next item writes its own.
    if (files || pages)
        DeletePreviewWorkFiles(f);
    BlankUnusedPictures(state, pictures);
}

} // namespace quorvo
