#include "ui/settings/settingspages.h"

#include "core/settingsvalues.h"
#include "ui/settings/rangespinbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvo {

namespace {

constexpr int NavigationWidth = 145;

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox *check(QWidget *parent, const char *name, const char *caption)
{
    return named(new QCheckBox(QString::fromLatin1(caption), parent), name);
}

QComboBox *fixedList(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *box = named(new QComboBox(parent), name);
    box->addItems(entries);
    return box;
}

RangeSpinBox *spin(QWidget *parent, const char *name, ValueRange range)
{
    return named(new RangeSpinBox(range.minimum, range.maximum, parent), name);
}

// A link that runs a command of the dialog, by mouse or keyboard.
QLabel *link(QWidget *parent, const char *name, const char *caption)
{
    auto *l = named(new QLabel(parent), name);
    l->setText(QStringLiteral("<a href=\"#\">") + QString::fromLatin1(caption) +
               QStringLiteral("</a>"));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    return named(new QPushButton(QString::fromLatin1(caption), parent), name);
}

// What a screen reader says for a control that no label beside it names.
void describe(QWidget *w, const char *name, const char *description = nullptr)
{
    w->setAccessibleName(QString::fromLatin1(name));
    if (description)
        w->setAccessibleDescription(QString::fromLatin1(description));
}

// Each label of a form names the field beside it (the first control of a row of them).
void nameFormFields(QWidget *dialog)
{
    for (QFormLayout *form : dialog->findChildren<QFormLayout *>()) {
        for (int r = 0; r < form->rowCount(); ++r) {
            QLayoutItem *labelItem = form->itemAt(r, QFormLayout::LabelRole);
            QLayoutItem *fieldItem = form->itemAt(r, QFormLayout::FieldRole);
            auto *caption = labelItem ? qobject_cast<QLabel *>(labelItem->widget()) : nullptr;
            if (!caption || !fieldItem || caption->buddy())
                continue;
            QWidget *field = fieldItem->widget();
            for (int i = 0; !field && fieldItem->layout() && i < fieldItem->layout()->count(); ++i)
                field = fieldItem->layout()->itemAt(i)->widget();
            if (field)
                caption->setBuddy(field);
        }
    }
}

QLabel *label(QWidget *parent, const char *caption)
{
    auto *l = new QLabel(QString::fromLatin1(caption), parent);
    l->setWordWrap(true);
    return l;
}

// A row of widgets, left aligned.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    // A label names the control after it, for the keyboard and for screen readers.
    QLabel *naming = nullptr;
    for (QWidget *w : widgets) {
        layout->addWidget(w);
        if (auto *l = qobject_cast<QLabel *>(w)) {
            naming = l->buddy() ? nullptr : l;
        } else if (naming) {
            naming->setBuddy(w);
            naming = nullptr;
        }
    }
    layout->addStretch(1);
    return layout;
}

