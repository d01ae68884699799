#pragma once

#include "online/httpclient.h"

#include <QObject>

#include <atomic>
#include <functional>

class QProgressDialog;
class QTimer;

namespace quorvo {

struct CoreContext;
struct SettingsControls;
class BackgroundTask;

// The downloads of the "Translations" page: "Get List" fills `lbTranslations` from the
// vendor's site, "Download" (or a double click on the list) fetches the selected languages
// into the settings folder. The requests run off the window's thread behind a progress window
// with a Cancel button.
class TranslationDownloads final : public QObject
{
    Q_OBJECT

public:
    // refillLanguages rebuilds the language choice after a download.
    TranslationDownloads(CoreContext &ctx, SettingsControls &ui, QWidget *dialog,
                         std::function<void()> refillLanguages);
    ~TranslationDownloads() override;

    void btnGetListClick();
    void btnDownloadClick();
    void lbTranslationsDblClick();
    bool busy() const;
    // Time-outs and limits of the requests (tests shorten them).
    HttpOptions &httpOptions() { return m_http; }

Q_SIGNALS:
    // A list or download run has ended and the page shows its outcome.
    void done();

private:
    void begin(const QString &text, int steps);
    void end();
    void showProgress();

    CoreContext &m_ctx;
    SettingsControls &m_ui;
    QWidget *m_dialog;
    std::function<void()> m_refillLanguages;
    HttpOptions m_http;
    BackgroundTask *m_task;
    QProgressDialog *m_progress = nullptr;
    QTimer *m_progressTimer;
    // Written by the transfer's thread, shown by the window's.
    std::atomic<qint64> m_received = 0;
    std::atomic<qint64> m_total = -1;
    std::atomic_int m_step = 0;
};

} // namespace quorvo
