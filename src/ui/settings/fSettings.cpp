#include "ui/settings/fSettings.h"

#include "core/corecontext.h"
#include "core/languagelist.h"
#include "core/namelist.h"
#include "core/settingsfile.h"
#include "core/translation.h"
#include "online/secretsetting.h"
#include "online/secretstore.h"
#include "platform/mediasoundplayer.h"
#include "platform/xdg/xdgautostart.h"
#include "repository/workingfolder.h"
#include "ui/mainwindow/translateform.h"
#include "ui/settings/datamaintenance.h"
#include "ui/settings/rangespinbox.h"
#include "ui/settings/translationdownloads.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace quorvo {

// The language box of the "Translations" page as the language logic sees it.
class SettingsLanguageBox final : public LanguageBox
{
public:
    SettingsLanguageBox(QComboBox *box, QLabel *label, QWidget *dialog, const CoreContext &ctx)
        : m_box(box), m_label(label), m_dialog(dialog), m_ctx(ctx)
    {}
    void clearEntries() override
    {
        blocked([&] { m_box->clear(); });
    }
    void addEntry(const QString &text) override
    {
        blocked([&] { m_box->addItem(text); });
    }
    int entryCount() const override { return m_box->count(); }
    QString entry(int index) const override { return m_box->itemText(index); }
    int selectedIndex() const override { return m_box->currentIndex(); }
    void setSelectedIndex(int index) override
    {
        blocked([&] { m_box->setCurrentIndex(index); });
    }
    void setLabelText(const QString &text) override { m_label->setText(text); }
    void retranslateDialog() override { TranslateForm(m_dialog, m_ctx); }

private:
    template <typename F> void blocked(F f)
    {
        const QSignalBlocker blocker(m_box);
        f();
    }
    QComboBox *m_box;
    QLabel *m_label;
    QWidget *m_dialog;
    const CoreContext &m_ctx;
};

