#include "ui/settings/translationdownloads.h"

#include "core/corecontext.h"
#include "core/translation.h"
#include "online/backgroundtask.h"
#include "online/translationdownload.h"
#include "ui/settings/settingspages.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace quorvo {

TranslationDownloads::TranslationDownloads(CoreContext &ctx, SettingsControls &ui, QWidget *dialog,
                                           std::function<void()> refillLanguages)
    : QObject(dialog), m_ctx(ctx), m_ui(ui), m_dialog(dialog),
      m_refillLanguages(std::move(refillLanguages)), m_task(new BackgroundTask(this)),
      m_progressTimer(new QTimer(this))
{
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &TranslationDownloads::showProgress);
    m_http.progress = [this](qint64 received, qint64 total) {
        m_received = received;
        m_total = total;
    };
    // Until a list was asked for there is nothing to download.
    m_ui.btnDownload->setEnabled(false);
    connect(m_ui.btnGetList, &QPushButton::clicked, this, &TranslationDownloads::btnGetListClick);
    connect(m_ui.btnDownload, &QPushButton::clicked, this, &TranslationDownloads::btnDownloadClick);
    connect(m_ui.lbTranslations, &QListWidget::itemDoubleClicked, this,
            &TranslationDownloads::lbTranslationsDblClick);
}

TranslationDownloads::~TranslationDownloads()
{
    // The transfer reports into this object's members: it ends first.
    delete m_task;
}

bool TranslationDownloads::busy() const
{
    return m_task->busy();
}

void TranslationDownloads::begin(const QString &text, int steps)
{
    m_received = 0;
    m_total = -1;
    m_step = 0;
    m_ui.btnGetList->setEnabled(false);
    m_ui.btnDownload->setEnabled(false);
    m_progress =
        new QProgressDialog(Translate(m_ctx, text), Translate(m_ctx, QStringLiteral("Cancel")), 0,
                            steps * 100, m_dialog);
    m_progress->setObjectName(QStringLiteral("pdDownload"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(300);
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    connect(m_progress, &QProgressDialog::canceled, m_task, &BackgroundTask::cancel);
    m_progressTimer->start();
}

void TranslationDownloads::showProgress()
{
    if (!m_progress)
        return;
    const qint64 total = m_total;
    const int part = total > 0 ? int(std::min<qint64>(100, m_received * 100 / total)) : 0;
    m_progress->setValue(m_step * 100 + part);
}

void TranslationDownloads::end()
{
    m_progressTimer->stop();
    delete m_progress;
    m_progress = nullptr;
    m_ui.btnGetList->setEnabled(true);
    // Also after a list that did not come: the entries from before can still be fetched.
    m_ui.btnDownload->setEnabled(true);
    Q_EMIT done();
}

void TranslationDownloads::btnGetListClick()
{
    if (m_task->busy())
        return;
    begin(QStringLiteral("Getting the list of translations"), 1);
    auto result = std::make_shared<HttpResult>();
    HttpOptions options = m_http;
    options.maxBodyBytes = MaxTranslationListBytes;
    const QString address = TranslationListAddress(TranslationSite());
    m_task->start(
        [result, options, address](const std::atomic_bool &cancel) mutable {
            options.cancel = &cancel;
            *result = HttpGet(address, options);
        },
        [this, result] {
            end();
            if (!result->ok()) {
                m_ctx.prompter->messageBox(Translate(m_ctx, result->failureText()),
                                           MessageButtons::Ok, MessageKind::Warning);
                return;
            }
            const TranslationList list = ReadTranslationList(result->body);
            m_ui.lbTranslations->clear();
            m_ui.lbTranslations->addItems(list.languages);
        });
}

void TranslationDownloads::lbTranslationsDblClick()
{
    if (m_ui.btnDownload->isEnabled())
        btnDownloadClick();
}

void TranslationDownloads::btnDownloadClick()
{
    QStringList languages;
    for (int i = 0; i < m_ui.lbTranslations->count(); ++i) {
        if (m_ui.lbTranslations->item(i)->isSelected())
            languages << m_ui.lbTranslations->item(i)->text();
    }
    if (languages.isEmpty() || m_task->busy())
        return;
    m_ui.lblDownloaded->hide();
    begin(QStringLiteral("Downloading translations"), int(languages.size()));
    auto result = std::make_shared<TranslationDownload>();
    HttpOptions options = m_http;
    const QString site = TranslationSite();
    const QString folder = m_ctx.folders.SettingsFolder;
    m_task->start(
        [this, result, options, site, folder, languages](const std::atomic_bool &cancel) mutable {
            options.cancel = &cancel;
            *result = DownloadTranslations(site, languages, folder, options,
                                           [this](int index) { m_step = index; });
        },
        [this, result] {
            end();
            m_ui.lblDownloaded->setText(
                result->error.isEmpty() && result->refused.isEmpty()
                    ? Translate(m_ctx, QStringLiteral("Selected languages were downloaded"))
                    : QStringList{result->error,
                                  result->refused.isEmpty()
                                      ? QString()
                                      : QStringLiteral("Not a language name: %1")
                                            .arg(result->refused.join(QStringLiteral(", ")))}
                          .join(u'\n')
                          .trimmed());
            m_ui.lblDownloaded->show();
            m_refillLanguages();
        });
}

} // namespace quorvo
