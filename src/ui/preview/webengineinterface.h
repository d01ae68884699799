#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;

namespace quorvo {

// What the program asks of the web engine module. Only inline code and Qt types cross the
// module boundary, so the module needs nothing of the program to load.
struct WebEngineEvents
{
    std::function<void(bool ok)> pageLoaded;
    std::function<void(const QUrl &url)> downloadRefused;
    // The page's own process ended (crashed or was killed); the next page starts another.
    std::function<void(const QString &reason)> processEnded;
};

class WebEngineView
{
public:
    virtual ~WebEngineView() = default;
    // The view's widget, owned by the parent given at creation.
    virtual QWidget *widget() = 0;
    virtual void showUrl(const QUrl &url, const QString &mediaFile) = 0;
    virtual void clearPage() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
};

class WebEngineModule
{
public:
    virtual ~WebEngineModule() = default;
    virtual std::unique_ptr<WebEngineView> createView(QWidget *parent, WebEngineEvents events) = 0;
};

} // namespace quorvo

#define QuorvoWebEngineModule_iid "org.quorvo.WebEngineModule/1"
Q_DECLARE_INTERFACE(quorvo::WebEngineModule, QuorvoWebEngineModule_iid)
