#pragma once

#include "online/smtpsender.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvo {

struct CoreContext;
class MailSendJob;

// The welcome panel over the item area: the greeting (asking for the name once), the two
// sources, a search for the main list, the number of items and the feedback to the support
// address.
class TfrmWizard final : public QWidget
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The main list's search for the text; the wizard closes after it.
        std::function<void(const QString &)> search;
        // The settings dialog on its "Sources" page, modal; the "Clipboard" and "Shell
        // changes" boxes when it ended with OK.
        std::function<std::optional<std::pair<bool, bool>>()> openSourcesSettings;
        // The settings dialog on its "Email/Facebook" page, modal.
        std::function<void()> openMailSettings;
        std::function<void(const QString &)> showStatus;
    };

    // CreateWiz.
    TfrmWizard(CoreContext &ctx, int itemCount, Hooks hooks, QWidget *parent = nullptr);
    ~TfrmWizard() override;

    void FormShow();
    void txtYourNameEnter();
    void cbClipboardClick();
    void cbShellClick();
    void txtSearchItemEnter();
    void btnMoreOptionsClick();
    void mFeedbackKeyUp();
    void btnSendClick();
    // "Show this at start": the StartWizard setting, saved at once.
    void cbShowAtStartClick();

    QLabel *cxLabel1() const { return m_cxLabel1; }
    QLineEdit *txtYourName() const { return m_txtYourName; }
    QCheckBox *cbClipboard() const { return m_cbClipboard; }
    QCheckBox *cbShell() const { return m_cbShell; }
    QLineEdit *txtSearchItem() const { return m_txtSearchItem; }
    QLabel *cxLabel4() const { return m_cxLabel4; }
    QPlainTextEdit *mFeedback() const { return m_mFeedback; }
    QPushButton *btnSend() const { return m_btnSend; }
    QPushButton *btnMoreOptions() const { return m_btnMoreOptions; }
    QCheckBox *cbShowAtStart() const { return m_cbShowAtStart; }
    // Closes the wizard.
    QPushButton *btnDone() const { return m_btnDone; }

Q_SIGNALS:
    void feedbackFinished(const quorvo::SendResult &result);
    // Closed by the person or the program; not sent when the main window takes it down.
    void closed();

private:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void feedbackDone(const SendResult &result);

    CoreContext &m_ctx;
    Hooks m_hooks;
    MailSendJob *m_job = nullptr;
    QLabel *m_cxLabel1 = nullptr;
    QLineEdit *m_txtYourName = nullptr;
    QCheckBox *m_cbClipboard = nullptr;
    QCheckBox *m_cbShell = nullptr;
    QPushButton *m_btnMoreOptions = nullptr;
    QLineEdit *m_txtSearchItem = nullptr;
    QLabel *m_cxLabel4 = nullptr;
    QPlainTextEdit *m_mFeedback = nullptr;
    QPushButton *m_btnSend = nullptr;
    QCheckBox *m_cbShowAtStart = nullptr;
    QPushButton *m_btnDone = nullptr;
};

} // namespace quorvo
