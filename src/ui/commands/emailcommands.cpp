#include "ui/commands/emailcommands.h"

#include "repository/appstate.h"
#include "ui/commands/previewcommands.h"
#include "ui/email/fEmail.h"
#include "ui/mainwindow/fMain.h"
#include "ui/preview/previewarea.h"
#include "ui/preview/previewpanel.h"
#include "ui/settings/fSettings.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>

namespace quorvo {

EmailCommands::EmailCommands(AppState &state, TfrmMain &frm, PreviewCommands &preview)
    : QObject(&frm), m_state(state), m_frm(frm), m_preview(preview)
{
    connect(&preview.panel(), &PreviewPanel::emailComposerRequested, this,
            &EmailCommands::CreateEmail);
    connect(&preview.panel(), &PreviewPanel::emailComposerClosed, this,
            &EmailCommands::closeComposer);
}

void EmailCommands::CreateEmail(const QString &address, bool enabled)
{
    closeComposer();
    TfrmEmail::Hooks hooks;
    hooks.showStatus = [this](const QString &text) { m_frm.cxLabel1()->setText(text); };
    hooks.openMailSettings = [this] {
        TfrmSettings dialog(m_state, QCoreApplication::applicationFilePath(), nullptr, &m_frm);
        m_frm.SetUpSettingsDialog(dialog);
        dialog.showPage(TfrmSettings::EmailPage);
        dialog.exec();
    };
    hooks.chooseFile = [this] { return QFileDialog::getOpenFileName(&m_frm); };
    m_email = new TfrmEmail(m_state, address, enabled, std::move(hooks), m_frm.preview());
    m_frm.preview()->layout()->addWidget(m_email);
    m_preview.panel().hide();
    m_email->show();
}

void EmailCommands::closeComposer()
{
    if (m_email)
        m_email->close();
    m_preview.panel().show();
}

EmailCommands::~EmailCommands() = default;

TfrmEmail *EmailCommands::composer() const
{
    return m_email;
}

} // namespace quorvo
