#include "capture/iteminserter.h"

#include "buildconfig.h"
#include "capture/capturecontext.h"
#include "capture/captureview.h"
#include "capture/exclusion.h"
#include "capture/htmltext.h"
#include "capture/textlines.h"
#include "core/translation.h"
#include "general/rtfreader.h"
#include "platform/activewindow.h"
#include "platform/ownerprogram.h"
#include "repository/appstate.h"
#include "repository/filesize.h"
#include "repository/journal.h"
#include "repository/limits.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorvo {

namespace {

QString fileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The folder part with its trailing separator; empty when the path has none.
QString folderPart(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

double textSizeKB(const QString &text)
{
    return static_cast<double>(NormalizedLength(text)) / 1024.0;
}

// The first line of the rich text's plain text that is not empty.
QString rtfFirstLine(const QString &rtf)
{
    const QStringList lines = SplitLines(RtfReader::toPlainText(rtf.toUtf8()));
    for (const QString &line : lines) {
        if (!line.isEmpty())
            return line;
    }
    return {};
}

} // namespace

QString SourceApplicationName(CaptureContext &ctx)
{
    const QString owner = ctx.ownerProgram.clipboardOwnerProgram();
    if (!owner.isEmpty())
        return owner;
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString ForegroundWindowTitle(CaptureContext &ctx)
{
    return TrimControls(ctx.activeWindow.foregroundWindowTitle());
}

AddItemResult AddItem(CaptureContext &ctx, const QString &content, std::int32_t kind,
                      const QString &captionOrPath, bool focusAfter, ItemOrigin origin)
{
    AppState &state = ctx.state;
    const bool own = origin == ItemOrigin::Program;
    // The clipboard's owner at this moment made the copy before, not this item.
    const QString applicationName = own ? QStringLiteral("Quorvo") : SourceApplicationName(ctx);
    if (IsExcludedApplication(*state.Settings, applicationName))
        return {{}, AddItemOutcome::Excluded};
    // Stored, such a row would be read back as damage at the next start and lost then;
    // refused now, the user still has it on the clipboard. Nothing makes room for it.
    if (!fitsJournalRecord(content)) {
        if (state.prompter)
            state.prompter->messageBox(
                Translate(state, QStringLiteral("This item is too large to be kept (%1 MB; "
                                                "one item holds at most %2 MB)."))
                    .arg(content.size() * 2 >> 20)
                    .arg(MaxJournalPayloadBytes >> 20),
                MessageButtons::Ok, MessageKind::Warning);
        return {{}, AddItemOutcome::TooLarge};
    }
    if (OpResult limits = CheckLimits(state); !limits)
        return {limits, AddItemOutcome::NoCaption};

    ctx.view.clearSelection();
    // The row is appended in one step, which the views take as one insertion; suspending
    // their updates around it would make them rebuild the whole list for every capture.
    AddItemResult result{{}, AddItemOutcome::NoCaption};
    {
        ItemRecord row;
        row.LastUsed =
            dateTimeToDays(state.clock ? state.clock->now() : QDateTime::currentDateTime());
        row.TheContent = content;
        // Only an HTML caption needs the lines; a copy of megabytes has hundreds of
        // thousands of them.
        const QString firstLine = FirstLine(content);
        if (TrimControls(firstLine).isEmpty())
            return result;

        switch (kind) {
        case ctText:
        case ctLink:
            row.Caption = cutToWidth(firstLine, CaptionWidth);
            row.CopiedFrom = own ? QString() : ForegroundWindowTitle(ctx);
            row.ItemSize = textSizeKB(content);
            break;
        case ctHtml: {
            const QStringList lines = SplitLines(content);
            row.Caption = HtmlCaption(lines);
            if (row.Caption.isEmpty())
                return result;
            row.CopiedFrom = HtmlSourceUrl(lines, ctx.activeWindow);
            row.ItemSize = textSizeKB(content);
            break;
        }
        case ctRtf:
            row.Caption = captionOrPath.isEmpty() ? rtfFirstLine(content) : captionOrPath;
            if (row.Caption.isEmpty())
                return result;
            row.CopiedFrom = ForegroundWindowTitle(ctx);
            row.ItemSize = textSizeKB(content);
            break;
        default: {
            row.Caption = cutToWidth(fileNamePart(firstLine), CaptionWidth);
            QString path = captionOrPath.isEmpty() ? firstLine : captionOrPath;
            if (folderPart(path).isEmpty())
                path = state.folders.DataFolder + path;
            const QString folder = folderPart(firstLine);
            row.CopiedFrom = folder.isEmpty() ? ForegroundWindowTitle(ctx) : folder;
            row.ItemSize =
                static_cast<double>(kind == ctFolder ? FolderSizeKB(path, 0) : FileSizeKB(path));
            break;
        }
        }
        row.ApplicationName = applicationName;
        row.ContentType = kind;
        state.cdsClipboardData.Append(std::move(row));
        result.outcome = AddItemOutcome::Added;
    }
    if (focusAfter)
        ctx.view.RefreshFocusedItem();
    return result;
}

bool FindItemByContent(ItemTable &table, const QString &text)
{
    const int row = table.findContent(text);
    return row >= 0 && table.setCurrentRow(row);
}

void TouchCurrentItem(CaptureContext &ctx, bool showAsLastCopied)
{
    ItemTable &table = ctx.state.cdsClipboardData;
    const int row = table.currentRow();
    if (row < 0)
        return;
    if (showAsLastCopied)
        ctx.view.showLastCopied(table.at(row).Caption, table.at(row).ContentType);
    const double now =
        dateTimeToDays(ctx.state.clock ? ctx.state.clock->now() : QDateTime::currentDateTime());
    table.Edit(row, [now](ItemRecord &r) {
        r.LastUsed = now;
        ++r.TimesUsed;
    });
}

QString FaqAddress()
{
    return QStringLiteral(QUORVO_VENDOR_SITE "quorvo/faq.html");
}

OpResult AddFaqItemOnFirst(CaptureContext &ctx)
{
    if (ctx.state.cdsClipboardData.size() != 1)
        return {};
    const AddItemResult added =
        AddItem(ctx, FaqAddress(), ctLink, QString(), false, ItemOrigin::Program);
    // Saved before its preview starts the browser engine, which can take seconds.
    ctx.state.Saver.SaveChanges();
    ctx.view.RefreshFocusedItem();
    ctx.state.fCurrentSelectedRow = -1;
    ctx.view.FocusFirstRecord();
    return added.result;
}

} // namespace quorvo
