#include "ui/settings/datamaintenance.h"

#include "capture/contentclassification.h"
#include "core/namelist.h"
#include "core/translation.h"
#include "repository/appstate.h"
#include "repository/datacheck.h"
#include "repository/dataimport.h"
#include "repository/storageconversion.h"
#include "ui/settings/maintenancerunner.h"
#include "ui/settings/settingspages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace quorvo {

namespace {

bool isLinkText(const QString &text)
{
    return IsUrl(text) || IsEmailAddress(text);
}

} // namespace

DataMaintenance::DataMaintenance(AppState &state, SettingsControls &ui, QWidget *dialog)
    : m_state(state), m_ui(ui), m_dialog(dialog)
{}

void DataMaintenance::tellSkipped(const QString &done, const QStringList &skipped)
{
    QString text = done;
    if (!skipped.isEmpty()) {
        text += QStringLiteral("\r\n\r\n") + Translate(m_state, QStringLiteral("Left out")) +
                QStringLiteral(":\r\n") + NameList(skipped);
    }
    m_state.prompter->messageBox(text, MessageButtons::Ok,
                                 skipped.isEmpty() ? MessageKind::Information
                                                   : MessageKind::Warning);
}

void DataMaintenance::btnCheckDataClick()
{
    m_ui.mLog->clear();
    m_ui.lblProblems->clear();
    DataCheck check(m_state);
    // Items stored while the disk is examined own their content from the start.
    ItemTable &table = m_state.cdsClipboardData;
    const auto noteCaption = [&](int row) { check.owned().add(table.at(row).Caption); };
    const QMetaObject::Connection inserted =
        QObject::connect(&table, &ItemTable::rowInserted, m_dialog, noteCaption);
    const QMetaObject::Connection changed =
        QObject::connect(&table, &ItemTable::rowChanged, m_dialog, noteCaption);
    MaintenanceProgress progress;
    const QString title = Translate(m_state, QStringLiteral("Check Data"));
    const QString cancel = Translate(m_state, QStringLiteral("Cancel"));
    RunWithProgress(m_dialog, title, cancel, progress, [&] { check.scan(progress); });
    if (!progress.cancelled()) {
        const bool confirmed = check.confirmUnowned(m_state);
        RunWithProgress(m_dialog, title, cancel, progress,
                        [&] { check.removeUnowned(progress, confirmed); });
    }
    QObject::disconnect(inserted);
    QObject::disconnect(changed);
    const CheckReport report = check.finish(m_state, progress);
    m_ui.mLog->setPlainText(report.log.join(u'\n'));
    m_ui.lblProblems->setText(report.problemsText);
}

void DataMaintenance::btnImportDataClick()
{
    const QString from = m_ui.txtImportFrom->text();
    const ImportCheck allowed = CheckImportFolder(m_state, from, m_ui.txtCurrentFolder->text());
    if (!allowed.go) {
        if (!allowed.refusal.isEmpty())
            m_state.prompter->messageBox(allowed.refusal, MessageButtons::Ok, MessageKind::Error);
        return;
    }
    if (m_state.prompter->messageBox(
            Translate(m_state, QStringLiteral("WARNING: Make sure that both data folders ARE NOT "
                                              "zipped, continue")) +
                u'?',
            MessageButtons::YesNo, MessageKind::Warning) != MessageAnswer::Yes)
        return;
    DataImport import(m_state, from, isLinkText);
    MaintenanceProgress progress;
    RunWithProgress(m_dialog, Translate(m_state, QStringLiteral("Import Data")),
                    Translate(m_state, QStringLiteral("Cancel")), progress,
                    [&] { import.copy(m_state, progress); });
    const ImportReport report = import.finish(m_state, progress);
    if (!report.loadError.isEmpty()) {
        m_state.prompter->messageBox(
            Translate(m_state, QStringLiteral("The items of that folder cannot be read")) +
                QStringLiteral(":\r\n") + report.loadError,
            MessageButtons::Ok, MessageKind::Error);
        return;
    }
    tellSkipped(Translate(m_state, QStringLiteral("Items imported")) + QStringLiteral(": ") +
                    QString::number(report.imported),
                report.skipped);
}

bool DataMaintenance::ConvertStorage(bool toZip, bool currentlyZipped)
{
    if (!ConfirmStorageConversion(m_state, currentlyZipped)) {
        m_ui.cbZip->setChecked(currentlyZipped);
        return false;
    }
    StorageConversion conversion(m_state, toZip);
    MaintenanceProgress progress;
    RunWithProgress(m_dialog, Translate(m_state, QStringLiteral("Converting the stored items")),
                    Translate(m_state, QStringLiteral("Cancel")), progress,
                    [&] { conversion.run(progress); });
    const ConvertReport &report = conversion.report();
    if (!report.skipped.isEmpty() || report.cancelled)
        tellSkipped(Translate(m_state, QStringLiteral("Items converted")) + QStringLiteral(": ") +
                        QString::number(report.converted),
                    report.skipped);
    return true;
}

} // namespace quorvo