namespace {

constexpr int DialogWidth = 609;
constexpr int DialogHeight = 295;

void fillCheckList(QListWidget *list, const QList<CheckEntry> &entries)
{
    list->clear();
    for (const CheckEntry &e : entries) {
        auto *item = new QListWidgetItem(e.text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
    }
}

QList<CheckEntry> checkListEntries(const QListWidget *list)
{
    QList<CheckEntry> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append({list->item(i)->text(), list->item(i)->checkState() == Qt::Checked});
    return entries;
}

void tickAll(QListWidget *list, bool ticked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// The fixed lists whose text is stored keep the untranslated text as their data.
void keepTextsAsData(QComboBox *box)
{
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, box->itemText(i));
}

void selectText(QComboBox *box, const QString &text)
{
    int index = box->findData(text);
    if (index < 0) {
        // A text the list does not offer stays as it was stored.
        box->addItem(text, text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

QString selectedText(const QComboBox *box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

int selectedIndex(const QComboBox *box, int loaded)
{
    return box->currentIndex() < 0 ? loaded : box->currentIndex();
}

// A key the hot-key boxes offer, as their text; empty for any other key.
QString hotKeyKeyText(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QString(QChar(key));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    return {};
}

} // namespace

TfrmSettings::TfrmSettings(CoreContext &ctx, const QString &programPath, SoundPlayer *sound,
                           QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_programPath(programPath), m_sound(sound)
{
    if (!m_sound) {
        m_ownSound = std::make_unique<MediaSoundPlayer>();
        m_sound = m_ownSound.get();
    }
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlag(Qt::Tool);
    setModal(true);
    BuildSettingsPages(m_ui, this);
    resize(DialogWidth + 120, DialogHeight + 260);
    for (QComboBox *box :
         {m_ui.cbHK1, m_ui.cbHK2, m_ui.cbHK3, m_ui.cbDateFormat, m_ui.cbTimeFormat})
        keepTextsAsData(box);
    m_languageBox =
        std::make_unique<SettingsLanguageBox>(m_ui.cbLangs, m_ui.lblLanguageStatus, this, ctx);
    FormCreate();
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::setDataMaintenance(AppState &state)
{
    m_maintenance = std::make_unique<DataMaintenance>(state, m_ui, this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui.btnCheckData, m_ui.mLog,
                                                       m_ui.btnImportData, m_ui.cbZip})
        w->setEnabled(true);
    connect(m_ui.btnCheckData, &QPushButton::clicked, this,
            [this] { m_maintenance->btnCheckDataClick(); });
    connect(m_ui.btnImportData, &QPushButton::clicked, this,
            [this] { m_maintenance->btnImportDataClick(); });
}

void TfrmSettings::FormCreate()
{
    TranslateForm(this, m_ctx);
    m_changedWorkingFolder = false;
    m_changeHotKey = false;
    wireRules();
    wireSources();
    wireDataFolders();
    m_loaded = LoadSettingsValues(m_ctx);
    {
        SecretStore keyring;
        SecretSetting pass(*m_ctx.Settings, keyring, keys::Pass);
        m_loaded.pass = pass.read();
        m_ui.lblPasswordPlace->setText(Translate(
            m_ctx, pass.place() == SecretSetting::Place::Keyring
                       ? QStringLiteral("The password is kept in the desktop's keyring")
                       : QStringLiteral("No keyring is running: the password is kept in the "
                                        "settings file")));
    }
    fillControls(m_loaded);
    m_currentlyZipped = m_ui.cbZip->isChecked();
    m_ui.cbStartup->setChecked(SetStartWithWindows(false, true, m_programPath).ok);
    FillLanguageList(m_ctx, *m_languageBox);
    showPage(0);
}

namespace {

// Which control shows which value: one line per setting, read by both directions.
struct CheckBinding
{
    QCheckBox *SettingsControls::*control;
    bool SettingsValues::*value;
};
struct NumberBinding
{
    RangeSpinBox *SettingsControls::*control;
    int SettingsValues::*value;
};
struct LineBinding
{
    QLineEdit *SettingsControls::*control;
    QString SettingsValues::*value;
};
// Fixed lists whose index is stored.
struct IndexBinding
{
    QComboBox *SettingsControls::*control;
    int SettingsValues::*value;
};
// Fixed lists whose text is stored.
struct TextBinding
{
    QComboBox *SettingsControls::*control;
    QString SettingsValues::*value;
};

using C = SettingsControls;
using V = SettingsValues;

constexpr CheckBinding Checks[] = {
    {&C::cbAero, &V::aero},
    {&C::cbPlaySound, &V::playSound},
    {&C::cbText, &V::copyText},
    {&C::cbGraphics, &V::copyGraphics},
    {&C::cbFiles, &V::copyFiles},
    {&C::cbFolders, &V::copyFolders},
    {&C::cbEmails, &V::copyEmails},
    {&C::cbURLs, &V::copyURLs},
    {&C::cbRTF, &V::copyRTF},
    {&C::cbHTML, &V::copyHTML},
    {&C::cbZip, &V::zipFolder},
    {&C::cbSSL, &V::ssl},
    {&C::cbLastUsed, &V::lastUsed},
    {&C::cbMostUsed, &V::mostUsed},
    {&C::cbFavorites, &V::favorites},
    {&C::cbWizard, &V::startWizard},
    {&C::cbStartMinimize, &V::startMinimize},
    {&C::cbConfirmExit, &V::confirmExit},
    {&C::cbShowSideBar, &V::showSidebar},
    {&C::cbMinimizeX, &V::minimizeX},
    {&C::cbShowIconsInSidebar, &V::sidebarShowIcons},
    {&C::cbTaskbarEntry, &V::showTaskbarEntry},
    {&C::cbClipboard, &V::clipboardAsSource},
    {&C::cbKeepConcealed, &V::keepConcealedCopies},
    {&C::cbLoadLinkPages, &V::loadLinkPages},
    {&C::cbShell, &V::shellAsSource},
    {&C::cbCheckVersion, &V::checkVersionStartup},
};
constexpr NumberBinding Numbers[] = {
    {&C::seFileVersions, &V::fileVersionsToKeep},
    {&C::seOlderThanDays, &V::olderThanDays},
    {&C::seLimitItems, &V::limitItems},
    {&C::seLimitKB, &V::limitKB},
    {&C::seClippedTextSize, &V::clippedTextSize},
    {&C::seFileSize, &V::fileSize},
    {&C::seFolderSize, &V::folderSize},
    {&C::seWarnLimit, &V::warnLimit},
    {&C::seLargestCopy, &V::largestCopy},
    {&C::sePort, &V::port}, // after the SSL box: the stored port wins over the box's
    {&C::seLastUsedCount, &V::lastUsedCount},
    {&C::seMostUsedCount, &V::mostUsedCount},
    {&C::seTrayRecentCount, &V::trayRecentCount},
    {&C::seSidebarTransparency, &V::sidebarTransparency},
};
constexpr LineBinding Lines[] = {
    {&C::txtYourName, &V::userName},
    {&C::beSoundFile, &V::soundFile},
    {&C::txtCurrentFolder, &V::currentFolder},
    {&C::txtName, &V::emailName},
    {&C::txtEmail, &V::email},
    {&C::txtPassword, &V::pass},
    {&C::txtServer, &V::server},
};
constexpr IndexBinding Indexes[] = {
    {&C::cbLayout, &V::layout},
    {&C::cbDCOptions, &V::doubleClickOption},
    {&C::cbGraphicsStore, &V::graphicsStore},
    {&C::cbHTMLStore, &V::htmlStore},
    {&C::cbLeaveEdit, &V::leaveEditOption},
};
constexpr TextBinding Texts[] = {
    {&C::cbDateFormat, &V::dateFormat},
    {&C::cbTimeFormat, &V::timeFormat},
};

} // namespace

void TfrmSettings::fillControls(const SettingsValues &v)
{
    SettingsControls &ui = m_ui;
    for (const CheckBinding &b : Checks)
        (ui.*b.control)->setChecked(v.*b.value);
    for (const NumberBinding &b : Numbers)
        (ui.*b.control)->setValue(v.*b.value);
    for (const LineBinding &b : Lines)
        (ui.*b.control)->setText(v.*b.value);
    for (const IndexBinding &b : Indexes)
        (ui.*b.control)->setCurrentIndex(v.*b.value);
    for (const TextBinding &b : Texts)
        selectText(ui.*b.control, v.*b.value);

    ui.beSoundFile->setEnabled(v.playSound);
    ui.btnBrowseSound->setEnabled(v.playSound);
    ui.btnPlaySound->setEnabled(!v.soundFile.isEmpty());
    ui.seFileSize->setEnabled(v.copyFiles);
    ui.seFolderSize->setEnabled(v.copyFolders);
    ui.mApps->setPlainText(v.appsNotToStore.join(QLatin1Char('\n')));

    ui.lbFolders->clear();
    ui.lbFolders->addItems(v.workingFolders);
    for (int i = 0; i < ui.lbFolders->count(); ++i)
        ui.lbFolders->item(i)->setToolTip(ui.lbFolders->item(i)->text());
    ui.lbFolders->setCurrentRow(0);
    ui.txtCurrentFolder->setToolTip(v.currentFolder);

    ui.cxLabel2->setText(ui.cxLabel2->text() + QLatin1Char(' ') +
                         (v.accessTokenExpiration.isEmpty()
                              ? Translate(m_ctx, QStringLiteral("N/A"))
                              : v.accessTokenExpiration));

    selectText(ui.cbHK1, v.hotKey.modifier1);
    selectText(ui.cbHK2, v.hotKey.modifier2);
    selectText(ui.cbHK3, v.hotKey.key);

    ui.gbExtensions->setEnabled(v.shellAsSource);
    ui.gbFolders->setEnabled(v.shellAsSource);
    fillCheckList(ui.clbExtensions, v.extensions);
    fillCheckList(ui.clbFolders, v.folders);
    ui.btnAddExtension->setEnabled(false);
}

SettingsValues TfrmSettings::currentValues() const
{
    const SettingsControls &ui = m_ui;
    SettingsValues v = m_loaded;
    for (const CheckBinding &b : Checks)
        v.*b.value = (ui.*b.control)->isChecked();
    for (const NumberBinding &b : Numbers)
        v.*b.value = (ui.*b.control)->value();
    for (const LineBinding &b : Lines)
        v.*b.value = (ui.*b.control)->text();
    for (const IndexBinding &b : Indexes)
        v.*b.value = selectedIndex(ui.*b.control, m_loaded.*b.value);
    for (const TextBinding &b : Texts)
        v.*b.value = selectedText(ui.*b.control);

    v.extensions = checkListEntries(ui.clbExtensions);
    v.folders = checkListEntries(ui.clbFolders);
    v.hotKey = {selectedText(ui.cbHK1), selectedText(ui.cbHK2), selectedText(ui.cbHK3)};
    v.appsNotToStore.clear();
    for (const QString &line : ui.mApps->toPlainText().split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            v.appsNotToStore.append(line.trimmed());
    }
    v.workingFolders.clear();
    for (int i = 0; i < ui.lbFolders->count(); ++i)
        v.workingFolders.append(ui.lbFolders->item(i)->text());
    return v;
}

void TfrmSettings::showPage(int index)
{
    // Row 0 of the navigation column is the group "Categories".
    m_ui.dxNavBar1->setCurrentRow(index + 1);
    m_ui.pages->setCurrentIndex(index);
}

void TfrmSettings::wireRules()
{
    SettingsControls &ui = m_ui;
    connect(ui.dxNavBar1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row > 0)
            m_ui.pages->setCurrentIndex(row - 1);
    });
    connect(ui.btnOK, &QPushButton::clicked, this, &TfrmSettings::btnOKClick);
    connect(ui.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui.cbPlaySound, &QCheckBox::toggled, ui.beSoundFile, &QWidget::setEnabled);
    connect(ui.cbPlaySound, &QCheckBox::toggled, ui.btnBrowseSound, &QWidget::setEnabled);
    connect(ui.cbFiles, &QCheckBox::toggled, ui.seFileSize, &QWidget::setEnabled);
    connect(ui.cbFolders, &QCheckBox::toggled, ui.seFolderSize, &QWidget::setEnabled);
    connect(ui.btnBrowseSound, &QToolButton::clicked, this, &TfrmSettings::beSoundFileBrowse);
    connect(ui.btnPlaySound, &QToolButton::clicked, this, &TfrmSettings::btnPlaySoundClick);
    connect(ui.cbSSL, &QCheckBox::clicked, this,
            [this](bool ssl) { m_ui.sePort->setValue(ssl ? 465 : 25); });
    for (QComboBox *box : {ui.cbHK1, ui.cbHK2, ui.cbHK3})
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmSettings::hotKeyBoxChanged);
    ui.edHotKeyRecorder->installEventFilter(this);
    connect(ui.btnForbiddenApps, &QPushButton::clicked, this, &TfrmSettings::btnForbiddenAppsClick);
    connect(ui.cxLabel12, &QLabel::linkActivated, this, &TfrmSettings::cxLabel12Click);
    connect(ui.lblDesktopLauncher, &QLabel::linkActivated, this,
            [this] { CreateDesktopShortcut(m_programPath); });
    ui.lblNoTray->setVisible(!QSystemTrayIcon::isSystemTrayAvailable());
    connect(ui.cbLangs, &QComboBox::activated, this,
            [this] { cbLangsPropertiesChange(m_ctx, *m_languageBox); });
    const QList<RangeSpinBox *> numbers = findChildren<RangeSpinBox *>();
    for (RangeSpinBox *box : numbers) {
        box->setReasonText(Translate(m_ctx, QStringLiteral("Allowed range")));
        connect(box, &RangeSpinBox::refused, ui.lblRefused, &QLabel::setText);
    }
    // Off until their work is attached: the version check (UpdateCommands) and the data
    // maintenance, which needs the item table (setDataMaintenance).
    for (QWidget *w : std::initializer_list<QWidget *>{ui.btnCheckVersion, ui.btnCheckData, ui.mLog,
                                                       ui.btnImportData, ui.cbZip})
        w->setEnabled(false);
    // TLS comes with the system's libcurl and OpenSSL: there is nothing to download.
    ui.btnSSL->hide();
    m_translations = new TranslationDownloads(m_ctx, m_ui, this,
                                              [this] { FillLanguageList(m_ctx, *m_languageBox); });
}

void TfrmSettings::wireSources()
{
    SettingsControls &ui = m_ui;
    connect(ui.cbShell, &QCheckBox::toggled, ui.gbExtensions, &QWidget::setEnabled);
    connect(ui.cbShell, &QCheckBox::toggled, ui.gbFolders, &QWidget::setEnabled);
    connect(ui.beNewExtension, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_ui.btnAddExtension->setEnabled(!text.isEmpty()); });
    connect(ui.btnAddExtension, &QToolButton::clicked, this, &TfrmSettings::btnAddExtensionClick);
    connect(ui.btnAllExtensions, &QPushButton::clicked, this,
            [this] { tickAll(m_ui.clbExtensions, true); });
    connect(ui.btnNoneExtensions, &QPushButton::clicked, this,
            [this] { tickAll(m_ui.clbExtensions, false); });
    connect(ui.btnAllFolders, &QPushButton::clicked, this,
            [this] { tickAll(m_ui.clbFolders, true); });
    connect(ui.btnNoneFolders, &QPushButton::clicked, this,
            [this] { tickAll(m_ui.clbFolders, false); });
    connect(ui.btnAddFolder, &QPushButton::clicked, this, &TfrmSettings::btnAddFolderClick);
}

void TfrmSettings::wireDataFolders()
{
    SettingsControls &ui = m_ui;
    connect(ui.btnAddWorkingFolder, &QPushButton::clicked, this,
            &TfrmSettings::btnAddWorkingFolderClick);
    connect(ui.btnDeleteWorkingFolder, &QPushButton::clicked, this,
            &TfrmSettings::btnDeleteWorkingFolderClick);
    connect(ui.lbFolders, &QListWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (QListWidgetItem *item = m_ui.lbFolders->itemAt(at)) {
            m_ui.lbFolders->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
            m_ui.pmFolders->popup(m_ui.lbFolders->viewport()->mapToGlobal(at));
        }
    });
    connect(ui.lbFolders, &QListWidget::itemDoubleClicked, this,
            &TfrmSettings::SetAsCurrentWorkingFolder1Click);
    connect(ui.SetAsCurrentWorkingFolder1, &QAction::triggered, this,
            &TfrmSettings::SetAsCurrentWorkingFolder1Click);
    connect(ui.SetAsImportFromFolder1, &QAction::triggered, this, [this] {
        if (QListWidgetItem *item = m_ui.lbFolders->currentItem()) {
            m_ui.txtImportFrom->setText(item->text());
            m_ui.txtImportFrom->setToolTip(item->text());
        }
    });
}

void TfrmSettings::hotKeyBoxChanged()
{
    m_changeHotKey = true;
    const HotKeyFields chosen{selectedText(m_ui.cbHK1), selectedText(m_ui.cbHK2),
                              selectedText(m_ui.cbHK3)};
    const HotKeyFields kept = ApplyHotKeyRules(chosen);
    if (kept.modifier2 != chosen.modifier2)
        m_ui.cbHK2->setCurrentIndex(0);
    if (kept.key != chosen.key)
        m_ui.cbHK3->setCurrentIndex(-1);
}

bool TfrmSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui.edHotKeyRecorder && event->type() == QEvent::KeyPress)
        return recordHotKey(watched, event);
    return QDialog::eventFilter(watched, event);
}

