#pragma once

#include "core/prompter.h"

#include <QPointer>

class QWidget;

namespace quorvo {

// The Prompter a person answers: message boxes and input boxes captioned "Quorvo" over the
// given window, the file and folder dialogs, and self-closing notification windows.
class WidgetPrompter final : public Prompter
{
public:
    explicit WidgetPrompter(QWidget *parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget *parent) { m_parent = parent; }

    MessageAnswer messageBox(const QString &text, MessageButtons buttons,
                             MessageKind kind) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &initial) override;
    void notify(const QString &text) override;
    std::optional<QString> saveFileName(const QString &proposedName,
                                        const QString &defaultExtension) override;
    std::optional<QString> folderName() override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace quorvo
