#pragma once

#include "output/copyback.h"

#include <QObject>

namespace quorvo {

struct AppState;
class ClipboardWriter;
class ForegroundProgram;
class ItemList;
class PreviewPanel;
class TfrmMain;

// Joins the preview to the main window: the panel in the preview area, the list's clicks
// and refreshes, the "Copy To Clipboard" and "Detach Preview" commands and the double-click
// rule ("DoubleClickOption" 0 copies the item).
class PreviewCommands final : public QObject
{
    Q_OBJECT

public:
    PreviewCommands(AppState &state, TfrmMain &frm, ItemList &list,
                    ClipboardWriter *writer = nullptr, ForegroundProgram *foreground = nullptr);

    PreviewPanel &panel() const { return *m_panel; }

    // fromAddImage: the "Add Image Item" command copies the picture it has just stored (the
    // current row), without the table view's focus test; the hot-key menu copies the item it
    // has made current in the same way.
    CopyBackResult dxNavBar1CopyClipboardClick(bool fromAddImage = false);
    void dxNavBar1DetachClick();
    // Applies ClippedTextSize after the settings changed.
    void ApplyTextSize();

private:
    void doubleClick();

    AppState &m_state;
    TfrmMain &m_frm;
    ItemList &m_list;
    PreviewPanel *m_panel = nullptr;
};

} // namespace quorvo
