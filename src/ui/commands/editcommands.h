#pragma once

#include "ui/preview/editsession.h"

#include <QObject>
#include <cstdint>
#include <memory>

namespace quorvo {

struct AppState;
class ClipboardWriter;
class DesktopOpener;
class ItemList;
class PreviewPanel;
class TfrmMain;

// Opening, editing, writing and saving items from the main window: "Open/Edit", "Add Text
// Item", "Save changes", "Save Item As..." and the double click when "DoubleClickOption" is
// 1. They work on the focused item. The edit modes of the preview editor live here.
class EditCommands final : public QObject
{
    Q_OBJECT

public:
    enum class EditMode { None, NewText, EditingItem };

    // writer and opener: the desktop's clipboard and "open" action when not given.
    EditCommands(AppState &state, TfrmMain &frm, ItemList &list, PreviewPanel &panel,
                 ClipboardWriter *writer = nullptr, DesktopOpener *opener = nullptr);
    ~EditCommands() override;

    EditMode editMode() const { return m_mode; }

    // Opens the focused item outside the program, or starts editing a text or rich-text item.
    void OpenContent();
    void dxNavBar1OpenEditClick();
    void dxNavBar1AddTextClick();
    // Puts text (trimmed) on the clipboard, where the watcher stores it as a new item or
    // marks the item holding it as used. False, with the reason, when nothing was put there.
    bool addText(const QString &text, QString *error = nullptr);
    void btnSaveChangesClick();
    // Writes the editor's text back to the focused text or rich-text item.
    void SaveEdit();
    void dxNavBar1SaveItemClick();
    // The user leaves the edit (another item, closing, hiding, a pick from the hot-key menu
    // or the sidebar): saved, dropped or kept as the edit session decides. False when the
    // user chose to stay with the edit.
    bool mayLeave();
    // Escape in the editor: the change is dropped when the user agrees.
    void discardEdit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openOutside(int row);
    void startEditing(int row);
    void storeNewText();
    void setMode(EditMode mode);
    void doubleClick();
    bool focusedDataRow(int &row) const;
    // The row of the item being edited: the focus may already stand on another one.
    bool editedDataRow(int &row) const;
    void dropEdit();

    AppState &m_state;
    TfrmMain &m_frm;
    ItemList &m_list;
    PreviewPanel &m_panel;
    std::unique_ptr<ClipboardWriter> m_ownWriter;
    std::unique_ptr<DesktopOpener> m_ownOpener;
    ClipboardWriter *m_writer = nullptr;
    DesktopOpener *m_opener = nullptr;
    EditMode m_mode = EditMode::None;
    std::int32_t m_editedId = 0;
    EditSession m_session;
};

} // namespace quorvo