bool TfrmSettings::recordHotKey(QObject *, QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    // Tab and Escape keep their meaning in the dialog.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape)
        return false;
    const QString keyText = hotKeyKeyText(key->key());
    QStringList modifiers;
    if (key->modifiers() & Qt::ControlModifier)
        modifiers.append(QStringLiteral("CTRL"));
    if (key->modifiers() & Qt::AltModifier)
        modifiers.append(QStringLiteral("ALT"));
    if (key->modifiers() & Qt::ShiftModifier)
        modifiers.append(QStringLiteral("SHIFT"));
    // A combination is taken once its key is pressed with one or two modifiers.
    if (keyText.isEmpty() || modifiers.isEmpty() || modifiers.size() > 2)
        return true;
    selectText(m_ui.cbHK1, modifiers.value(0));
    selectText(m_ui.cbHK2, modifiers.value(1));
    selectText(m_ui.cbHK3, keyText);
    m_ui.edHotKeyRecorder->setText(hotKeyString({modifiers.value(0), modifiers.value(1), keyText}));
    return true;
}

void TfrmSettings::btnForbiddenAppsClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString());
    if (!path.isEmpty())
        m_ui.mApps->appendPlainText(QFileInfo(path).fileName());
}

void TfrmSettings::beSoundFileBrowse()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("MP3 (*.mp3);;WAV (*.wav)"));
    if (path.isEmpty())
        return;
    m_ui.beSoundFile->setText(path);
    m_ui.btnPlaySound->setEnabled(QFileInfo(path).isFile());
}

