#include "ui/preview/fPreview.h"

#include "ui/preview/pdfpreview.h"
#include "ui/preview/picturepreview.h"
#include "ui/preview/previewpanel.h"
#include "ui/preview/textpreview.h"
#include "ui/preview/webpreview.h"

#include <QVBoxLayout>

namespace quorvo {

TfrmPreview::TfrmPreview(const QString &caption, int mode)
    : QWidget(nullptr, Qt::Tool), m_mode(mode)
{
    setObjectName(QStringLiteral("frmPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    resize(640, 480);
}

TfrmPreview *TfrmPreview::CreatePreview(const QString &caption, int mode, PreviewPanel &source)
{
    auto *window = new TfrmPreview(caption, mode);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    const PreviewState &shown = source.shown();
    switch (mode) {
    case 1: {
        auto *viewer = new PdfPreview(window);
        viewer->open(source.ocOfficeViewer()->fileName());
        window->m_control = viewer;
        break;
    }
    case 2: {
        auto *picture = new PicturePreview(window);
        picture->setPicture(source.imgClipboardItem()->picture());
        window->m_control = picture;
        break;
    }
    case 3: {
        // The same page under the same rules: a URL loads itself, stored HTML its document.
        auto *html = new WebPreview(window);
        html->showUrl(shown.htmlUrl, shown.htmlMediaFile);
        window->m_control = html;
        break;
    }
    default: {
        auto *editor = new TextPreview(window);
        editor->copyFrom(*source.mClipboardItemContent());
        window->m_control = editor;
        break;
    }
    }
    layout->addWidget(window->m_control);
    return window;
}

} // namespace quorvo
