#include "app/unattendedprompter.h"

#include "core/cautiousanswer.h"
#include "core/corecontext.h"

namespace quorvo {

UnattendedPrompter::UnattendedPrompter(CoreContext &state)
    : m_state(state), m_person(state.prompter)
{
    m_state.prompter = this;
}

UnattendedPrompter::~UnattendedPrompter()
{
    m_state.prompter = m_person;
}

MessageAnswer UnattendedPrompter::messageBox(const QString &text, MessageButtons buttons,
                                             MessageKind, const QStringList &)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    m_unsaid.append(line.simplified());
    return cautiousAnswer(buttons);
}

std::optional<QString> UnattendedPrompter::inputBox(const QString &prompt, const QString &)
{
    m_unsaid.append(prompt.simplified());
    return std::nullopt;
}

void UnattendedPrompter::notify(const QString &text)
{
    if (m_person)
        m_person->notify(text);
}

std::optional<QString> UnattendedPrompter::saveFileName(const QString &proposedName,
                                                        const QString &, const QStringList &, int *)
{
    m_unsaid.append(QStringLiteral("Save as: %1").arg(proposedName));
    return std::nullopt;
}

std::optional<QString> UnattendedPrompter::folderName()
{
    m_unsaid.append(QStringLiteral("Choose a folder"));
    return std::nullopt;
}

} // namespace quorvo
