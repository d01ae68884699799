#pragma once

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace quorvo {

class RangeSpinBox;

// The controls of the settings dialog under their design names. The page builders make
// them; the dialog fills and reads them.
struct SettingsControls
{
    // Frame.
    QListWidget *dxNavBar1 = nullptr;
    QStackedWidget *pages = nullptr;
    QLabel *lblRefused = nullptr; // why a typed number was refused
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    // "Personalization".
    QLineEdit *txtYourName = nullptr;
    QCheckBox *cbAero = nullptr;
    QComboBox *cbLayout = nullptr;
    RangeSpinBox *seFileVersions = nullptr, *seOlderThanDays = nullptr;
    QCheckBox *cbPlaySound = nullptr;
    QLineEdit *beSoundFile = nullptr;
    QToolButton *btnBrowseSound = nullptr, *btnPlaySound = nullptr;
    QComboBox *cbDCOptions = nullptr;
    QCheckBox *cbLoadLinkPages = nullptr;
    RangeSpinBox *seLimitItems = nullptr, *seLimitKB = nullptr;

    // "Clipboard".
    QCheckBox *cbText = nullptr, *cbGraphics = nullptr, *cbFiles = nullptr, *cbFolders = nullptr,
              *cbEmails = nullptr, *cbURLs = nullptr, *cbRTF = nullptr, *cbHTML = nullptr,
              *cbKeepConcealed = nullptr;
    RangeSpinBox *seClippedTextSize = nullptr, *seFileSize = nullptr, *seFolderSize = nullptr,
                 *seWarnLimit = nullptr, *seLargestCopy = nullptr;
    QComboBox *cbGraphicsStore = nullptr, *cbHTMLStore = nullptr;
    QPlainTextEdit *mApps = nullptr;
    QPushButton *btnForbiddenApps = nullptr;

    // "Data Folders".
    QListWidget *lbFolders = nullptr;
    QPushButton *btnAddWorkingFolder = nullptr, *btnDeleteWorkingFolder = nullptr,
                *btnImportData = nullptr;
    QLineEdit *txtCurrentFolder = nullptr, *txtImportFrom = nullptr;
    QCheckBox *cbZip = nullptr;
    QMenu *pmFolders = nullptr;
    QAction *SetAsCurrentWorkingFolder1 = nullptr, *SetAsImportFromFolder1 = nullptr;

    // "Translations".
    QComboBox *cbLangs = nullptr;
    QLabel *lblLanguageStatus = nullptr;
    QListWidget *lbTranslations = nullptr;
    QPushButton *btnGetList = nullptr, *btnDownload = nullptr;
    QLabel *lblDownloaded = nullptr;

    // "Email/Facebook".
    QLineEdit *txtName = nullptr, *txtEmail = nullptr, *txtPassword = nullptr, *txtServer = nullptr;
    RangeSpinBox *sePort = nullptr;
    QCheckBox *cbSSL = nullptr;
    QLabel *cxLabel2 = nullptr;
    // Where the password is kept: the desktop keyring or the settings file.
    QLabel *lblPasswordPlace = nullptr;
    QPushButton *btnSSL = nullptr;

    // "Application".
    QComboBox *cbHK1 = nullptr, *cbHK2 = nullptr, *cbHK3 = nullptr;
    QLineEdit *edHotKeyRecorder = nullptr;
    QCheckBox *cbLastUsed = nullptr, *cbMostUsed = nullptr, *cbFavorites = nullptr;
    RangeSpinBox *seLastUsedCount = nullptr, *seMostUsedCount = nullptr,
                 *seSidebarTransparency = nullptr;
    // The newest items of the tray menu, 0 for none.
    RangeSpinBox *seTrayRecentCount = nullptr;
    // Leaving an edited preview: ask, or save.
    QComboBox *cbLeaveEdit = nullptr;
    QComboBox *cbDateFormat = nullptr, *cbTimeFormat = nullptr;
    QCheckBox *cbWizard = nullptr, *cbStartMinimize = nullptr, *cbConfirmExit = nullptr,
              *cbShowSideBar = nullptr, *cbMinimizeX = nullptr, *cbStartup = nullptr,
              *cbShowIconsInSidebar = nullptr, *cbTaskbarEntry = nullptr;
    // The application-menu entry, the desktop launcher.
    QLabel *cxLabel12 = nullptr, *lblDesktopLauncher = nullptr;
    QLabel *lblNoTray = nullptr;

    // "Sources".
    QCheckBox *cbClipboard = nullptr, *cbShell = nullptr;
    QGroupBox *gbExtensions = nullptr, *gbFolders = nullptr;
    QListWidget *clbExtensions = nullptr, *clbFolders = nullptr;
    QLineEdit *beNewExtension = nullptr;
    QToolButton *btnAddExtension = nullptr;
    QPushButton *btnAllExtensions = nullptr, *btnNoneExtensions = nullptr, *btnAllFolders = nullptr,
                *btnNoneFolders = nullptr, *btnAddFolder = nullptr;

    // "Integrity".
    QPushButton *btnCheckVersion = nullptr, *btnCheckData = nullptr;
    QLabel *lblPleaseWait = nullptr, *lblProblems = nullptr;
    QCheckBox *cbCheckVersion = nullptr;
    QPlainTextEdit *mLog = nullptr;
};

// Lays the eight pages, the navigation column and the button bar out on dialog.
void BuildSettingsPages(SettingsControls &ui, QDialog *dialog);

} // namespace quorvo