QWidget *personalizationPage(SettingsControls &ui)
{
    auto *page = named(new QWidget, "tsPersonalization");
    auto *form = new QFormLayout(page);
    ui.txtYourName = named(new QLineEdit(page), "txtYourName");
    ui.txtYourName->setMaxLength(25);
    form->addRow(label(page, "My name is:"), ui.txtYourName);
    ui.cbAero = check(page, "cbAero", "Glass effect");
    ui.cbLayout = fixedList(page, "cbLayout", {"Horizontal Layout", "Vertical Layout"});
    form->addRow(row({ui.cbAero, ui.cbLayout}));
    ui.seFileVersions = spin(page, "seFileVersions", {1, 50});
    form->addRow(label(page, "Versions to keep:"), ui.seFileVersions);
    ui.seOlderThanDays = spin(page, "seOlderThanDays", UnlimitedRange);
    form->addRow(label(page, "Delete items older than:"),
                 row({ui.seOlderThanDays, label(page, "days"), label(page, "0 means unlimit")}));
    ui.cbPlaySound =
        check(page, "cbPlaySound", "When an action occurs, please play the following sound file:");
    form->addRow(ui.cbPlaySound);
    ui.beSoundFile = named(new QLineEdit(page), "beSoundFile");
    ui.beSoundFile->setReadOnly(true);
    ui.btnBrowseSound = named(new QToolButton(page), "btnBrowseSound");
    ui.btnBrowseSound->setText(QStringLiteral("..."));
    ui.btnPlaySound = named(new QToolButton(page), "btnPlaySound");
    ui.btnPlaySound->setIcon(page->style()->standardIcon(QStyle::SP_MediaPlay));
    describe(ui.beSoundFile, "Sound file");
    describe(ui.btnBrowseSound, "Choose a sound file");
    describe(ui.btnPlaySound, "Play the sound");
    auto *sound = new QHBoxLayout;
    sound->addWidget(ui.beSoundFile, 1);
    sound->addWidget(ui.btnBrowseSound);
    sound->addWidget(ui.btnPlaySound);
    form->addRow(sound);
    ui.cbDCOptions = fixedList(page, "cbDCOptions", {"Copy to clipboard", "Open/Edit content"});
    form->addRow(label(page, "When I doubleclick an item, please: "), ui.cbDCOptions);
    ui.cbLoadLinkPages = check(page, "cbLoadLinkPages", "Load web pages of links in the preview");
    form->addRow(ui.cbLoadLinkPages);

    auto *limits = named(new QGroupBox(QStringLiteral("Limits"), page), "gbLimits");
    auto *limitsLayout = new QVBoxLayout(limits);
    ui.seLimitItems = spin(limits, "seLimitItems", UnlimitedRange);
    ui.seLimitKB = spin(limits, "seLimitKB", UnlimitedRange);
    limitsLayout->addLayout(
        row({ui.seLimitItems, label(limits, "Items"), ui.seLimitKB, label(limits, "KB")}));
    limitsLayout->addWidget(label(limits, "When the limit is reached, oldest items that are not "
                                          "protected will be deleted. KB limit is approximate."));
    limitsLayout->addWidget(label(limits, "0 means unlimit"));
    form->addRow(limits);
    return page;
}

