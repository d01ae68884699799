#include "ui/preview/webengineinterface.h"
#include "ui/webengine/htmlpreview.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEnginePage>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace quorvo {

namespace {

class EngineView final : public WebEngineView
{
public:
    EngineView(QWidget *parent, WebEngineEvents events) : m_html(new HtmlPreview(parent))
    {
        QObject::connect(m_html, &HtmlPreview::pageLoaded, m_html, events.pageLoaded);
        QObject::connect(m_html, &HtmlPreview::downloadRefused, m_html, events.downloadRefused);
        QObject::connect(m_html->page(), &QWebEnginePage::renderProcessTerminated, m_html,
                         [ended = events.processEnded](
                             QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                             if (status != QWebEnginePage::NormalTerminationStatus)
                                 ended(QStringLiteral("exit code %1").arg(code));
                         });
    }
    ~EngineView() override { delete m_html; }
    EngineView(const EngineView &) = delete;
    EngineView &operator=(const EngineView &) = delete;

    QWidget *widget() override { return m_html; }
    void showUrl(const QUrl &url, const QString &mediaFile) override
    {
        m_html->showUrl(url, mediaFile);
    }
    void clearPage() override { m_html->clearPage(); }
    QUrl url() const override { return m_html->url(); }
    QString title() const override { return m_html->title(); }

private:
    HtmlPreview *m_html;
};

} // namespace

class QuorvoWebEngine final : public QObject, public WebEngineModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuorvoWebEngineModule_iid)
    Q_INTERFACES(quorvo::WebEngineModule)

public:
    QuorvoWebEngine()
    {
        // Pages are drawn without OpenGL: the program set up no shared OpenGL context at its
        // start (that alone would map the driver for good), and clipboard pages need none.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Qt WebEngine 6.4 reads the format of the shared context without asking whether there
        // is one; a context that is never created answers it and loads no driver.
        if (!qt_gl_global_share_context())
            qt_gl_set_global_share_context(new QOpenGLContext);
    }

    std::unique_ptr<WebEngineView> createView(QWidget *parent, WebEngineEvents events) override
    {
        return std::make_unique<EngineView>(parent, std::move(events));
    }
};

} // namespace quorvo

#include "webenginemodule.moc"
