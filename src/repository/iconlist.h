#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <vector>

namespace quorvo {

struct AppState;

inline constexpr char IconsFileName[] = "Icons.stm";

// The pictures that `ContentType` indexes: the seven built-in pictures of the content types,
// then one 24 x 24 picture per file or image item with a picture of its own. Beside it the
// views keep "picture choices", one per picture they can show; choiceCount() is how many
// they have, which AddFileIcon compares with the number of pictures.
class IconList final
{
public:
    static constexpr int PictureSize = 24;
    static constexpr int BuiltInCount = 7;

    int count() const { return int(m_pictures.size()); }
    const QImage &picture(int index) const { return m_pictures.at(index); }
    // Appends the image, fitted into 24 x 24 on a transparent ground; the new index, or -1
    // when the image is null.
    int append(const QImage &image);
    void removeAt(int index) { m_pictures.removeAt(index); }
    // Leaves an empty picture at index: the indexes after it, which rows hold, stay.
    void blank(int index);
    // The seven built-in pictures only. Drawn from the desktop's icon theme when a GUI
    // application runs, otherwise (and for pictures the theme lacks) drawn here.
    void setBuiltIns();

    int choiceCount() const { return m_choiceCount; }
    void clearChoices() { m_choiceCount = 0; }
    void addMissingChoices() { m_choiceCount = count(); }

    // While saves are held, AddFileIcon leaves Icons.stm for ReleaseIconSaves(), which
    // writes it once: a run that adds thousands of pictures does not rewrite it each time.
    void holdSaves() { ++m_saveHolds; }
    bool savesHeld() const { return m_saveHolds > 0; }
    void noteUnsaved() { m_unsaved = true; }

    // The form of Icons.stm (docs/formats.md).
    QByteArray toStm() const;
    // False, leaving the list unchanged, for data that is not an icon list.
    bool fromStm(const QByteArray &data);

private:
    QList<QImage> m_pictures;
    int m_choiceCount = 0;
    int m_saveHolds = 0;
    bool m_unsaved = false;
    friend void ReleaseIconSaves(AppState &state);
};

// True exactly for ".jpg", ".bmp", ".gif", ".jpeg", ".png", ".ico", ".wmf" and ".emf",
// letter case and dot as written.
bool IsImageExtension(const QString &extension);

// Fills the icon list from SettingsFolder + Icons.stm; a missing or unreadable file is
// rebuilt from the built-in pictures and written.
void LoadIconList(AppState &state);

// Appends a picture for the file at path (a thumbnail for an image, the file type's icon
// otherwise), writes Icons.stm and returns the value for the item's `ContentType`: the new
// index, 3 for an image without thumbnail, 1 when no picture could be made. An empty path
// only completes the picture choices (returning 0 on a first start, 1 otherwise).
int AddFileIcon(AppState &state, const QString &path);
// The same for a picture file already decoded: its thumbnail.
int AddPictureIcon(AppState &state, const QImage &picture);

// Blanks the pictures at these indexes that no row of the item table uses any more (the
// items that showed them were deleted) and writes Icons.stm: a thumbnail is a small copy of
// a picture the user deleted.
void BlankUnusedPictures(AppState &state, std::vector<int> indexes);

// Ends one holdSaves(); the last one writes Icons.stm when a picture came meanwhile.
void ReleaseIconSaves(AppState &state);

// Appends the icon of the file type that path's extension names, without touching the disk:
// the new index, -1 when the list refused it, 1 when no icon was found.
int AddExtensionIcon(AppState &state, const QString &path);

} // namespace quorvo
