#pragma once

#include <QStringList>

class QWidget;

namespace quorvo {

struct AppState;
struct SettingsControls;

// The data maintenance behind the settings dialog's "Data Folders" and "Integrity" pages:
// thin handlers that run the repository's check, import and conversion with a progress
// window and show what they did.
class DataMaintenance final
{
public:
    DataMaintenance(AppState &state, SettingsControls &ui, QWidget *dialog);

    void btnCheckDataClick();
    void btnImportDataClick();
    // After OK has saved the settings, when the zip box differs from the storage in use;
    // false when the user declined (the box and `ZipFolder` are set back).
    bool ConvertStorage(bool toZip, bool currentlyZipped);

private:
    void tellSkipped(const QString &done, const QStringList &skipped);

    AppState &m_state;
    SettingsControls &m_ui;
    QWidget *m_dialog;
};

} // namespace quorvo
