#include "ui/wizard/fWizard.h"

#include "buildconfig.h"
#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "online/mailaccount.h"
#include "online/mailsendjob.h"
#include "online/sendreport.h"
#include "ui/mainwindow/named.h"
#include "ui/mainwindow/translateform.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvo {

namespace {

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

TfrmWizard::TfrmWizard(CoreContext &ctx, int itemCount, Hooks hooks, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmWizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_job = new MailSendJob(this);
    connect(m_job, &MailSendJob::finished, this, &TfrmWizard::feedbackDone);

    auto *group = named(new QGroupBox(QStringLiteral("Welcome to Quorvo"), this), "cxGroupBox1");
    auto *box = new QVBoxLayout(group);
    QFont big = font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_cxLabel1 = named(new QLabel(QStringLiteral("Hi"), group), "cxLabel1");
    m_cxLabel1->setFont(big);
    m_txtYourName = named(new QLineEdit(group), "txtYourName");
    m_txtYourName->setFont(big);
    m_txtYourName->setFrame(false);
    m_txtYourName->setMaxLength(25);
    m_txtYourName->setAccessibleName(QStringLiteral("Your name"));
    m_txtYourName->setAccessibleDescription(
        QStringLiteral("Quorvo greets you by this name; Enter keeps it"));
    auto *greeting = new QHBoxLayout;
    greeting->addWidget(m_cxLabel1);
    greeting->addWidget(m_txtYourName, 1);
    box->addLayout(greeting);
    box->addWidget(named(new QLabel(QStringLiteral("Quorvo should keep:"), group), "cxLabel2"));
    m_cbClipboard = named(
        new QCheckBox(QStringLiteral("Items that I copy to the clipboard"), group), "cbClipboard");
    m_cbShell =
        named(new QCheckBox(QStringLiteral("Files that I work with (save, rename, create)"), group),
              "cbShell");
    m_btnMoreOptions =
        named(new QPushButton(QStringLiteral("More options"), group), "btnMoreOptions");
    box->addWidget(m_cbClipboard);
    box->addWidget(m_cbShell);
    box->addWidget(m_btnMoreOptions, 0, Qt::AlignLeft);
    box->addWidget(rule(group));
    auto *findLabel = named(new QLabel(QStringLiteral("Find me an item/file:"), group), "cxLabel3");
    box->addWidget(findLabel);
    m_txtSearchItem = named(new QLineEdit(group), "txtSearchItem");
    findLabel->setBuddy(m_txtSearchItem);
    m_txtSearchItem->setAccessibleDescription(
        QStringLiteral("Enter searches the item list for this text and closes the wizard"));
    box->addWidget(m_txtSearchItem);
    m_cxLabel4 = named(new QLabel(QStringLiteral("Items in the repository:"), group), "cxLabel4");
    box->addWidget(m_cxLabel4);
    box->addWidget(rule(group));
    auto *feedbackLabel =
        named(new QLabel(QStringLiteral("Send us a feedback:"), group), "cxLabel5");
    box->addWidget(feedbackLabel);
    m_mFeedback = named(new QPlainTextEdit(group), "mFeedback");
    feedbackLabel->setBuddy(m_mFeedback);
    // Tab moves on to the next control, as in every other field of the wizard.
    m_mFeedback->setTabChangesFocus(true);
    box->addWidget(m_mFeedback, 1);
    m_btnSend = named(new QPushButton(QStringLiteral("Send"), group), "btnSend");
    m_btnSend->setEnabled(false);
    m_btnSend->setAccessibleDescription(
        QStringLiteral("Sends the feedback by mail from your mail account"));
    box->addWidget(m_btnSend, 0, Qt::AlignRight);
    box->addWidget(rule(group));
    m_cbShowAtStart =
        named(new QCheckBox(QStringLiteral("Show this at start"), group), "cbShowAtStart");
    m_btnDone = named(new QPushButton(QStringLiteral("Done"), group), "btnDone");
    m_btnDone->setAccessibleDescription(QStringLiteral("Closes the wizard"));
    auto *ending = new QHBoxLayout;
    ending->addWidget(m_cbShowAtStart);
    ending->addStretch(1);
    ending->addWidget(m_btnDone);
    box->addLayout(ending);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);

    TranslateForm(this, m_ctx);
    const SettingsStore &settings = *m_ctx.Settings;
    const QString userName = readSetting(settings, keys::UserName);
    m_txtYourName->setVisible(userName.isEmpty());
    m_cbClipboard->setChecked(readSetting(settings, keys::ClipboardAsSource));
    m_cbShell->setChecked(readSetting(settings, keys::ShellAsSource));
    m_cbShowAtStart->setChecked(readSetting(settings, keys::StartWizard));
    m_cxLabel4->setText(m_cxLabel4->text() + u' ' + QString::number(itemCount));
    if (!userName.isEmpty())
        m_cxLabel1->setText(m_cxLabel1->text() + u' ' + userName);

