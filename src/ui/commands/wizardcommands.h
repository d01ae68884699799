#pragma once

#include <QObject>
#include <QPointer>

namespace quorvo {

struct AppState;
class ItemList;
class TfrmMain;
class TfrmWizard;

// The welcome wizard over the item area: "Wizard" in the "Views" group, and at start-up while
// StartWizard is set. The main window keeps at most one (`frmWiz`).
class WizardCommands final : public QObject
{
    Q_OBJECT

public:
    WizardCommands(AppState &state, TfrmMain &frm, ItemList &list);

    void dxNavBar1WizardClick();
    // Closes the wizard when a view is chosen.
    void closeWizard();
    ~WizardCommands() override;

    TfrmWizard *frmWiz() const;

private:
    void wizardGone();
    void setLayoutEntriesEnabled(bool enabled);

    AppState &m_state;
    TfrmMain &m_frm;
    ItemList &m_list;
    QPointer<TfrmWizard> m_frmWiz;
};

} // namespace quorvo