QWidget *clipboardPage(SettingsControls &ui)
{
    auto *page = named(new QWidget, "tsClipboard");
    auto *outer = new QVBoxLayout(page);
    auto *group = named(new QGroupBox(QStringLiteral("Quorvo should keep:"), page), "gbKeep");
    auto *grid = new QGridLayout(group);
    ui.cbText = check(group, "cbText", "Text");
    ui.seClippedTextSize = spin(group, "seClippedTextSize", {6, 76});
    grid->addWidget(ui.cbText, 0, 0);
    grid->addLayout(
        row({label(group, "Clipped text size:"), ui.seClippedTextSize, label(group, "px")}), 0, 1);
    ui.cbGraphics = check(group, "cbGraphics", "Graphics");
    ui.cbGraphicsStore = fixedList(group, "cbGraphicsStore", {"Ask", "Image", "File"});
    grid->addWidget(ui.cbGraphics, 1, 0);
    grid->addLayout(row({label(group, "Store:"), ui.cbGraphicsStore}), 1, 1);
    ui.cbFiles = check(group, "cbFiles", "Files");
    ui.seFileSize = spin(group, "seFileSize", UnlimitedRange);
    grid->addWidget(ui.cbFiles, 2, 0);
    grid->addLayout(row({label(group, "Only when size <"), ui.seFileSize, label(group, "KB")}), 2,
                    1);
    ui.cbFolders = check(group, "cbFolders", "Folders");
    ui.seFolderSize = spin(group, "seFolderSize", UnlimitedRange);
    grid->addWidget(ui.cbFolders, 3, 0);
    grid->addLayout(row({label(group, "Only when size <"), ui.seFolderSize, label(group, "KB")}), 3,
                    1);
    ui.cbEmails = check(group, "cbEmails", "Emails");
    ui.cbURLs = check(group, "cbURLs", "URLs");
    ui.cbRTF = check(group, "cbRTF", "RTF");
    grid->addWidget(ui.cbEmails, 4, 0);
    grid->addWidget(ui.cbURLs, 5, 0);
    grid->addWidget(ui.cbRTF, 6, 0);
    ui.cbHTML = check(group, "cbHTML", "HTML");
    ui.cbHTMLStore = fixedList(group, "cbHTMLStore", {"HTML", "TEXT", "Both"});
    grid->addWidget(ui.cbHTML, 7, 0);
    grid->addLayout(row({label(group, "Keep:"), ui.cbHTMLStore}), 7, 1);
    ui.seWarnLimit = spin(group, "seWarnLimit", UnlimitedRange);
    grid->addWidget(label(group, "If no limits were set, Warn if files/folders are larger than:"),
                    8, 0, 1, 2);
    grid->addLayout(row({ui.seWarnLimit, label(group, "MB"), label(group, "0 means unlimit")}), 9,
                    0, 1, 2);
    ui.seLargestCopy = spin(group, "seLargestCopy", UnlimitedRange);
    grid->addLayout(row({label(group, "Refuse copies larger than"), ui.seLargestCopy,
                         label(group, "MB"), label(group, "0 means unlimit")}),
                    10, 0, 1, 2);
    ui.cbKeepConcealed =
        check(group, "cbKeepConcealed", "Keep copies that a password manager marks as secret");
    grid->addWidget(ui.cbKeepConcealed, 11, 0, 1, 2);
    ui.mApps = named(new QPlainTextEdit(group), "mApps");
    ui.mApps->setMaximumHeight(60);
    ui.btnForbiddenApps = button(group, "btnForbiddenApps", "...");
    describe(ui.btnForbiddenApps, "Choose programs not to store");
    QLabel *appsLabel = label(group, "Apps not to store:");
    appsLabel->setBuddy(ui.mApps);
    grid->addWidget(appsLabel, 0, 2);
    grid->addWidget(ui.mApps, 1, 2, 4, 1);
    grid->addWidget(ui.btnForbiddenApps, 5, 2, Qt::AlignRight);
    outer->addWidget(group);
    return page;
}

QWidget *dataFoldersPage(SettingsControls &ui)
{
    auto *page = named(new QWidget, "tsDataFolders");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label(page, "The local data folder will always be the first item and it "
                                  "must exist for the application to work. Right click an item "
                                  "to see options."));
    ui.lbFolders = named(new QListWidget(page), "lbFolders");
    ui.lbFolders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui.lbFolders->setContextMenuPolicy(Qt::CustomContextMenu);
    describe(ui.lbFolders, "Data folders", "The right mouse button offers what to do with one");
    ui.btnAddWorkingFolder = button(page, "btnAddWorkingFolder", "Add");
    ui.btnDeleteWorkingFolder = button(page, "btnDeleteWorkingFolder", "Delete");
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(ui.lbFolders, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ui.btnAddWorkingFolder);
    buttons->addWidget(ui.btnDeleteWorkingFolder);
    buttons->addStretch(1);
    listRow->addLayout(buttons);
    layout->addLayout(listRow, 1);
    auto *form = new QFormLayout;
    ui.txtCurrentFolder = named(new QLineEdit(page), "txtCurrentFolder");
    ui.txtCurrentFolder->setReadOnly(true);
    form->addRow(label(page, "Current:"), ui.txtCurrentFolder);
    ui.txtImportFrom = named(new QLineEdit(page), "txtImportFrom");
    ui.txtImportFrom->setReadOnly(true);
    ui.btnImportData = button(page, "btnImportData", "Import Data");
    form->addRow(label(page, "Import From:"), row({ui.txtImportFrom, ui.btnImportData}));
    layout->addLayout(form);
    ui.cbZip = check(page, "cbZip", "Zip items (local data only, will make things slower)");
    auto *experimental = label(page, "EXPERIMENTAL");
    experimental->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold"));
    layout->addLayout(row({ui.cbZip, experimental}));
    // Said where the data lives, so that nobody takes the cipher for protection.
    layout->addWidget(label(page, "Only you can open the data folder. The settings and the item "
                                  "list are obscured so that they do not read as plain text; this "
                                  "is not encryption. To protect your copies on a lost or shared "
                                  "disk, use full-disk or home-folder encryption."));
    ui.pmFolders = named(new QMenu(page), "pmFolders");
    ui.SetAsCurrentWorkingFolder1 =
        named(ui.pmFolders->addAction(QStringLiteral("Set As Current Working Folder")),
              "SetAsCurrentWorkingFolder1");
    ui.SetAsImportFromFolder1 =
        named(ui.pmFolders->addAction(QStringLiteral("Set As Import From Folder")),
              "SetAsImportFromFolder1");
    return page;
}

