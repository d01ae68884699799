#pragma once

#include "core/librarytexts.h"
#include "ui/itemlist/numberformat.h"

#include <QMainWindow>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QScrollArea;
class QSplitter;
class QToolButton;

namespace quorvo {

struct AppState;
class ItemList;
class NavBar;
class PreviewArea;
class ProgramMenu;
class TfrmSettings;
class TrayIcon;

// What the main window asks of the program around it: the start-up, close and activation
// logic lives outside the window, which only reports the events.
class TfrmMainEvents
{
public:
    virtual ~TfrmMainEvents() = default;
    // May the window close now? A refusal keeps the program running unchanged.
    virtual bool FormCloseQuery() = 0;
    // The window is closing for good.
    virtual void FormClose() = 0;
    // What the window manager's close command does: end the program through the close
    // sequence, minimise the window, or hide it to the notification area.
    enum class CloseButton { Close, Minimize, HideToTray };
    virtual CloseButton CloseButtonAction() = 0;
    // The close button has just hidden the window to the notification area.
    virtual void FormHiddenToTray() {}
    // The window became the active window.
    virtual void FormActivate() = 0;
    // The window has just been minimised.
    virtual void FormMinimized() {}
    // The window has just come back from being minimised.
    virtual void FormRestored() {}
};

// The main window: a frame that owns and lays out the navigation column, the work area
// with the list panel and the preview, the status line, the "Active" switch and the tray
// icon. Commands are wired by their owners through the named actions and controls.
class TfrmMain final : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);

    void setEvents(TfrmMainEvents *events) { m_events = events; }

    // Horizontal layout (0): the list panel left of the preview, `size` pixels wide.
    // Vertical layout (1): the list panel above the preview, `size` pixels high.
    void SetMainSplitter(int layout, int size);
    // The "Active" switch 80 pixels left of the right edge and the status line, both 33
    // pixels from the top of the window; the menu button in the top right corner.
    void PlaceTitleControls();

    // Display pattern of the "Last Used" column (DateFormat, a blank, TimeFormat).
    void setLastUsedDisplayFormat(const QString &pattern) { m_lastUsedFormat = pattern; }
    QString lastUsedDisplayFormat() const { return m_lastUsedFormat; }
    // Display formats of the item-count summaries (footer and group rows).
    CountFormat footerSummaryFormat() const { return m_footerSummaryFormat; }
    CountFormat groupSummaryFormat() const { return m_groupSummaryFormat; }
    void setSummaryFormats(const CountFormat &footer, const CountFormat &group);
    // The fixed texts of the item views (grouping panel, filters, date editor).
    LibraryTexts &libraryTexts() { return m_libraryTexts; }

    QCheckBox *cbActive() const { return m_cbActive; }
    QLabel *cxLabel1() const { return m_cxLabel1; }
    QListWidget *lvSelected() const { return m_lvSelected; }
    NavBar *dxNavBar1() const { return m_dxNavBar1; }
    // The navigation column's scrolled part: "Last copied:" and the navigation bar.
    QScrollArea *scrNavigation() const { return m_scrNavigation; }
    // The search box, its group opened and scrolled into view, gets the focus with its
    // text selected, whatever the window's size.
    void ShowSearchBox();
    QWidget *Panel2() const { return m_Panel2; }
    QFrame *Panel1() const { return m_Panel1; }
    QSplitter *cxSplitter1() const { return m_cxSplitter1; }
    PreviewArea *preview() const { return m_preview; }
    TrayIcon *pnid() const { return m_pnid; }
    ProgramMenu *pmMain() const { return m_pmMain; }
    // Opens the program menu from the title area.
    QToolButton *btnProgramMenu() const { return m_btnProgramMenu; }
    // The item list in the list panel, over the item table of state; made once at start-up,
    // before the table is loaded.
    ItemList *CreateItemList(AppState &state);
    ItemList *itemList() const { return m_itemList; }
    // What the program adds to every settings dialog (the data maintenance, the version
    // check, what follows OK), so that a dialog opened from any panel works as the one of
    // the program menu; the panels that open one call SetUpSettingsDialog.
    void setSettingsDialogSetup(std::function<void(TfrmSettings &)> setup)
    {
        m_settingsDialogSetup = std::move(setup);
    }
    void SetUpSettingsDialog(TfrmSettings &dialog) const
    {
        if (m_settingsDialogSetup)
            m_settingsDialogSetup(dialog);
    }

    // Asked before the window closes, minimises from the tray or hides to it, while an edit
    // in the preview may be open; false keeps the window as it is.
    void setLeaveGuard(std::function<bool()> guard) { m_leaveGuard = std::move(guard); }
    bool mayLeaveEdit() const { return !m_leaveGuard || m_leaveGuard(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createTitleArea();
    QWidget *createLeftColumn();
    QWidget *createWorkArea();

    TfrmMainEvents *m_events = nullptr;
    bool m_closed = false;
    bool m_shownOnce = false;
    int m_splitterLayout = 0;
    int m_splitterSize = 450;
    QWidget *m_titleArea = nullptr;
    QCheckBox *m_cbActive = nullptr;
    QLabel *m_cxLabel1 = nullptr;
    QListWidget *m_lvSelected = nullptr;
    NavBar *m_dxNavBar1 = nullptr;
    QScrollArea *m_scrNavigation = nullptr;
    QWidget *m_Panel2 = nullptr;
    QFrame *m_Panel1 = nullptr;
    QSplitter *m_cxSplitter1 = nullptr;
    PreviewArea *m_preview = nullptr;
    TrayIcon *m_pnid = nullptr;
    ProgramMenu *m_pmMain = nullptr;
    QToolButton *m_btnProgramMenu = nullptr;
    ItemList *m_itemList = nullptr;
    std::function<void(TfrmSettings &)> m_settingsDialogSetup;
    std::function<bool()> m_leaveGuard;
    LibraryTexts m_libraryTexts;
    QString m_lastUsedFormat;
    CountFormat m_footerSummaryFormat;
    CountFormat m_groupSummaryFormat;
};

} // namespace quorvo
