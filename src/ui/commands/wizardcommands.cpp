#include "ui/commands/wizardcommands.h"

#include "repository/appstate.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/settings/fSettings.h"
#include "ui/wizard/fWizard.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>

namespace quorvo {

WizardCommands::WizardCommands(AppState &state, TfrmMain &frm, ItemList &list)
    : QObject(&frm), m_state(state), m_frm(frm), m_list(list)
{
    NavBar *nav = frm.dxNavBar1();
    if (QAction *wizard = nav->item(QStringLiteral("dxNavBar1Wizard"))) {
        wizard->setEnabled(true);
        wizard->setToolTip(QString());
        connect(wizard, &QAction::triggered, this, &WizardCommands::dxNavBar1WizardClick);
    }
    for (const char *view : {"dxNavBar1Default", "dxNavBar1Research", "dxNavBar1Logbook"}) {
        if (QAction *a = nav->item(QString::fromLatin1(view)))
            connect(a, &QAction::triggered, this, &WizardCommands::closeWizard);
    }
}

void WizardCommands::setLayoutEntriesEnabled(bool enabled)
{
    for (const char *name : {"dxNavBar1SaveLayout", "dxNavBar1DefaultLayout"}) {
        if (QAction *a = m_frm.dxNavBar1()->item(QString::fromLatin1(name)))
            a->setEnabled(enabled);
    }
}

void WizardCommands::dxNavBar1WizardClick()
{
    m_list.SetNavGroupEnabled(ItemList::NavGroup::Actions, false);
    if (m_frmWiz)
        return;
    TfrmWizard::Hooks hooks;
    hooks.search = [this](const QString &text) {
        m_frm.dxNavBar1()->beFilter()->setText(text);
        m_list.beFilterPropertiesButtonClick(0);
    };
    hooks.openSourcesSettings = [this]() -> std::optional<std::pair<bool, bool>> {
        TfrmSettings dialog(m_state, QCoreApplication::applicationFilePath(), nullptr, &m_frm);
        m_frm.SetUpSettingsDialog(dialog);
        dialog.showPage(TfrmSettings::SourcesPage);
        dialog.controls().dxNavBar1->hide();
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair{dialog.controls().cbClipboard->isChecked(),
                         dialog.controls().cbShell->isChecked()};
    };
    hooks.openMailSettings = [this] {
        TfrmSettings dialog(m_state, QCoreApplication::applicationFilePath(), nullptr, &m_frm);
        m_frm.SetUpSettingsDialog(dialog);
        dialog.showPage(TfrmSettings::EmailPage);
        dialog.exec();
    };
    hooks.showStatus = [this](const QString &text) { m_frm.cxLabel1()->setText(text); };
    QWidget *area = m_frm.Panel2();
    m_frmWiz = new TfrmWizard(m_state, m_state.cdsClipboardData.size(), std::move(hooks), area);
    connect(m_frmWiz, &TfrmWizard::closed, this, &WizardCommands::wizardGone);
    for (QSplitter *s : area->findChildren<QSplitter *>(Qt::FindDirectChildrenOnly))
        s->hide();
    area->layout()->addWidget(m_frmWiz);
    m_frmWiz->show();
    m_frmWiz->FormShow();
    setLayoutEntriesEnabled(false);
}

void WizardCommands::closeWizard()
{
    if (m_frmWiz)
        m_frmWiz->close();
}

void WizardCommands::wizardGone()
{
    for (QSplitter *s : m_frm.Panel2()->findChildren<QSplitter *>(Qt::FindDirectChildrenOnly))
        s->show();
    m_list.SetNavGroupEnabled(ItemList::NavGroup::Actions, true);
    setLayoutEntriesEnabled(true);
}

WizardCommands::~WizardCommands() = default;

TfrmWizard *WizardCommands::frmWiz() const
{
    return m_frmWiz;
}

} // namespace quorvo
