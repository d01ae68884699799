#pragma once

#include <QMutex>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

class QWebEngineProfile;

namespace quorvo {

// Which addresses a page in the preview may load. A local page (stored HTML, an HTML file)
// loads itself and nothing else: no other local file, no remote address; only the program's
// own media page may load its one media file. A web page may load remote addresses but
// no local file.
class PreviewRequestGuard final : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void setPage(const QUrl &page, const QString &mediaFile);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
    // The rule itself, for a request of url made by the page firstParty.
    bool allows(const QUrl &firstParty, const QUrl &url) const;

private:
    mutable QMutex m_mutex;
    QUrl m_page;
    QUrl m_mediaFile;
};

// The HTML view `wbClipboardItem`, made safe for content from anyone's clipboard: no
// JavaScript, no plug-ins, no pop-up windows, no downloads (they are refused and reported),
// no context menu, and the request rules of PreviewRequestGuard. Its profile keeps nothing
// on disk. A link clicked in a page opens in the desktop's browser.
class HtmlPreview final : public QWebEngineView
{
    Q_OBJECT

public:
    explicit HtmlPreview(QWidget *parent = nullptr);
    ~HtmlPreview() override;

    // Shows a page; mediaFile is the one local file the program's own media page may load.
    void showUrl(const QUrl &url, const QString &mediaFile = {});
    // Stops any loading and shows an empty page.
    void clearPage();
    QUrl shownUrl() const { return m_shownUrl; }
    const PreviewRequestGuard &guard() const { return *m_guard; }

Q_SIGNALS:
    // A page turned into a download, which was refused.
    void downloadRefused(const QUrl &url);
    void pageLoaded(bool ok);

private:
    QWebEngineProfile *m_profile = nullptr;
    PreviewRequestGuard *m_guard = nullptr;
    QUrl m_shownUrl;
};

} // namespace quorvo
