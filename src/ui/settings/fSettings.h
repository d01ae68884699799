#pragma once

#include "core/settingsvalues.h"
#include "ui/settings/settingspages.h"

#include <QDialog>
#include <memory>

namespace quorvo {

struct AppState;
struct CoreContext;
class DataMaintenance;
class SoundPlayer;
class SettingsLanguageBox;
class TranslationDownloads;

// The settings dialog: a view over SettingsValues. It fills its controls from the settings
// when it is made and writes them all back on OK; Cancel writes nothing (the language choice
// takes effect at once, as does the desktop shortcut).
class TfrmSettings final : public QDialog
{
    Q_OBJECT

public:
    // programPath: the running program, for the start-up entry and the desktop shortcut.
    // sound: plays the chosen sound; by default the desktop's media player.
    TfrmSettings(CoreContext &ctx, const QString &programPath, SoundPlayer *sound = nullptr,
                 QWidget *parent = nullptr);
    ~TfrmSettings() override;
    // Enables the data check, the import and the storage conversion on the item table and
    // data folder of state (the dialog's context).
    void setDataMaintenance(AppState &state);

    // Pages opened by others.
    static constexpr int EmailPage = 4;
    static constexpr int SourcesPage = 6;

    SettingsControls &controls() { return m_ui; }
    TranslationDownloads &translations() { return *m_translations; }
    // Read by the caller after OK.
    bool ChangedWorkingFolder() const { return m_changedWorkingFolder; }
    bool ChangeHotKey() const { return m_changeHotKey; }

    void showPage(int index);
    // What the controls show now, as the settings take it.
    SettingsValues currentValues() const;

    void btnOKClick();

Q_SIGNALS:
    // The "Aero" choice as OK writes it, for the main window at once.
    void aeroApplied(bool enable);

private:
    void FormCreate();
    void fillControls(const SettingsValues &v);
    void wireRules();
    void wireSources();
    void wireDataFolders();
    void hotKeyBoxChanged();
    bool recordHotKey(QObject *watched, QEvent *event);
    void btnForbiddenAppsClick();
    void beSoundFileBrowse();
    void btnPlaySoundClick();
    void btnAddExtensionClick();
    void btnAddFolderClick();
    void btnAddWorkingFolderClick();
    void btnDeleteWorkingFolderClick();
    void SetAsCurrentWorkingFolder1Click();
    void cxLabel12Click();
    // Says why a folder cannot be used; empty when it can.
    QString folderRefusal(const QString &folder) const;
    // folderRefusal, and a folder of the user's own files is no working folder.
    QString workingFolderRefusal(const QString &folder) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    CoreContext &m_ctx;
    QString m_programPath;
    std::unique_ptr<SoundPlayer> m_ownSound;
    SoundPlayer *m_sound;
    SettingsControls m_ui;
    std::unique_ptr<SettingsLanguageBox> m_languageBox;
    std::unique_ptr<DataMaintenance> m_maintenance;
    TranslationDownloads *m_translations = nullptr;
    SettingsValues m_loaded;
    bool m_currentlyZipped = false;
    bool m_changedWorkingFolder = false;
    bool m_changeHotKey = false;
};

} // namespace quorvo