QWidget *translationsPage(SettingsControls &ui)
{
    auto *page = named(new QWidget, "tsTranslations");
    auto *layout = new QVBoxLayout(page);
    ui.cbLangs = named(new QComboBox(page), "cbLangs");
    ui.lblLanguageStatus = named(new QLabel(page), "lblLanguageStatus");
    layout->addLayout(row({ui.cbLangs, ui.lblLanguageStatus}));
    ui.lbTranslations = named(new QListWidget(page), "lbTranslations");
    ui.lbTranslations->setSelectionMode(QAbstractItemView::ExtendedSelection);
    describe(ui.lbTranslations, "Translations to download");
    describe(ui.cbLangs, "Language");
    layout->addWidget(ui.lbTranslations, 1);
    ui.btnGetList = button(page, "btnGetList", "Get List");
    ui.btnDownload = button(page, "btnDownload", "Download");
    ui.lblDownloaded = named(label(page, "Selected languages were downloaded"), "lblDownloaded");
    ui.lblDownloaded->setWordWrap(true);
    ui.lblDownloaded->hide();
    layout->addLayout(row({ui.btnGetList, ui.btnDownload}));
    layout->addWidget(ui.lblDownloaded);
    return page;
}

QWidget *emailPage(SettingsControls &ui)
{
    auto *page = named(new QWidget, "tsEmail");
    auto *form = new QFormLayout(page);
    form->addRow(label(page, "The following is required for emailing and for sharing on Facebook"));
    ui.txtName = named(new QLineEdit(page), "txtName");
    form->addRow(label(page, "Name:"), ui.txtName);
    ui.txtEmail = named(new QLineEdit(page), "txtEmail");
    form->addRow(label(page, "Email:"), ui.txtEmail);
    ui.txtPassword = named(new QLineEdit(page), "txtPassword");
    ui.txtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(label(page, "Password:"), ui.txtPassword);
    ui.lblPasswordPlace = named(new QLabel(page), "lblPasswordPlace");
    form->addRow(ui.lblPasswordPlace);
    ui.txtServer = named(new QLineEdit(page), "txtServer");
    form->addRow(label(page, "Outgoing server:"), ui.txtServer);
    ui.sePort = spin(page, "sePort", {0, 65535});
    ui.cbSSL = check(page, "cbSSL", "SSL");
    form->addRow(label(page, "Port:"), row({ui.sePort, ui.cbSSL}));
    ui.cxLabel2 = named(label(page, "Facebook's access token expiration date:"), "cxLabel2");
    form->addRow(ui.cxLabel2);
    ui.btnSSL = button(page, "btnSSL", "Download SSL support (This will download 2 files)");
    form->addRow(ui.btnSSL);
    form->addRow(label(page, "We do not collect the information entered on this screen"));
    return page;
}

