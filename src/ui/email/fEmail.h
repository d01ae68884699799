#pragma once

#include "online/smtpsender.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quorvo {

struct CoreContext;
class MailSendJob;

// The e-mail composer laid over the preview area for an item whose caption is an address.
// Sending runs on a worker; meanwhile the panel shows it is busy and offers Cancel, and what
// was typed stays whatever the outcome.
class TfrmEmail final : public QWidget
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The main window's status line.
        std::function<void(const QString &)> showStatus;
        // The settings dialog on its "Email/Facebook" page, modal.
        std::function<void()> openMailSettings;
        // The file dialog for the attachment; empty: cancelled.
        std::function<QString()> chooseFile;
    };

    // CreateEmail: addressed to aEmail, Send enabled when aEnabled (mail configured).
    TfrmEmail(CoreContext &ctx, const QString &aEmail, bool aEnabled, Hooks hooks,
              QWidget *parent = nullptr);
    ~TfrmEmail() override;

    void UpdateSendState(bool enabled);
    void lblNoEmailClick();
    void beAttachmentClick();
    void btnSendClick();
    void btnCancelClick();
    bool sending() const;

    QLineEdit *txtFrom() const { return m_txtFrom; }
    QLineEdit *txtTo() const { return m_txtTo; }
    QLineEdit *txtSubject() const { return m_txtSubject; }
    QLineEdit *beAttachment() const { return m_beAttachment; }
    QPlainTextEdit *mMessage() const { return m_mMessage; }
    QPushButton *btnSend() const { return m_btnSend; }
    QPushButton *btnCancel() const { return m_btnCancel; }
    QLabel *lblNoEmail() const { return m_lblNoEmail; }

Q_SIGNALS:
    // A sending ended (sent, refused, failed or cancelled).
    void sendFinished(const quorvo::SendResult &result);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void sendDone(const SendResult &result);
    void setBusy(bool busy);

    CoreContext &m_ctx;
    Hooks m_hooks;
    bool m_enabled = false;
    MailSendJob *m_job = nullptr;
    QLineEdit *m_txtFrom = nullptr;
    QLineEdit *m_txtTo = nullptr;
    QLineEdit *m_txtSubject = nullptr;
    QLineEdit *m_beAttachment = nullptr;
    QToolButton *m_attachButton = nullptr;
    QPlainTextEdit *m_mMessage = nullptr;
    QPushButton *m_btnSend = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QLabel *m_lblNoEmail = nullptr;
};

} // namespace quorvo
