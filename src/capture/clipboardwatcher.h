#pragma once

#include "capture/filecapture.h"
#include "platform/clipboardcontent.h"
#include "repository/opresult.h"

#include <QHash>
#include <QObject>
#include <deque>
#include <optional>

namespace quorvo {

struct CaptureContext;
class ClipboardReader;

// Turns each change of the clipboard into items, by the user's settings, in the order
// HTML, text, then picture, file list or rich text; marks the item of the change as used.
//
// A change that arrives while one is being handled (a sound playing, files being copied,
// a question open) is read at once, while its owner still offers it, and handled after
// the one in progress: each change in its turn, none lost to the next one.
class ClipboardWatcher final : public QObject
{
    Q_OBJECT
public:
    ClipboardWatcher(CaptureContext &ctx, ClipboardReader &clipboard, QObject *parent = nullptr);

    // Handles one change notice completely; fetched is what the clipboard offered when the
    // notice came, when it was read then (a retry reads it again).
    void WMDrawClipboard(std::optional<ClipboardContent> fetched = std::nullopt);

    // True from a change notice until its handling, and those of the changes that arrived
    // meanwhile, have ended.
    bool handling() const { return m_handling; }

    // Three attempts per change, 500 ms apart.
    static constexpr int Attempts = 3;
    static constexpr int RetryDelayMs = 500;

Q_SIGNALS:
    // The handling of the changes has ended; nothing of it is on the stack any more.
    void settled();

private:
    void onChanged();

    struct Marks
    {
        bool notKept = false;
        bool foreign = false;
        bool itemOfChange = false; // an item was made or found for this change
    };
    // Steps 4 to 7 of one attempt; a failure is retried.
    OpResult handleContent(Marks &marks, const std::optional<ClipboardContent> &fetched);
    bool pictureWanted() const;
    OpResult htmlStep(const ClipboardContent &c, Marks &marks);
    OpResult textStep(const ClipboardContent &c, Marks &marks);
    OpResult pictureStep(const ClipboardContent &c, Marks &marks);
    OpResult fileListStep(const ClipboardContent &c, Marks &marks);
    OpResult rtfStep(const ClipboardContent &c, Marks &marks);
    void playSound();
    void endStep(const Marks &marks);
    void markItemCopiedBack(Marks &marks);
    // A copy that could not be read whole: logged and said in the status line.
    void reportUnread(const UnreadCopy &copy);
    void applyReadSettings();
    void wait(int milliseconds);

    CaptureContext &m_ctx;
    ClipboardReader &m_clipboard;
    bool m_handling = false;
    // Changes that came during a handling, read when they came (nullopt: the read failed
    // then and is made again in their turn).
    std::deque<std::optional<ClipboardContent>> m_pending;
    // The paths of the file list that an attempt of the change being handled has finished,
    // with their results: a retry goes on where the failed attempt stopped.
    QHash<QString, KeepResult> m_filesDone;
};

} // namespace quorvo
