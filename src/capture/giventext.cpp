#include "capture/giventext.h"

#include "capture/capturecontext.h"
#include "capture/capturelog.h"
#include "capture/captureview.h"
#include "capture/contentclassification.h"
#include "capture/iteminserter.h"
#include "capture/textlines.h"
#include "platform/ownerprogram.h"
#include "repository/appstate.h"

namespace quorvo {

namespace {

// Whoever owns the clipboard has nothing to do with a given text.
class ProgramItself final : public OwnerProgram
{
public:
    QString clipboardOwnerProgram() override { return {}; }
};

} // namespace

GivenTextResult KeepGivenText(CaptureContext &ctx, const QString &given)
{
    const QString text = NormalizeLines(TrimControls(given));
    if (text.isEmpty())
        return {OpResult::failure(QStringLiteral("there is no text"))};
    if (!ctx.view.captureActive())
        return {OpResult::failure(QStringLiteral("capturing is switched off"))};

    AppState &state = ctx.state;
    ItemTable &table = state.cdsClipboardData;
    // The item and its use go to the disk in one save, as a clipboard change's do.
    const DeferredHooks oneSave(table);
    if (!FindItemByContent(table, text)) {
        ProgramItself self;
        CaptureContext own{state, self, ctx.activeWindow, ctx.sound, ctx.view, ctx.retryWait};
        const std::int32_t kind = IsUrl(text) || IsEmailAddress(text) ? ctLink : ctText;
        const AddItemResult added = AddItem(own, text, kind, QString(), false);
        if (!added.result)
            return {added.result};
        // A trimmed text always has a caption: only the exclusion of programs leaves it out.
        if (added.outcome != AddItemOutcome::Added)
            return {OpResult::failure(
                QStringLiteral("Quorvo is among the programs whose copies are not kept"))};
    }
    TouchCurrentItem(ctx, true);
    const GivenTextResult kept{{}, table.at(table.currentRow()).ID};
    state.Saver.SaveChanges();
    state.fCurrentSelectedRow = -1;
    ctx.view.focusCapturedItem();
    state.UpdateHKMenu = true;
    ctx.view.RefreshQuickLists();
    if (const OpResult faq = AddFaqItemOnFirst(ctx); !faq)
        qCWarning(lcCapture) << "the FAQ item was not added:" << faq.message;
    return kept;
}

} // namespace quorvo
