// quorvo-webview: the page helper. It holds the web engine in a process of its own, so that
// letting the engine go gives all its memory back: the program starts it for a page, embeds
// its window and ends it when the page view has been idle (src/ui/preview/webhelperview.h).
#include "ui/preview/webhelperchannel.h"
#include "ui/webengine/htmlpreview.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace quorvo {

namespace {

class PageHost final : public QObject
{
public:
    explicit PageHost(int channel)
        : m_channel(channel), m_commands(STDIN_FILENO, QSocketNotifier::Read)
    {
        m_window.setWindowFlag(Qt::FramelessWindowHint);
        m_window.setWindowTitle(QStringLiteral("quorvo-webview"));
        auto *layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The window first, the engine after: the program can embed it while the engine
        // starts, which takes seconds.
        send("window", {QString::number(m_window.winId())});
        m_view = new HtmlPreview(&m_window);
        layout->addWidget(m_view);
        connect(m_view, &QWebEngineView::urlChanged, this, &PageHost::reportPlace);
        connect(m_view, &QWebEngineView::titleChanged, this, &PageHost::reportPlace);
        connect(m_view, &HtmlPreview::pageLoaded, this, [this](bool ok) {
            reportPlace();
            send("loaded", {QString::number(ok ? 1 : 0)});
        });
        connect(m_view, &HtmlPreview::downloadRefused, this,
                [this](const QUrl &url) { send("refused", {url.toString()}); });
        connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                    if (status != QWebEnginePage::NormalTerminationStatus)
                        send("ended", {QStringLiteral("exit code %1").arg(code)});
                });
        connect(&m_commands, &QSocketNotifier::activated, this, &PageHost::readCommands);
    }

private:
    void readCommands()
    {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            return;
        if (got <= 0) {
            // The program is gone or let us go.
            m_commands.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        m_received.append(chunk, got);
        for (const HelperMessage &command : takeHelperMessages(m_received))
            run(command);
    }

    void run(const HelperMessage &command)
    {
        if (command.word == "show")
            m_view->showUrl(QUrl(command.arg(0)), command.arg(1));
        else if (command.word == "clear")
            m_view->clearPage();
        else if (command.word == "attach")
            m_window.show();
        else if (command.word == "resize")
            m_window.resize(command.arg(0).toInt(), command.arg(1).toInt());
        else if (command.word == "quit")
            QCoreApplication::quit();
    }

    void reportPlace()
    {
        send("url", {m_view->url().toString()});
        send("title", {m_view->title()});
    }

    void send(const QByteArray &word, const QStringList &args)
    {
        const QByteArray line = encodeHelperMessage(word, args);
        // A program that went away ends the helper: by SIGPIPE here, or on the command side.
        for (qsizetype done = 0; done < line.size();) {
            const ssize_t n =
                ::write(m_channel, line.constData() + done, size_t(line.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += n;
        }
    }

    int m_channel;
    QWidget m_window;
    HtmlPreview *m_view = nullptr;
    QSocketNotifier m_commands;
    QByteArray m_received;
};

} // namespace

} // namespace quorvo

int main(int argc, char **argv)
{
    // The channel to the program is our standard output, moved to a descriptor of its own:
    // whatever the engine's processes print goes to standard error instead of into it, and
    // neither end of the channel is inherited by them.
    const int channel = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    ::fcntl(STDIN_FILENO, F_SETFD, FD_CLOEXEC);
    if (channel < 0)
        return 2;

    QApplication app(argc, argv);
    // Pages are drawn without OpenGL, as clipboard pages need none; Qt WebEngine 6.4 reads the
    // format of the shared context without asking whether there is one, and a context that is
    // never created answers it and loads no driver.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!qt_gl_global_share_context())
        qt_gl_set_global_share_context(new QOpenGLContext(&app));
    quorvo::PageHost host(channel);
    return app.exec();
}
