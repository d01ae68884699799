#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

namespace quorvo {

// What a page view tells the page area; the page view is the program's side of the page
// helper (WebHelperView).
struct WebEngineEvents
{
    std::function<void(bool ok)> pageLoaded;
    std::function<void(const QUrl &url)> downloadRefused;
    // The page's process ended (crashed, was killed or could not start); the next page
    // starts another.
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

} // namespace quorvo
