#pragma once

#include <QWidget>

namespace quorvo {

class PreviewPanel;

// A detached preview: a resizable tool window of its own, independent of the main window,
// showing a copy of the preview at the time it was made; destroyed when closed.
class TfrmPreview final : public QWidget
{
    Q_OBJECT

public:
    // Mode 0 editor, 1 document viewer, 2 picture, 3 HTML view: only that control is made,
    // holding a copy of the main preview's.
    static TfrmPreview *CreatePreview(const QString &caption, int mode, PreviewPanel &source);

    int mode() const { return m_mode; }
    QWidget *control() const { return m_control; }

private:
    TfrmPreview(const QString &caption, int mode);
    int m_mode = 0;
    QWidget *m_control = nullptr;
};

} // namespace quorvo
