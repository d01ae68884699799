#include "ui/webengine/htmlpreview.h"

#include <QDesktopServices>
#include <QMutexLocker>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QtGlobal>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside Qt WebEngine frees some objects with a sized delete of a base class, which
// AddressSanitizer reports as a type mismatch before the first page is shown. The check
// stays on for everything else; options given in ASAN_OPTIONS still win. Every program that
// makes this view links this file, so each of them sees it at its start.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace quorvo {

namespace {

// Chromium refuses to start its sandbox as root; the browser process is started on the
// first page, so the flag is set just before that, wherever the view is made.
void allowRunningAsRoot()
{
    if (::geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
}

bool isLocal(const QUrl &url)
{
    return url.isLocalFile();
}

bool isInline(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == u"data" || scheme == u"blob" || scheme == u"about";
}

// Refuses new windows and sends clicked links to the desktop's browser.
class PreviewPage final : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    // The engine's messages name the page and its addresses, which are the user's: none of
    // them reaches the log.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override
    {}
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked && isMainFrame) {
            if (!isLocal(url))
                QDesktopServices::openUrl(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};

} // namespace

void PreviewRequestGuard::setPage(const QUrl &page, const QString &mediaFile)
{
    QMutexLocker lock(&m_mutex);
    m_page = page;
    m_mediaFile = mediaFile.isEmpty() ? QUrl() : QUrl::fromLocalFile(mediaFile);
}

bool PreviewRequestGuard::allows(const QUrl &firstParty, const QUrl &url) const
{
    QMutexLocker lock(&m_mutex);
    if (isInline(url))
        return true;
    if (url.matches(m_page, QUrl::RemoveFragment))
        return true;
    if (isLocal(firstParty) || isLocal(m_page))
        return !m_mediaFile.isEmpty() && url == m_mediaFile;
    return !isLocal(url);
}

void PreviewRequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!allows(info.firstPartyUrl(), info.requestUrl()))
        info.block(true);
}

HtmlPreview::HtmlPreview(QWidget *parent)
    : QWebEngineView((allowRunningAsRoot(), parent)), m_profile(new QWebEngineProfile(this)),
      m_guard(new PreviewRequestGuard(this))
{
    setObjectName(QStringLiteral("wbClipboardItem"));
    setContextMenuPolicy(Qt::NoContextMenu);
    m_profile->setUrlRequestInterceptor(m_guard);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    auto *page = new PreviewPage(m_profile, this);
    QWebEngineSettings *s = page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    setPage(page);

    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *download) {
                const QUrl url = download->url();
                download->cancel();
                Q_EMIT downloadRefused(url);
            });
    connect(this, &QWebEngineView::loadFinished, this, &HtmlPreview::pageLoaded);
}

HtmlPreview::~HtmlPreview()
{
    // The page must go before the profile it was made with.
    delete page();
}

void HtmlPreview::showUrl(const QUrl &url, const QString &mediaFile)
{
    m_shownUrl = url;
    m_guard->setPage(url, mediaFile);
    // Only the program's own media page reads a file beside it.
    page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls,
                                     !mediaFile.isEmpty());
    load(url);
}

void HtmlPreview::clearPage()
{
    stop();
    m_shownUrl = QUrl(QStringLiteral("about:blank"));
    m_guard->setPage(m_shownUrl, {});
    load(m_shownUrl);
}

} // namespace quorvo
