#pragma once

#include "core/prompter.h"

namespace quorvo {

struct CoreContext;

// Takes the place of the person at the window while a later start's command line is carried
// out. Nobody is there to answer, and a box would hold the request until someone came (the
// asking process gives up after a while): every question gets the answer that does nothing
// (Cancel, or No), no dialog opens, and what would have been said is kept for the reply.
class UnattendedPrompter final : public Prompter
{
public:
    // Answers for state until destroyed, then the prompter it had answers again.
    explicit UnattendedPrompter(CoreContext &state);
    ~UnattendedPrompter() override;
    UnattendedPrompter(const UnattendedPrompter &) = delete;
    UnattendedPrompter &operator=(const UnattendedPrompter &) = delete;

    // The texts of the boxes that were not shown, one line each.
    const QStringList &unsaid() const { return m_unsaid; }

    MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageKind kind,
                             const QStringList &buttonTexts = {}) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &initial) override;
    // A notification needs no answer and holds nothing up: it shows as ever.
    void notify(const QString &text) override;
    std::optional<QString> saveFileName(const QString &proposedName,
                                        const QString &defaultExtension,
                                        const QStringList &fileTypes = {},
                                        int *chosenType = nullptr) override;
    std::optional<QString> folderName() override;

private:
    CoreContext &m_state;
    Prompter *m_person;
    QStringList m_unsaid;
};

} // namespace quorvo
