#pragma once

#include "core/prompter.h"

#include <QPointer>
#include <memory>

class QWidget;

namespace quorvo {

class DBusNotifier;

// The Prompter a person answers: message boxes and input boxes captioned "Quorvo" over the
// given window, the file and folder dialogs, and self-closing notification windows.
class WidgetPrompter final : public Prompter
{
public:
    explicit WidgetPrompter(QWidget *parent = nullptr);
    ~WidgetPrompter() override;

    void setParent(QWidget *parent) { m_parent = parent; }

    MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageKind kind,
                             const QStringList &buttonTexts = {}) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &initial) override;
    void notify(const QString &text) override;
    std::optional<QString> saveFileName(const QString &proposedName,
                                        const QString &defaultExtension,
                                        const QStringList &fileTypes = {},
                                        int *chosenType = nullptr) override;
    std::optional<QString> folderName() override;

private:
    QString startFolder() const;
    QPointer<QWidget> m_parent;
    std::unique_ptr<DBusNotifier> m_desktop; // made with the first notification
    // Both dialogs open where the user last saved, the home folder the first time.
    QString m_lastFolder;
};

} // namespace quorvo
