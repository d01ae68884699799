#include "ui/preview/webpreview.h"

#include "ui/preview/webengineinterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QTimer>
#include <QVBoxLayout>

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside Qt WebEngine frees some objects with a sized delete of a base class, which
// AddressSanitizer reports as a type mismatch before the first page is shown. The check
// stays on for everything else; options given in ASAN_OPTIONS still win. It has to be in
// the program itself, not in the module, to be seen at start.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace quorvo {

namespace {
Q_LOGGING_CATEGORY(lcWeb, "quorvo.web")

const QString ModuleFile = QStringLiteral("libquorvo_webengine.so");

// The module stays loaded once it is: Qt WebEngine cannot be started twice in a process.
WebEngineModule *loadModule(QString *error)
{
    static QPluginLoader *loaded = nullptr;
    if (loaded)
        return qobject_cast<WebEngineModule *>(loaded->instance());
    QString path;
    for (const QString &folder : WebPreview::moduleFolders()) {
        if (QFileInfo::exists(QDir(folder).filePath(ModuleFile))) {
            path = QDir(folder).filePath(ModuleFile);
            break;
        }
    }
    if (path.isEmpty()) {
        *error = QStringLiteral("%1 was not found in %2")
                     .arg(ModuleFile, WebPreview::moduleFolders().join(QStringLiteral(", ")));
        return nullptr;
    }
    auto loader = std::make_unique<QPluginLoader>(path);
    auto *module = qobject_cast<WebEngineModule *>(loader->instance());
    if (!module) {
        *error = loader->errorString();
        return nullptr;
    }
    qCInfo(lcWeb) << "web engine module loaded from" << path;
    loaded = loader.release();
    return module;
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

QStringList WebPreview::moduleFolders()
{
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("QUORVO_PLUGIN_DIR");
    if (!fromEnvironment.isEmpty())
        folders << fromEnvironment;
    const QString program = QCoreApplication::applicationDirPath();
    folders << program << program + QStringLiteral("/../lib/quorvo")
            << QStringLiteral(QUORVO_BUILD_PLUGIN_DIR);
    return folders;
}

bool WebPreview::startEngine()
{
    if (m_view)
        return true;
    QString error;
    WebEngineModule *module = loadModule(&error);
    if (module) {
        WebEngineEvents events;
        events.pageLoaded = [this](bool ok) { Q_EMIT pageLoaded(ok); };
        events.downloadRefused = [this](const QUrl &url) { Q_EMIT downloadRefused(url); };
        events.processEnded = [this](const QString &reason) {
            showProblem(tr("The page's process ended (%1). Show the item again to retry.")
                            .arg(reason));
            Q_EMIT pageLoaded(false);
        };
        m_view = module->createView(this, std::move(events));
    }
    if (!m_view) {
        m_startError = error.isEmpty() ? QStringLiteral("the web engine made no view") : error;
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