QWidget *applicationPage(SettingsControls &ui)
{
    auto *page = named(new QWidget, "tsApplication");
    auto *grid = new QGridLayout(page);
    const QStringList modifiers{QString(), "CTRL", "ALT", "SHIFT"};
    QStringList keys{QString()};
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.append(QString(QLatin1Char(c)));
    for (char c = '0'; c <= '9'; ++c)
        keys.append(QString(QLatin1Char(c)));
    for (int f = 1; f <= 12; ++f)
        keys.append(QStringLiteral("F%1").arg(f));
    ui.cbHK1 = fixedList(page, "cbHK1", modifiers);
    ui.cbHK2 = fixedList(page, "cbHK2", modifiers);
    ui.cbHK3 = fixedList(page, "cbHK3", keys);
    ui.edHotKeyRecorder = named(new QLineEdit(page), "edHotKeyRecorder");
    ui.edHotKeyRecorder->setPlaceholderText(QStringLiteral("Press a key combination"));
    ui.edHotKeyRecorder->setReadOnly(true);
    describe(ui.cbHK1, "Hot key, first modifier");
    describe(ui.cbHK2, "Hot key, second modifier");
    describe(ui.cbHK3, "Hot key, key");
    describe(ui.edHotKeyRecorder, "Record a hot key",
             "Press the key combination that should open the hot-key menu");
    grid->addWidget(label(page, "Define a hot key:"), 0, 0);
    grid->addLayout(row({ui.cbHK1, label(page, "+"), ui.cbHK2, label(page, "+"), ui.cbHK3}), 1, 0);
    grid->addWidget(ui.edHotKeyRecorder, 2, 0);

    auto *shows = named(new QGroupBox(QStringLiteral("Hotkey will show"), page), "gbHotkeyShows");
    auto *showsGrid = new QGridLayout(shows);
    ui.cbLastUsed = check(shows, "cbLastUsed", "Last used");
    ui.seLastUsedCount = spin(shows, "seLastUsedCount", {1, 25});
    ui.cbMostUsed = check(shows, "cbMostUsed", "Most used");
    ui.seMostUsedCount = spin(shows, "seMostUsedCount", {1, 25});
    ui.cbFavorites = check(shows, "cbFavorites", "Favorites");
    showsGrid->addWidget(ui.cbLastUsed, 0, 0);
    showsGrid->addWidget(ui.seLastUsedCount, 0, 1);
    showsGrid->addWidget(ui.cbMostUsed, 1, 0);
    showsGrid->addWidget(ui.seMostUsedCount, 1, 1);
    showsGrid->addWidget(ui.cbFavorites, 2, 0);
    grid->addWidget(shows, 3, 0, 3, 1);

    ui.cbDateFormat = fixedList(page, "cbDateFormat", {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy-mm-dd"});
    ui.cbTimeFormat = fixedList(page, "cbTimeFormat", {"hh:nn", "h:nn ampm"});
    grid->addLayout(row({label(page, "Date/Time format:"), ui.cbDateFormat, ui.cbTimeFormat}), 6,
                    0);

    ui.cbWizard = check(page, "cbWizard", "I want to start with a wizard");
    ui.cbStartMinimize = check(page, "cbStartMinimize", "I want the application to start minimize");
    ui.cbConfirmExit =
        check(page, "cbConfirmExit", "I want to confirm the closing of the application");
    ui.cbShowSideBar = check(page, "cbShowSideBar", "I want the sidebar to be available");
    ui.cbMinimizeX =
        check(page, "cbMinimizeX", "When I press X, I want the application to minimize");
    ui.cbStartup = check(page, "cbStartup", "Start Quorvo when I log in");
    ui.seSidebarTransparency = spin(page, "seSidebarTransparency", {0, 255});
    ui.seTrayRecentCount = spin(page, "seTrayRecentCount", {0, 25});
    ui.cbLeaveEdit =
        fixedList(page, "cbLeaveEdit", {"Ask whether to save the changes", "Save the changes"});
    ui.cbShowIconsInSidebar = check(page, "cbShowIconsInSidebar", "Show icons in Sidebar");
    ui.cbTaskbarEntry = check(page, "cbTaskbarEntry", "Show Taskbar entry");
    ui.cxLabel12 = link(page, "cxLabel12", "Add Quorvo to the application menu");
    ui.lblDesktopLauncher = link(page, "lblDesktopLauncher", "Put a launcher on the desktop");
    // Shown by the dialog while no notification area runs, where the tray options change
    // nothing.
    ui.lblNoTray = named(label(page, "No notification area runs on this desktop: Quorvo stays "
                                     "in the taskbar, and the close button ends it unless it "
                                     "is set to minimise."),
                         "lblNoTray");
    int r = 0;
    for (QWidget *w :
         {static_cast<QWidget *>(ui.cbWizard), static_cast<QWidget *>(ui.cbStartMinimize),
          static_cast<QWidget *>(ui.cbConfirmExit), static_cast<QWidget *>(ui.cbShowSideBar),
          static_cast<QWidget *>(ui.cbMinimizeX)})
        grid->addWidget(w, r++, 1);
    grid->addWidget(ui.cbStartup, r++, 1);
    grid->addLayout(row({label(page, "Sidebar transparency:"), ui.seSidebarTransparency}), r++, 1);
    grid->addWidget(ui.cbShowIconsInSidebar, r++, 1);
    grid->addLayout(row({label(page, "Newest items in the tray menu:"), ui.seTrayRecentCount}), r++,
                    1);
    grid->addLayout(row({label(page, "When I leave an edited preview:"), ui.cbLeaveEdit}), r++, 1);
    grid->addWidget(ui.cbTaskbarEntry, r++, 1);
    grid->addWidget(ui.cxLabel12, r++, 1);
    grid->addWidget(ui.lblDesktopLauncher, r++, 1);
    grid->addWidget(ui.lblNoTray, r++, 1);
    return page;
}

QWidget *sourcesPage(SettingsControls &ui)
{
    auto *page = named(new QWidget, "tsSources");
    auto *layout = new QVBoxLayout(page);
    ui.cbClipboard = check(page, "cbClipboard", "Clipboard");
    ui.cbShell = check(page, "cbShell", "Shell changes");
    layout->addLayout(row({ui.cbClipboard, ui.cbShell}));
    auto *lists = new QHBoxLayout;

    ui.gbExtensions = named(new QGroupBox(QStringLiteral("Extensions"), page), "gbExtensions");
    auto *ext = new QVBoxLayout(ui.gbExtensions);
    ui.beNewExtension = named(new QLineEdit(ui.gbExtensions), "beNewExtension");
    ui.btnAddExtension = named(new QToolButton(ui.gbExtensions), "btnAddExtension");
    ui.btnAddExtension->setText(QStringLiteral("+"));
    describe(ui.beNewExtension, "New extension");
    describe(ui.btnAddExtension, "Add extension");
    auto *add = new QHBoxLayout;
    add->addWidget(ui.beNewExtension, 1);
    add->addWidget(ui.btnAddExtension);
    ext->addLayout(add);
    ui.clbExtensions = named(new QListWidget(ui.gbExtensions), "clbExtensions");
    describe(ui.clbExtensions, "Extensions", "Files with a ticked extension are kept when saved");
    ext->addWidget(ui.clbExtensions, 1);
    ui.btnAllExtensions = button(ui.gbExtensions, "btnAllExtensions", "All");
    ui.btnNoneExtensions = button(ui.gbExtensions, "btnNoneExtensions", "None");
    ext->addLayout(row({ui.btnAllExtensions, ui.btnNoneExtensions}));
    lists->addWidget(ui.gbExtensions);

    ui.gbFolders = named(new QGroupBox(QStringLiteral("Folders"), page), "gbFolders");
    auto *fold = new QVBoxLayout(ui.gbFolders);
    ui.clbFolders = named(new QListWidget(ui.gbFolders), "clbFolders");
    describe(ui.clbFolders, "Folders", "Files saved in a ticked folder are kept");
    fold->addWidget(ui.clbFolders, 1);
    ui.btnAllFolders = button(ui.gbFolders, "btnAllFolders", "All");
    ui.btnNoneFolders = button(ui.gbFolders, "btnNoneFolders", "None");
    ui.btnAddFolder = button(ui.gbFolders, "btnAddFolder", "Add");
    fold->addLayout(row({ui.btnAllFolders, ui.btnNoneFolders, ui.btnAddFolder}));
    lists->addWidget(ui.gbFolders, 1);
    layout->addLayout(lists, 1);
    return page;
}

QWidget *integrityPage(SettingsControls &ui)
{
    auto *page = named(new QWidget, "tsIntegrity");
    auto *layout = new QVBoxLayout(page);
    ui.btnCheckVersion = button(page, "btnCheckVersion", "Check Version");
    ui.lblPleaseWait = named(label(page, "Please wait..."), "lblPleaseWait");
    ui.lblPleaseWait->hide();
    layout->addLayout(row({ui.btnCheckVersion, ui.lblPleaseWait}));
    ui.cbCheckVersion =
        check(page, "cbCheckVersion",
              "When the application starts, I want it to check if there is a newer version");
    layout->addWidget(ui.cbCheckVersion);
    ui.btnCheckData = button(page, "btnCheckData", "Check Data");
    ui.lblProblems = named(new QLabel(page), "lblProblems");
    layout->addLayout(row({ui.btnCheckData, ui.lblProblems}));
    ui.mLog = named(new QPlainTextEdit(page), "mLog");
    ui.mLog->setReadOnly(true);
    describe(ui.mLog, "Data check results");
    layout->addWidget(ui.mLog, 1);
    return page;
}

} // namespace

void BuildSettingsPages(SettingsControls &ui, QDialog *dialog)
{
    auto *outer = new QVBoxLayout(dialog);
    auto *body = new QHBoxLayout;
    ui.dxNavBar1 = named(new QListWidget(dialog), "dxNavBar1");
    ui.dxNavBar1->setFixedWidth(NavigationWidth);
    describe(ui.dxNavBar1, "Settings pages");
    auto *group = new QListWidgetItem(QStringLiteral("Categories"), ui.dxNavBar1);
    group->setFlags(Qt::ItemIsEnabled);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    ui.pages = named(new QStackedWidget(dialog), "pcSettings");
    const struct
    {
        const char *caption;
        QWidget *page;
    } pages[] = {{"Personalization", personalizationPage(ui)},
                 {"Clipboard", clipboardPage(ui)},
                 {"Data Folders", dataFoldersPage(ui)},
                 {"Translations", translationsPage(ui)},
                 {"Email/Facebook", emailPage(ui)},
                 {"Application", applicationPage(ui)},
                 {"Sources", sourcesPage(ui)},
                 {"Integrity", integrityPage(ui)}};
    for (const auto &p : pages) {
        new QListWidgetItem(QString::fromLatin1(p.caption), ui.dxNavBar1);
        ui.pages->addWidget(p.page);
    }
    body->addWidget(ui.dxNavBar1);
    body->addWidget(ui.pages, 1);
    nameFormFields(dialog);
    outer->addLayout(body, 1);

    ui.lblRefused = named(new QLabel(dialog), "lblRefused");
    ui.lblRefused->setStyleSheet(QStringLiteral("color: #b00020"));
    ui.btnOK = button(dialog, "btnOK", "OK");
    ui.btnOK->setDefault(true);
    ui.btnCancel = button(dialog, "btnCancel", "Cancel");
    auto *bar = new QHBoxLayout;
    bar->addWidget(ui.lblRefused, 1);
    bar->addWidget(ui.btnOK);
    bar->addWidget(ui.btnCancel);
    outer->addLayout(bar);
}

} // namespace quorvo
