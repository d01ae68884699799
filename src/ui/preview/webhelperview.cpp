#include "ui/preview/webhelperview.h"

#include "ui/preview/webhelperchannel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QProcess>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace quorvo {

namespace {
Q_LOGGING_CATEGORY(lcHelper, "quorvo.web.helper")
}

WebHelperView::WebHelperView(const QString &helper, QWidget *parent, WebEngineEvents events)
    : m_helper(helper), m_events(std::move(events)), m_area(new QWidget(parent))
{
    m_area->setObjectName(QStringLiteral("webHelperArea"));
    auto *layout = new QVBoxLayout(m_area);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area->installEventFilter(this);
    m_startLimit.setSingleShot(true);
    m_startLimit.setInterval(WebHelperStartLimit);
    connect(&m_startLimit, &QTimer::timeout, this, [this] {
        letGo();
        ended(tr("the page helper did not answer"));
    });
}

WebHelperView::~WebHelperView()
{
    letGo();
    delete m_area;
}

void WebHelperView::start()
{
    m_received.clear();
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &WebHelperView::receive);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash comes with finished
        const QString why = m_process->errorString();
        letGo();
        ended(tr("the page helper could not be started: %1").arg(why));
    });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        letGo();
        ended(status == QProcess::CrashExit
                  ? tr("the page helper ended with signal %1").arg(code)
                  : tr("the page helper ended with exit code %1").arg(code));
    });
    qCInfo(lcHelper) << "starting" << m_helper;
    m_process->start(m_helper, {});
    m_startLimit.start();
}

void WebHelperView::send(const QByteArray &word, const QStringList &args)
{
    if (m_process)
        m_process->write(encodeHelperMessage(word, args));
}

void WebHelperView::showUrl(const QUrl &url, const QString &mediaFile)
{
    if (!m_process)
        start();
    send("show", {url.toString(), mediaFile});
}

void WebHelperView::clearPage()
{
    send("clear");
}

void WebHelperView::receive()
{
    m_received += m_process->readAllStandardOutput();
    for (const HelperMessage &message : takeHelperMessages(m_received)) {
        handle(message);
        if (!m_process)
            return; // the message ended the helper
    }
}

void WebHelperView::handle(const HelperMessage &message)
{
    if (message.word == "window") {
        m_startLimit.stop();
        embed(WId(message.arg(0).toULongLong()));
    } else if (message.word == "url") {
        m_url = QUrl(message.arg(0));
    } else if (message.word == "title") {
        m_title = message.arg(0);
    } else if (message.word == "loaded") {
        if (m_events.pageLoaded)
            m_events.pageLoaded(message.arg(0) == u"1");
    } else if (message.word == "refused") {
        if (m_events.downloadRefused)
            m_events.downloadRefused(QUrl(message.arg(0)));
    } else if (message.word == "ended") {
        if (m_events.processEnded)
            m_events.processEnded(message.arg(0));
    }
}

void WebHelperView::embed(WId window)
{
    QWindow *foreign = QWindow::fromWinId(window);
    if (!foreign) {
        letGo();
        ended(tr("the page helper's window could not be embedded"));
        return;
    }
    m_container = QWidget::createWindowContainer(foreign, m_area);
    m_container->setFocusPolicy(Qt::StrongFocus);
    m_area->layout()->addWidget(m_container);
    m_area->setFocusProxy(m_container);
    m_container->show();
    // The helper shows its window once it is ours, so that it never appears on its own.
    QTimer::singleShot(0, this, [this] {
        if (!m_process || !m_container)
            return;
        sendSize();
        send("attach");
    });
}

void WebHelperView::sendSize()
{
    if (m_container)
        send("resize", {QString::number(m_area->width()), QString::number(m_area->height())});
}

bool WebHelperView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        sendSize();
    return QObject::eventFilter(watched, event);
}

void WebHelperView::ended(const QString &reason)
{
    qCWarning(lcHelper) << "the page helper ended:" << reason;
    if (m_events.processEnded)
        m_events.processEnded(reason);
}

void WebHelperView::letGo()
{
    m_startLimit.stop();
    if (m_area)
        m_area->setFocusProxy(nullptr);
    // The embedded window goes first: it is the helper's, and may be gone already.
    delete m_container;
    QProcess *process = std::exchange(m_process, nullptr);
    if (!process)
        return;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // The process object lives on until the helper has ended and been reaped; the
    // application's end takes it with it otherwise.
    process->setParent(QCoreApplication::instance());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->write(encodeHelperMessage("quit"));
    // Said at once: the program may be on its way out, with no event loop left to say it.
    process->waitForBytesWritten(100);
    process->closeWriteChannel();
    QTimer::singleShot(WebHelperQuitWait, process, &QProcess::kill);
}

} // namespace quorvo
