#include "ui/preview/webpreview.h"

#include "ui/preview/webhelperview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvo {

namespace {
Q_LOGGING_CATEGORY(lcWeb, "quorvo.web")

const QString HelperFile = QStringLiteral("quorvo-webview");

// The page helper's path, or why there is none.
QString findHelper(QString *error)
{
    // Its window is embedded in ours, which the X11 platform can do and the others cannot.
    if (QGuiApplication::platformName() != u"xcb") {
        *error = QStringLiteral("pages are shown only on an X11 display, this one is %1")
                     .arg(QGuiApplication::platformName());
        return {};
    }
    for (const QString &folder : WebPreview::helperFolders()) {
        const QFileInfo helper(QDir(folder).filePath(HelperFile));
        if (helper.isFile())
            return helper.absoluteFilePath();
    }
    *error = QStringLiteral("%1 was not found in %2")
                 .arg(HelperFile, WebPreview::helperFolders().join(QStringLiteral(", ")));
    return {};
}

} // namespace

WebPreview::WebPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wbClipboardItem"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_idle.setSingleShot(true);
    m_idle.setInterval(WebEngineIdleRelease);
    connect(&m_idle, &QTimer::timeout, this, &WebPreview::releaseEngine);
}

WebPreview::~WebPreview() = default;

QStringList WebPreview::helperFolders()
{
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("QUORVO_HELPER_DIR");
    if (!fromEnvironment.isEmpty())
        folders << fromEnvironment;
    // Never a folder of the machine the program was built on: where the program is
    // installed, that path may be anyone's to create. A build run in place names its helper
    // folder through QUORVO_HELPER_DIR.
    const QString program = QCoreApplication::applicationDirPath();
    folders << program << program + QStringLiteral("/../lib/quorvo");
    return folders;
}

bool WebPreview::startEngine()
{
    if (m_view)
        return true;
    QString error;
    const QString helper = findHelper(&error);
    if (!helper.isEmpty()) {
        WebEngineEvents events;
        events.pageLoaded = [this](bool ok) { Q_EMIT pageLoaded(ok); };
        events.downloadRefused = [this](const QUrl &url) { Q_EMIT downloadRefused(url); };
        events.processEnded = [this](const QString &reason) {
            showProblem(tr("The page's process ended (%1). Show the item again to retry.")
                            .arg(reason));
            Q_EMIT pageLoaded(false);
        };
        m_view = std::make_unique<WebHelperView>(helper, this, std::move(events));
    }
    if (!m_view) {
        m_startError = error;
        qCWarning(lcWeb) << "the web engine could not start:" << m_startError;
        showProblem(tr("Pages cannot be shown: the web engine could not start (%1).")
                        .arg(m_startError));
        return false;
    }
    m_startError.clear();
    if (m_problem)
        m_problem->hide();
    layout()->addWidget(m_view->widget());
    setFocusProxy(m_view->widget());
    return true;
}

void WebPreview::showProblem(const QString &text)
{
    if (!m_problem) {
        m_problem = new QLabel(this);
        m_problem->setWordWrap(true);
        m_problem->setAlignment(Qt::AlignCenter);
        m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout()->addWidget(m_problem);
    }
    m_problem->setText(text);
    m_problem->show();
    if (m_view)
        m_view->widget()->hide();
}

void WebPreview::showUrl(const QUrl &url, const QString &mediaFile)
{
    m_shownUrl = url;
    m_mediaFile = mediaFile;
    // Before the window is first shown the engine would only hold it back: it starts once
    // the window is up.
    if (!m_view && !window()->isVisible())
        return;
    if (!startEngine()) {
        Q_EMIT pageLoaded(false);
        return;
    }
    if (m_problem)
        m_problem->hide();
    m_view->widget()->show();
    m_view->showUrl(url, mediaFile);
    if (!isVisible())
        m_idle.start();
}

void WebPreview::clearPage()
{
    m_shownUrl = QUrl(QStringLiteral("about:blank"));
    m_mediaFile.clear();
    if (m_view)
        m_view->clearPage();
}

QUrl WebPreview::url() const
{
    return m_view ? m_view->url() : QUrl();
}

QString WebPreview::title() const
{
    return m_view ? m_view->title() : QString();
}

void WebPreview::releaseEngine()
{
    if (!m_view)
        return;
    qCInfo(lcWeb) << "letting the idle web engine view go";
    setFocusProxy(nullptr);
    m_view.reset();
}

void WebPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_idle.stop();
    // Shown for the first time, or again after the engine went: the page, after the window's
    // first paint.
    QTimer::singleShot(0, this, [this] {
        if (!m_view && isVisible() && !m_shownUrl.isEmpty() &&
            m_shownUrl != QUrl(QStringLiteral("about:blank")))
            showUrl(m_shownUrl, m_mediaFile);
    });
}

void WebPreview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_view)
        m_idle.start();
}

} // namespace quorvo
