#include "ui/email/fEmail.h"

#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "online/mailaccount.h"
#include "online/mailsendjob.h"
#include "online/sendreport.h"
#include "ui/mainwindow/named.h"
#include "ui/mainwindow/translateform.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvo {

TfrmEmail::TfrmEmail(CoreContext &ctx, const QString &aEmail, bool aEnabled, Hooks hooks,
                     QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmEmail"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_job = new MailSendJob(this);
    connect(m_job, &MailSendJob::finished, this, &TfrmEmail::sendDone);

    auto *form = new QFormLayout;
    m_txtFrom = named(new QLineEdit(this), "txtFrom");
    m_txtFrom->setReadOnly(true);
    m_txtTo = named(new QLineEdit(this), "txtTo");
    m_txtSubject = named(new QLineEdit(this), "txtSubject");
    m_beAttachment = named(new QLineEdit(this), "beAttachment");
    m_beAttachment->setReadOnly(true);
    m_attachButton = named(new QToolButton(this), "beAttachmentButton");
    m_attachButton->setText(QStringLiteral("…"));
    auto *attachRow = new QHBoxLayout;
    attachRow->addWidget(m_beAttachment);
    attachRow->addWidget(m_attachButton);
    m_mMessage = named(new QPlainTextEdit(this), "mMessage");
    form->addRow(named(new QLabel(QStringLiteral("From:"), this), "lblFrom"), m_txtFrom);
    form->addRow(named(new QLabel(QStringLiteral("To:"), this), "lblTo"), m_txtTo);
    form->addRow(named(new QLabel(QStringLiteral("Subject:"), this), "lblSubject"), m_txtSubject);
    form->addRow(named(new QLabel(QStringLiteral("Attach:"), this), "lblAttach"), attachRow);
    form->addRow(named(new QLabel(QStringLiteral("Message:"), this), "lblMessage"), m_mMessage);

    m_lblNoEmail = named(new QLabel(QStringLiteral("Email settings are missing"), this), "lblNoEmail");
    m_lblNoEmail->setStyleSheet(
        QStringLiteral("color: blue; font-weight: bold; text-decoration: underline;"));
    m_lblNoEmail->setCursor(Qt::PointingHandCursor);
    m_lblNoEmail->setTextFormat(Qt::PlainText);
    m_lblNoEmail->hide();
    m_lblNoEmail->installEventFilter(this);
    m_btnSend = named(new QPushButton(QStringLiteral("Send"), this), "btnSend");
    m_btnCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    m_btnCancel->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_lblNoEmail);
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnSend);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_btnSend, &QPushButton::clicked, this, &TfrmEmail::btnSendClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmEmail::btnCancelClick);
    connect(m_attachButton, &QToolButton::clicked, this, &TfrmEmail::beAttachmentClick);

    TranslateForm(this, m_ctx);
    m_txtTo->setText(aEmail);
    UpdateSendState(aEnabled);
}

TfrmEmail::~TfrmEmail() = default;

bool TfrmEmail::sending() const
{
    return m_job->busy();
}

void TfrmEmail::UpdateSendState(bool enabled)
{
    m_txtFrom->setText(ReadMailAccount(*m_ctx.Settings).fromText());
    // libcurl and its TLS library are linked in: when mail is configured, it can go.
    m_enabled = enabled;
    m_btnSend->setEnabled(enabled && !sending());
    m_lblNoEmail->setVisible(!enabled);
}

void TfrmEmail::lblNoEmailClick()
{
    if (m_hooks.openMailSettings)
        m_hooks.openMailSettings();
    UpdateSendState(IsMailConfigured(*m_ctx.Settings));
}

bool TfrmEmail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lblNoEmail && event->type() == QEvent::MouseButtonRelease) {
        lblNoEmailClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmEmail::beAttachmentClick()
{
    if (!m_hooks.chooseFile)
        return;
    const QString path = m_hooks.chooseFile();
    if (!path.isEmpty())
        m_beAttachment->setText(path);
}

void TfrmEmail::btnSendClick()
{
    if (!m_enabled || sending())
        return;
    const MailAccount account = ReadMailAccount(*m_ctx.Settings);
    const PreparedMail prepared = PrepareMail(account, m_txtTo->text(), m_txtSubject->text(),
                                              m_mMessage->toPlainText(), m_beAttachment->text());
    m_txtTo->setText(prepared.toText);
    if (!prepared.statusText.isEmpty()) {
        if (m_hooks.showStatus)
            m_hooks.showStatus(Translate(m_ctx, prepared.statusText));
        return;
    }
    m_job->start(ConfiguredServer(*m_ctx.Settings), prepared.mail);
    setBusy(true);
}

void TfrmEmail::btnCancelClick()
{
    m_job->cancel();
}

void TfrmEmail::setBusy(bool busy)
{
    for (QWidget *w : {static_cast<QWidget *>(m_txtTo), static_cast<QWidget *>(m_txtSubject),
                       static_cast<QWidget *>(m_attachButton), static_cast<QWidget *>(m_mMessage)})
        w->setEnabled(!busy);
    m_btnSend->setEnabled(!busy && m_enabled);
    m_btnCancel->setVisible(busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TfrmEmail::sendDone(const SendResult &result)
{
    setBusy(false);
    ReportSendResult(m_ctx, result, m_hooks.showStatus);
    Q_EMIT sendFinished(result);
}

} // namespace quorvo
