#pragma once

#include "shell/inotifytree.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace quorvo {

class TSHChangeNotify;

enum class TTextCase { tcAsIs = 0, tcUppercase = 1, tcLowercase = 2 };

// The event ids handed to the handlers, with the values other programs know them by.
inline constexpr quint32 SHCNE_RENAMEITEM = 0x1;
inline constexpr quint32 SHCNE_CREATE = 0x2;
inline constexpr quint32 SHCNE_UPDATEITEM = 0x2000;

using TOneParmEvent =
    std::function<void(TSHChangeNotify &sender, quint32 flags, const QString &path1)>;
using TTwoParmEvent = std::function<void(TSHChangeNotify &sender, quint32 flags,
                                         const QString &path1, const QString &path2)>;
using TEndSessionQueryEvent = std::function<void(TSHChangeNotify &sender, bool &canEndSession)>;

// File-change notices of folder trees as typed events: a file created, a file written and
// closed, a file renamed (old and new path). A run of identical notices reaches a handler
// once.
class TSHChangeNotify final : public QObject
{
    Q_OBJECT

public:
    TTextCase TextCase = TTextCase::tcAsIs;
    // True: only folders on local disks are watched, not network shares or pseudo file
    // systems.
    bool HardDriveOnly = true;
    // The folder trees watched; empty: the home folder's tree.
    QStringList Folders;

    TOneParmEvent OnCreate;
    TTwoParmEvent OnRenameItem;
    TOneParmEvent OnUpdateItem;
    TEndSessionQueryEvent OnEndSessionQuery;
    // Told once in the notifier's life when folders could not be watched for the kernel's
    // watch limit, with how many.
    std::function<void(int unwatchedFolders)> OnWatchLimit;

    explicit TSHChangeNotify(QObject *parent = nullptr);
    ~TSHChangeNotify() override;

    // The ids of the events whose handlers are assigned.
    quint32 EventMask() const;
    // Starts watching for the assigned handlers (nothing when none is assigned). False when
    // the system offers no file-change notices.
    bool Execute();
    void Stop();
    bool registered() const { return m_tree.running(); }
    // The session is ending: OnEndSessionQuery may refuse; when it does not, watching stops.
    bool EndSessionQuery();

    // One notice from the file system: the duplicate test, TextCase, then the handler.
    void Notify(quint32 eventId, const QString &path1, const QString &path2 = {});

    const InotifyTree &tree() const { return m_tree; }
    InotifyTree &tree() { return m_tree; }

private:
    InotifyTree m_tree;
    quint32 PrevMsg = 0;
    QString prevpath1;
    QString prevpath2;
    bool m_limitTold = false;
};

// a to z or A to Z changed as asked; no other character changes.
QString ApplyTextCase(const QString &path, TTextCase textCase);
// Equal when only ASCII letters differ in case.
bool SameIgnoringAsciiCase(const QString &a, const QString &b);

// File-system bytes to text and back without loss: bytes that are not UTF-8 become lone
// surrogates U+DC80..U+DCFF, which EncodePath turns back into the same bytes.
QString DecodePath(const QByteArray &bytes);
QByteArray EncodePath(const QString &path);

} // namespace quorvo