void TfrmSettings::btnPlaySoundClick()
{
    const QString text = m_ui.beSoundFile->text();
    m_sound->PlaySoundFile(text.contains(QLatin1Char('/')) ? text
                                                           : m_ctx.folders.SettingsFolder + text);
}

void TfrmSettings::btnAddExtensionClick()
{
    QList<CheckEntry> entries = checkListEntries(m_ui.clbExtensions);
    if (AddCheckEntry(entries, NormalizeExtension(m_ui.beNewExtension->text())))
        fillCheckList(m_ui.clbExtensions, entries);
    m_ui.beNewExtension->clear();
}

QString TfrmSettings::folderRefusal(const QString &folder) const
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return Translate(m_ctx, QStringLiteral("The folder does not exist")) +
               QStringLiteral(":\r\n") + folder;
    if (!info.isWritable())
        return Translate(m_ctx, QStringLiteral("The folder cannot be written")) +
               QStringLiteral(":\r\n") + folder;
    return {};
}

QString TfrmSettings::workingFolderRefusal(const QString &folder) const
{
    if (const QString refusal = folderRefusal(folder); !refusal.isEmpty())
        return refusal;
    // The local data folder is the program's own whatever it holds.
    if (folder == m_ctx.folders.LocalDataFolder)
        return {};
    const QStringList foreign = ForeignEntries(folder);
    if (foreign.isEmpty())
        return {};
    return Translate(m_ctx, QStringLiteral("This folder holds files of its own and no items. "
                                           "Choose an empty folder or a data folder")) +
           QStringLiteral(":\r\n") + folder + QStringLiteral("\r\n\r\n") + NameList(foreign);
}

