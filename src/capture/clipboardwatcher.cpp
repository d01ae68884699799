#include "capture/clipboardwatcher.h"

#include "capture/capturecontext.h"
#include "capture/capturelog.h"
#include "capture/captureview.h"
#include "capture/contentclassification.h"
#include "capture/exclusion.h"
#include "capture/filecapture.h"
#include "capture/imagecapture.h"
#include "capture/iteminserter.h"
#include "capture/textlines.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "platform/clipboardreader.h"
#include "platform/soundplayer.h"
#include "repository/appstate.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

namespace quorvo {

namespace {

// A copy's size as the status line says it: "5.0 MB" (binary megabytes, as the settings
// count them), "640 KB" below one.
QString CopySizeText(qint64 bytes)
{
    if (bytes >= (qint64(1) << 20))
        return QString::number(double(bytes) / double(1 << 20), 'f', 1) + QStringLiteral(" MB");
    return QString::number((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

// The text of a block of bytes as the logic stores it: up to the first NUL, decoded as
// UTF-8, with CR LF after every line.
QString storedText(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return NormalizeLines(QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul)));
}

// Ends the progress notice and the busy cursor however the file step ends.
class ProgressNotice final
{
public:
    ProgressNotice(CaptureView &view, const QString &text) : m_view(view)
    {
        m_view.showProgress(text);
    }
    ~ProgressNotice() { m_view.closeProgress(); }
    ProgressNotice(const ProgressNotice &) = delete;
    ProgressNotice &operator=(const ProgressNotice &) = delete;

private:
    CaptureView &m_view;
};

} // namespace

ClipboardWatcher::ClipboardWatcher(CaptureContext &ctx, ClipboardReader &clipboard, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_clipboard(clipboard)
{
    connect(&m_clipboard, &ClipboardReader::changed, this, &ClipboardWatcher::onChanged);
    if (m_ctx.state.Settings)
        applyReadSettings();
}

void ClipboardWatcher::applyReadSettings()
{
    const SettingsStore &settings = *m_ctx.state.Settings;
    m_clipboard.setPicturesWanted(readSetting(settings, keys::CopyGraphics));
    m_clipboard.setSizeLimit(qint64(std::max(0, readSetting(settings, keys::LargestCopy))) << 20);
}

void ClipboardWatcher::onChanged()
{
    applyReadSettings();
    if (m_handling) {
        // The next copy replaces this content, perhaps before the handling in progress
        // ends: it is taken now.
        ClipboardContent c;
        QString error;
        if (m_clipboard.read(c, error, pictureWanted()))
            m_pending.emplace_back(std::move(c));
        else
            m_pending.emplace_back(std::nullopt);
        return;
    }
    m_handling = true;
    WMDrawClipboard();
    while (!m_pending.empty()) {
        std::optional<ClipboardContent> next = std::move(m_pending.front());
        m_pending.pop_front();
        WMDrawClipboard(std::move(next));
    }
    m_handling = false;
    Q_EMIT settled();
}

bool ClipboardWatcher::pictureWanted() const
{
    // A picture is fetched only when it will be kept.
    const AppState &state = m_ctx.state;
    return readSetting(*state.Settings, keys::CopyGraphics) && !state.CopyFromWithin;
}

void ClipboardWatcher::wait(int milliseconds)
{
    if (m_ctx.retryWait)
        m_ctx.retryWait(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void ClipboardWatcher::playSound()
{
    const SettingsStore &settings = *m_ctx.state.Settings;
    if (readSetting(settings, keys::PlaySound))
        m_ctx.sound.PlaySoundFile(m_ctx.state.folders.SettingsFolder +
                                  readSetting(settings, keys::SoundFile));
}

void ClipboardWatcher::WMDrawClipboard(std::optional<ClipboardContent> fetched)
{
    AppState &state = m_ctx.state;
    if (!m_ctx.view.captureActive() || !readSetting(*state.Settings, keys::ClipboardAsSource))
        return;

    QElapsedTimer timer;
    timer.start();
    // The item made or found and its use are written in one repository save, at the end.
    const DeferredHooks oneSave(state.cdsClipboardData);
    Marks marks;
    m_filesDone.clear();
    for (int failures = 0;;) {
        marks = Marks{};
        const OpResult attempt = handleContent(marks, fetched);
        if (attempt)
            break;
        ++failures;
        // The message may name a copied file: the user reads it in the box, the log does not.
        qCWarning(lcCapture) << "clipboard handling failed, attempt" << failures << "of"
                             << Attempts;
        wait(RetryDelayMs);
        if (failures >= Attempts) {
            const QString text =
                Translate(state, QStringLiteral("Quorvo failed to keep the last item"));
            if (state.prompter) {
                state.prompter->messageBox(text + QStringLiteral("\r\n") + attempt.message,
                                           MessageButtons::Ok, MessageKind::Error);
                state.prompter->notify(text);
            }
            marks.notKept = false;
            break;
        }
    }
    const qint64 handled = timer.elapsed();
    endStep(marks);
    qCDebug(lcCapture) << "handled in" << handled << "ms, end step" << timer.elapsed() - handled
                       << "ms";
}

OpResult ClipboardWatcher::handleContent(Marks &marks,
                                         const std::optional<ClipboardContent> &fetched)
{
    ClipboardContent c;
    QString error;
    // A retry of a change read when it came works on that content, not on a later one.
    if (fetched) {
        c = *fetched;
    } else if (!m_clipboard.read(c, error, pictureWanted())) {
        return OpResult::failure(error);
    }
    if (c.concealed && !readSetting(*m_ctx.state.Settings, keys::KeepConcealedCopies)) {
        // Not even its size: the length of a password is part of the secret.
        qCInfo(lcCapture) << "a copy that a password manager marks as secret was skipped";
        marks.notKept = true;
        return {};
    }
    // Before anything of it is written: a picture or a file list would otherwise be stored
    // and its thumbnail kept before the item is refused.
    if (const QString program = SourceApplicationName(m_ctx);
        IsExcludedApplication(*m_ctx.state.Settings, program)) {
        qCInfo(lcCapture) << "a copy from" << program << "(a program not to store) was skipped";
        marks.notKept = true;
        return {};
    }
    // Kinds and sizes only: a log must never hold what the user copied (a password, say).
    qCDebug(lcCapture) << "change: text" << c.text.size() << "html" << c.htmlFormat.size() << "rtf"
                       << c.rtf.size() << "picture" << c.picture.size() << "files"
                       << c.fileNames.size();
    if (c.unread) {
        reportUnread(*c.unread);
        marks.notKept = true;
        return {};
    }
    if (c.isForeign()) {
        marks.notKept = true;
        marks.foreign = true;
        return {};
    }
    if (c.hasHtml) {
        if (OpResult r = htmlStep(c, marks); !r)
            return r;
    }
    if (c.hasText && !c.hasRtf) {
        if (OpResult r = textStep(c, marks); !r)
            return r;
    }
    if (c.hasPicture)
        return pictureStep(c, marks);
    if (c.hasFileList)
        return fileListStep(c, marks);
    if (c.hasRtf && readSetting(*m_ctx.state.Settings, keys::CopyRTF))
        return rtfStep(c, marks);
    return {};
}

OpResult ClipboardWatcher::htmlStep(const ClipboardContent &c, Marks &marks)
{
    const SettingsStore &settings = *m_ctx.state.Settings;
    const int htmlStore = readSetting(settings, keys::HTMLStore);
    if (!readSetting(settings, keys::CopyHTML) || (htmlStore != 0 && htmlStore != 2)) {
        marks.notKept = true;
        return {};
    }
    QString html = TrimControls(storedText(c.htmlFormat));
    // Found in the text itself: a lower-cased copy can differ in length (U+0130 becomes two
    // code units), and its index would cut the original at the wrong place.
    static const QLatin1String endTag("</html>");
    if (const qsizetype end = html.indexOf(endTag, 0, Qt::CaseInsensitive); end >= 0)
        html.truncate(end + endTag.size());
    if (html.isEmpty())
        return {};
    if (FindItemByContent(m_ctx.state.cdsClipboardData, html)) {
        marks.itemOfChange = true;
        return {};
    }
    if (m_ctx.state.CopyFromWithin) {
        markItemCopiedBack(marks);
        return {};
    }
    const AddItemResult added = AddItem(m_ctx, html, ctHtml, QString(), false);
    marks.itemOfChange |= added.outcome == AddItemOutcome::Added;
    return added.result;
}

OpResult ClipboardWatcher::textStep(const ClipboardContent &c, Marks &marks)
{
    const SettingsStore &settings = *m_ctx.state.Settings;
    const QString text = NormalizeTrimmedLines(c.text);
    if (!text.isEmpty()) {
        if (FindItemByContent(m_ctx.state.cdsClipboardData, text)) {
            marks.itemOfChange = true;
        } else {
            const QStringView t = TrimmedControls(text);
            const int htmlStore = readSetting(settings, keys::HTMLStore);
            std::int32_t kind = -1;
            if (IsUrl(t) || IsEmailAddress(t)) {
                if (readSetting(settings, IsUrl(t) ? keys::CopyURLs : keys::CopyEmails))
                    kind = ctLink;
                else
                    marks.notKept = true;
            } else if (!c.hasHtml && readSetting(settings, keys::CopyText)) {
                kind = ctText;
            } else if (c.hasHtml && (htmlStore == 1 || htmlStore == 2)) {
                kind = ctText;
            } else if (!c.hasHtml) {
                marks.notKept = true;
            }
            if (kind >= 0) {
                const AddItemResult added = AddItem(m_ctx, text, kind, QString(), false);
                if (!added.result)
                    return added.result;
                marks.itemOfChange |= added.outcome == AddItemOutcome::Added;
            }
        }
    }
    if (!marks.notKept)
        playSound();
    return {};
}

OpResult ClipboardWatcher::pictureStep(const ClipboardContent &c, Marks &marks)
{
    if (!readSetting(*m_ctx.state.Settings, keys::CopyGraphics)) {
        marks.notKept = true;
        return {};
    }
    AppState &state = m_ctx.state;
    if (!state.CopyFromWithin) {
        m_ctx.view.showClipboardPicture(c.picture);
        const StoreImageResult stored = StoreImageItem(m_ctx, c.picture, c.pictureFile);
        if (!stored.result)
            return stored.result;
        marks.itemOfChange |= stored.itemCurrent;
    } else {
        markItemCopiedBack(marks);
    }
    playSound();
    return {};
}

OpResult ClipboardWatcher::fileListStep(const ClipboardContent &c, Marks &marks)
{
    {
        ProgressNotice notice(
            m_ctx.view,
            Translate(
                m_ctx.state,
                QStringLiteral("Wait while copying file/folder (According to your settings)")) +
                QStringLiteral("..."));
        // No pending events are run here: a close of the window would delete what the
        // handling still works on. The notice is painted when the event loop next runs.
        bool kept = false;
        for (const QString &name : c.fileNames) {
            const auto done = m_filesDone.constFind(name);
            const KeepResult r = done != m_filesDone.cend() ? *done : KeepFileOrFolder(m_ctx, name);
            if (!r.result)
                return r.result;
            m_filesDone.insert(name, r);
            kept = r.kept;
            marks.itemOfChange |= r.itemCurrent;
        }
        if (!kept)
            marks.notKept = true;
    }
    playSound();
    return {};
}

OpResult ClipboardWatcher::rtfStep(const ClipboardContent &c, Marks &marks)
{
    const QString rtf = storedText(c.rtf);
    if (rtf.isEmpty()) {
        marks.notKept = false;
    } else if (FindItemByContent(m_ctx.state.cdsClipboardData, rtf)) {
        marks.itemOfChange = true;
    } else if (!m_ctx.state.CopyFromWithin) {
        // The caption is the text's first line when it has more than one; otherwise the
        // insertion reads it from the rich text.
        const QString text = TrimControls(c.text);
        const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        const QString caption = lineEnd < 0 ? QString() : text.left(lineEnd);
        const AddItemResult added = AddItem(m_ctx, rtf, ctRtf, caption, false);
        if (!added.result)
            return added.result;
        marks.itemOfChange |= added.outcome == AddItemOutcome::Added;
    }
    if (!marks.notKept)
        playSound();
    return {};
}

void ClipboardWatcher::reportUnread(const UnreadCopy &copy)
{
    qCWarning(lcCapture).noquote() << "a copy of" << copy.bytes << "bytes from"
                                   << (copy.program.isEmpty() ? QStringLiteral("?") : copy.program)
                                   << "was not kept:" << copy.reason;
    QString text;
    if (copy.bytes < 0)
        text = Translate(m_ctx.state, QStringLiteral("A copy could not be read"));
    else
        text = Translate(m_ctx.state, QStringLiteral("A copy of %1 could not be read"))
                   .arg(CopySizeText(copy.bytes));
    if (!copy.program.isEmpty())
        text += QStringLiteral(" ") +
                Translate(m_ctx.state, QStringLiteral("from %1")).arg(copy.program);
    m_ctx.view.showStatus(text);
}

void ClipboardWatcher::markItemCopiedBack(Marks &marks)
{
    // Our own copy back: the item it put there was used, and keeps the focus.
    ItemTable &table = m_ctx.state.cdsClipboardData;
    const int row = table.rowOfId(m_ctx.state.ItemCopiedBack);
    marks.itemOfChange |= row >= 0 && table.setCurrentRow(row);
}

void ClipboardWatcher::endStep(const Marks &marks)
{
    AppState &state = m_ctx.state;
    if (!marks.foreign) {
        state.CopyFromWithin = false;
        state.ItemCopiedBack = 0;
        // Only the item this change made or found is marked used: when nothing was kept
        // (an excluded program, content without a caption, a failure) no other row is.
        if (marks.notKept || !marks.itemOfChange)
            m_ctx.view.clearLastCopied();
        else
            TouchCurrentItem(m_ctx, true);
        // The change is on the disk before the views follow it, which can take long (the
        // first web preview starts a browser engine): a crash meanwhile must not lose it.
        state.Saver.SaveChanges();
        state.fCurrentSelectedRow = -1;
        if (!state.cdsClipboardData.isEmpty())
            m_ctx.view.focusCapturedItem();
        state.UpdateHKMenu = true;
    }
    m_ctx.view.RefreshQuickLists();
    if (const OpResult faq = AddFaqItemOnFirst(m_ctx); !faq)
        qCWarning(lcCapture) << "the FAQ item was not added:" << faq.message;
}

} // namespace quorvo
