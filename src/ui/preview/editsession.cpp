#include "ui/preview/editsession.h"

#include "core/corecontext.h"
#include "core/settingkeys.h"

namespace quorvo {

namespace {

constexpr int SaveWithoutAsking = 1;

// Set while a question is open, so that the events run by the dialog stay out.
class AskingScope
{
public:
    explicit AskingScope(bool &asking) : m_asking(asking) { m_asking = true; }
    ~AskingScope() { m_asking = false; }
    AskingScope(const AskingScope &) = delete;
    AskingScope &operator=(const AskingScope &) = delete;

private:
    bool &m_asking;
};

} // namespace

EditSession::EditSession(const CoreContext &state) : m_state(state) {}

EditSession::Leave EditSession::leaving(bool modified)
{
    if (m_asking)
        return Leave::Stay;
    if (!modified)
        return Leave::Discard;
    if (readSetting(*m_state.Settings, keys::LeaveEditOption) == SaveWithoutAsking)
        return Leave::Save;
    AskingScope scope(m_asking);
    switch (
        m_state.prompter->messageBox(QStringLiteral("The text in the preview was changed. Save the "
                                                    "changes?"),
                                     MessageButtons::YesNoCancel, MessageKind::Question,
                                     {QStringLiteral("Save"), QStringLiteral("Discard")})) {
    case MessageAnswer::Yes:
    case MessageAnswer::Ok:
        return Leave::Save;
    case MessageAnswer::No:
        return Leave::Discard;
    case MessageAnswer::Cancel:
        break;
    }
    return Leave::Stay;
}

EditSession::Leave EditSession::discardRequested(bool modified)
{
    if (m_asking)
        return Leave::Stay;
    if (!modified)
        return Leave::Discard;
    AskingScope scope(m_asking);
    const MessageAnswer answer = m_state.prompter->messageBox(
        QStringLiteral("Discard the changes made in the preview?"), MessageButtons::YesNo,
        MessageKind::Question, {QStringLiteral("Discard"), QStringLiteral("Keep editing")});
    return answer == MessageAnswer::Yes ? Leave::Discard : Leave::Stay;
}

} // namespace quorvo