void TfrmSettings::btnAddFolderClick()
{
    const std::optional<QString> chosen = m_ctx.prompter->folderName();
    if (!chosen || chosen->isEmpty())
        return;
    const QString folder = QDir(*chosen).absolutePath() + QLatin1Char('/');
    const Folders &f = m_ctx.folders;
    // The program's own folders are never watched.
    if (f.ownsPath(folder) || !m_ui.clbFolders->findItems(folder, Qt::MatchExactly).isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        m_ctx.prompter->messageBox(folderRefusal(folder), MessageButtons::Ok, MessageKind::Error);
        return;
    }
    QList<CheckEntry> entries = checkListEntries(m_ui.clbFolders);
    AddCheckEntry(entries, folder);
    fillCheckList(m_ui.clbFolders, entries);
}

void TfrmSettings::btnAddWorkingFolderClick()
{
    const std::optional<QString> chosen = m_ctx.prompter->folderName();
    if (!chosen || chosen->isEmpty())
        return;
    const QString folder = QDir(*chosen).absolutePath() + QLatin1Char('/');
    if (const QString refusal = folderRefusal(folder); !refusal.isEmpty()) {
        m_ctx.prompter->messageBox(refusal, MessageButtons::Ok, MessageKind::Error);
        return;
    }
    if (!m_ui.lbFolders->findItems(folder, Qt::MatchExactly).isEmpty())
        return;
    m_ui.lbFolders->addItem(folder);
    m_ui.lbFolders->item(m_ui.lbFolders->count() - 1)->setToolTip(folder);
}