    for (QObject *o :
         {static_cast<QObject *>(m_txtYourName), static_cast<QObject *>(m_txtSearchItem),
          static_cast<QObject *>(m_mFeedback)})
        o->installEventFilter(this);
    connect(m_cbClipboard, &QCheckBox::clicked, this, &TfrmWizard::cbClipboardClick);
    connect(m_cbShell, &QCheckBox::clicked, this, &TfrmWizard::cbShellClick);
    connect(m_btnMoreOptions, &QPushButton::clicked, this, &TfrmWizard::btnMoreOptionsClick);
    connect(m_btnSend, &QPushButton::clicked, this, &TfrmWizard::btnSendClick);
    connect(m_cbShowAtStart, &QCheckBox::clicked, this, &TfrmWizard::cbShowAtStartClick);
    connect(m_btnDone, &QPushButton::clicked, this, &QWidget::close);
}

TfrmWizard::~TfrmWizard() = default;

bool TfrmWizard::eventFilter(QObject *watched, QEvent *event)
{
    const bool enter = event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    if (watched == m_txtYourName && (enter || event->type() == QEvent::FocusOut))
        txtYourNameEnter();
    else if (watched == m_txtSearchItem && enter)
        txtSearchItemEnter();
    else if (watched == m_mFeedback && event->type() == QEvent::KeyRelease)
        mFeedbackKeyUp();
    return QWidget::eventFilter(watched, event);
}

void TfrmWizard::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

void TfrmWizard::FormShow()
{
    if (m_txtYourName->isVisible())
        m_txtYourName->setFocus();
    else
        m_txtSearchItem->setFocus();
}

void TfrmWizard::txtYourNameEnter()
{
    if (!m_txtYourName->isVisible() || m_txtYourName->text().trimmed().isEmpty())
        return;
    const QString name = m_txtYourName->text();
    writeSetting(*m_ctx.Settings, keys::UserName, name);
    SaveSettings(m_ctx);
    m_txtYourName->clear();
    m_txtYourName->hide();
    m_cxLabel1->setText(m_cxLabel1->text() + u' ' + name);
    m_txtSearchItem->setFocus();
}

void TfrmWizard::cbClipboardClick()
{
    writeSetting(*m_ctx.Settings, keys::ClipboardAsSource, m_cbClipboard->isChecked());
    SaveSettings(m_ctx);
}

void TfrmWizard::cbShellClick()
{
    writeSetting(*m_ctx.Settings, keys::ShellAsSource, m_cbShell->isChecked());
    SaveSettings(m_ctx);
}

void TfrmWizard::cbShowAtStartClick()
{
    writeSetting(*m_ctx.Settings, keys::StartWizard, m_cbShowAtStart->isChecked());
    SaveSettings(m_ctx);
}

void TfrmWizard::txtSearchItemEnter()
{
    const QString text = m_txtSearchItem->text();
    if (text.trimmed().isEmpty())
        return;
    if (m_hooks.search)
        m_hooks.search(text);
    close();
}

void TfrmWizard::btnMoreOptionsClick()
{
    if (!m_hooks.openSourcesSettings)
        return;
    const auto boxes = m_hooks.openSourcesSettings();
    if (!boxes)
        return;
    if (m_cbClipboard->isChecked() != boxes->first) {
        m_cbClipboard->setChecked(boxes->first);
        cbClipboardClick();
    }
    if (m_cbShell->isChecked() != boxes->second) {
        m_cbShell->setChecked(boxes->second);
        cbShellClick();
    }
}

void TfrmWizard::mFeedbackKeyUp()
{
    m_btnSend->setEnabled(!m_mFeedback->toPlainText().isEmpty() && !m_job->busy());
}

void TfrmWizard::btnSendClick()
{
    m_btnSend->setEnabled(false);
    if (!IsMailConfigured(*m_ctx.Settings) && m_hooks.openMailSettings) {
        // A settings dialog that opens by itself looks like a mistake unless it is told why.
        if (m_ctx.prompter)
            m_ctx.prompter->messageBox(
                QStringLiteral("Set up your mail account first: the feedback is sent from it. "
                               "The mail settings open now."),
                MessageButtons::Ok, MessageKind::Information);
        m_hooks.openMailSettings();
    }
    if (!IsMailConfigured(*m_ctx.Settings))
        return;
    const MailAccount account = ReadMailAccount(*m_ctx.Settings);
    MailMessage mail;
    mail.fromName = account.name;
    mail.fromAddress = account.email.trimmed();
    mail.to = {QStringLiteral(QUORVO_SUPPORT_ADDRESS)};
    mail.subject = QStringLiteral("Feedback from Quorvo");
    mail.text = m_mFeedback->toPlainText();
    m_mFeedback->setReadOnly(true);
    m_job->start(ConfiguredServer(*m_ctx.Settings), mail);
}

void TfrmWizard::feedbackDone(const SendResult &result)
{
    using S = SendResult::Status;
    m_mFeedback->setReadOnly(false);
    // A completed attempt (sent, or refused by the server) uses the text up.
    if (result.status == S::Sent || result.status == S::Refused)
        m_mFeedback->clear();
    ReportSendResult(m_ctx, result, m_hooks.showStatus);
    mFeedbackKeyUp();
    Q_EMIT feedbackFinished(result);
}

} // namespace quorvo
