#pragma once

#include "ui/preview/webengineinterface.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <qwindowdefs.h>

class QProcess;

namespace quorvo {

struct HelperMessage;

// How long the page helper may take to name its window, and to end once asked to.
inline constexpr std::chrono::milliseconds WebHelperStartLimit{std::chrono::seconds(30)};
inline constexpr std::chrono::milliseconds WebHelperQuitWait{std::chrono::seconds(2)};

// The page view as the program sees it: the page helper (quorvo-webview) runs the web engine
// in a process of its own, whose window is embedded here. Ending the helper gives back all the
// engine's memory, which a web engine in the program's own process never would. A helper that
// cannot start, hangs or ends before it was asked to is reported as processEnded; the next
// page starts a new one. Needs the xcb platform, where foreign windows can be embedded.
class WebHelperView final : public QObject, public WebEngineView
{
    Q_OBJECT

public:
    WebHelperView(const QString &helper, QWidget *parent, WebEngineEvents events);
    ~WebHelperView() override;
    WebHelperView(const WebHelperView &) = delete;
    WebHelperView &operator=(const WebHelperView &) = delete;

    QWidget *widget() override { return m_area; }
    void showUrl(const QUrl &url, const QString &mediaFile) override;
    void clearPage() override;
    QUrl url() const override { return m_url; }
    QString title() const override { return m_title; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void send(const QByteArray &word, const QStringList &args = {});
    void receive();
    void handle(const HelperMessage &message);
    void embed(WId window);
    void sendSize();
    // The helper went without being asked to.
    void ended(const QString &reason);
    // Asks the helper to end, and ends it when it does not; the process is reaped either way.
    void letGo();

    QString m_helper;
    WebEngineEvents m_events;
    QPointer<QWidget> m_area;
    QPointer<QWidget> m_container;
    QProcess *m_process = nullptr;
    QByteArray m_received;
    QTimer m_startLimit;
    QUrl m_url;
    QString m_title;
};

} // namespace quorvo