void TfrmSettings::btnDeleteWorkingFolderClick()
{
    // Entry 0, the local data folder, always stays.
    for (int i = m_ui.lbFolders->count() - 1; i > 0; --i) {
        if (m_ui.lbFolders->item(i)->isSelected())
            delete m_ui.lbFolders->takeItem(i);
    }
}

void TfrmSettings::SetAsCurrentWorkingFolder1Click()
{
    const QListWidgetItem *item = m_ui.lbFolders->currentItem();
    if (!item)
        return;
    if (const QString refusal = workingFolderRefusal(item->text()); !refusal.isEmpty()) {
        m_ctx.prompter->messageBox(refusal, MessageButtons::Ok, MessageKind::Error);
        return;
    }
    m_ui.txtCurrentFolder->setText(item->text());
    m_ui.txtCurrentFolder->setToolTip(item->text());
    m_changedWorkingFolder = true;
}

void TfrmSettings::cxLabel12Click()
{
    CreateMenuEntry(m_programPath);
}

void TfrmSettings::btnOKClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SettingsValues values = currentValues();
    WriteSettingsValues(*m_ctx.Settings, values);
    {
        // The keyring takes the password out of the file when it runs.
        SecretStore keyring;
        SecretSetting(*m_ctx.Settings, keyring, keys::Pass).write(values.pass);
    }
    Q_EMIT aeroApplied(values.aero);
    bool ok = SaveWorkingFolder(m_ctx, values.currentFolder);
    if (!StoreSoundFile(m_ctx, values.soundFile)) {
        ok = false;
        m_ctx.prompter->messageBox(Translate(m_ctx, QStringLiteral("Cannot copy the sound file")) +
                                       QStringLiteral(":\r\n") + values.soundFile,
                                   MessageButtons::Ok, MessageKind::Error);
    }
    const AutostartResult startup =
        SetStartWithWindows(m_ui.cbStartup->isChecked(), false, m_programPath);
    if (!startup.ok && !startup.error.isEmpty()) {
        m_ctx.prompter->messageBox(
            Translate(m_ctx, QStringLiteral("Failed. Try running Quorvo \"as administrator\"\r\n") +
                                 startup.error),
            MessageButtons::Ok, MessageKind::Error);
    }
    // Saved whatever failed above, so that what was written is kept.
    if (!SaveSettings(m_ctx))
        ok = false;
    if (m_maintenance && m_ui.cbZip->isChecked() != m_currentlyZipped)
        m_maintenance->ConvertStorage(m_ui.cbZip->isChecked(), m_currentlyZipped);
    m_currentlyZipped = m_ui.cbZip->isChecked();
    QApplication::restoreOverrideCursor();
    if (ok)
        accept();
}

} // namespace quorvo
