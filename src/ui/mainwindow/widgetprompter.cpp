#include "ui/mainwindow/widgetprompter.h"

#include "core/cautiousanswer.h"
#include "platform/dbus/dbusnotifier.h"
#include "ui/mainwindow/notificationwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>

namespace quorvo {

namespace {

const QString Caption = QStringLiteral("Quorvo");

QMessageBox::StandardButtons standardButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon icon(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Hands the keyboard back to the window that was active when a dialog opened, once the
// dialog has closed. A window manager picks the next window to focus by its own rules
// (openbox passes over windows without a taskbar entry), which can be another program's.
class KeyboardReturn
{
public:
    explicit KeyboardReturn(QWidget *fallback)
        : m_window(QApplication::activeWindow() ? QApplication::activeWindow()
                   : fallback                   ? fallback->window()
                                                : nullptr)
    {}
    ~KeyboardReturn()
    {
        if (m_window && m_window->isVisible() && !m_window->isMinimized())
            m_window->activateWindow();
    }
    KeyboardReturn(const KeyboardReturn &) = delete;
    KeyboardReturn &operator=(const KeyboardReturn &) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace

MessageAnswer WidgetPrompter::messageBox(const QString &text, MessageButtons buttons,
                                         MessageKind kind, const QStringList &buttonTexts)
{
    const KeyboardReturn keyboard(m_parent);
    QMessageBox box(icon(kind), Caption, text, standardButtons(buttons), m_parent);
    box.setObjectName(QStringLiteral("QuorvoMessageBox"));
    for (qsizetype i = 0; i < buttonTexts.size(); ++i) {
        const auto role = buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
                              ? (i == 0 ? QMessageBox::Yes : QMessageBox::No)
                              : (i == 0 ? QMessageBox::Ok : QMessageBox::Cancel);
        if (QAbstractButton *button = box.button(role))
            button->setText(buttonTexts[i]);
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return cautiousAnswer(buttons);
    }
}

std::optional<QString> WidgetPrompter::inputBox(const QString &prompt, const QString &initial)
{
    const KeyboardReturn keyboard(m_parent);
    QInputDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("QuorvoInputBox"));
    dialog.setWindowTitle(Caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

WidgetPrompter::WidgetPrompter(QWidget *parent) : m_parent(parent) {}

WidgetPrompter::~WidgetPrompter() = default;

void WidgetPrompter::notify(const QString &text)
{
    auto *window = new NotificationWindow(text);
    window->show();
    // Also outside the program's windows, where the desktop runs a notification service:
    // the program mostly waits hidden in the tray.
    if (!m_desktop)
        m_desktop = std::make_unique<DBusNotifier>(QStringLiteral("Quorvo"));
    m_desktop->notify(QStringLiteral("Quorvo"), text);
}

std::optional<QString> WidgetPrompter::saveFileName(const QString &proposedName,
                                                    const QString &defaultExtension,
                                                    const QStringList &fileTypes, int *chosenType)
{
    const KeyboardReturn keyboard(m_parent);
    QFileDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("QuorvoSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question about an existing file comes from the command, in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(defaultExtension);
    dialog.setDirectory(startFolder());
    if (!fileTypes.isEmpty())
        dialog.setNameFilters(fileTypes);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (chosenType)
        *chosenType = std::max<int>(0, int(fileTypes.indexOf(dialog.selectedNameFilter())));
    const QString chosen = dialog.selectedFiles().constFirst();
    m_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

std::optional<QString> WidgetPrompter::folderName()
{
    const KeyboardReturn keyboard(m_parent);
    const QString folder = QFileDialog::getExistingDirectory(m_parent, QString(), startFolder());
    if (folder.isEmpty())
        return std::nullopt;
    m_lastFolder = folder;
    return folder;
}

QString WidgetPrompter::startFolder() const
{
    return m_lastFolder.isEmpty() || !QFileInfo(m_lastFolder).isDir() ? QDir::homePath()
                                                                      : m_lastFolder;
}

} // namespace quorvo
