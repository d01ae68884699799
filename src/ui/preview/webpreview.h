#pragma once

#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <memory>

class QLabel;

namespace quorvo {

class WebEngineView;

// How long a hidden page view keeps its web engine before it is let go.
inline constexpr std::chrono::milliseconds WebEngineIdleRelease{std::chrono::minutes(2)};

// The page view `wbClipboardItem`. The web engine runs in the page helper, a process of the
// program's own started the first time a page is shown (WebHelperView), so the program never
// maps a browser engine, Qt Quick or OpenGL. While hidden for WebEngineIdleRelease the helper
// is ended, and all the engine's memory with it; shown again, it loads the same page anew. An
// engine that cannot start, or a helper that ends, says why in place of the page, and the
// next page tries again.
class WebPreview final : public QWidget
{
    Q_OBJECT

public:
    explicit WebPreview(QWidget *parent = nullptr);
    ~WebPreview() override;

    void showUrl(const QUrl &url, const QString &mediaFile = {});
    // Stops any loading and shows an empty page.
    void clearPage();
    QUrl shownUrl() const { return m_shownUrl; }
    // The address the engine is at, empty while it is not running.
    QUrl url() const;
    QString title() const;
    bool engineRunning() const { return m_view != nullptr; }
    // Lets the engine's view go now, as the idle timer does.
    void releaseEngine();
    // Why the engine could not start, empty when it runs or has not been asked to.
    QString startError() const { return m_startError; }

    // Where the page helper is looked for: QUORVO_HELPER_DIR, beside the program, then
    // ../lib/quorvo.
    static QStringList helperFolders();

Q_SIGNALS:
    void pageLoaded(bool ok);
    // A page turned into a download, which was refused.
    void downloadRefused(const QUrl &url);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool startEngine();
    void showProblem(const QString &text);

    std::unique_ptr<WebEngineView> m_view;
    QLabel *m_problem = nullptr;
    QTimer m_idle;
    QUrl m_shownUrl;
    QString m_mediaFile;
    QString m_startError;
};

} // namespace quorvo
