#include "core/languagelist.h"

#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/translation.h"

#include <QDir>
#include <QFileInfo>

namespace quorvo {

namespace {

const QString English = QStringLiteral("English");

QString selectedText(const LanguageBox &box)
{
    const int i = box.selectedIndex();
    return i >= 0 && i < box.entryCount() ? box.entry(i) : QString();
}

} // namespace

void FillLanguageList(CoreContext &ctx, LanguageBox &box)
{
    box.clearEntries();
    box.addEntry(English);
    // Case-sensitive, as Translate opens exactly Language + ".clf".
    QDir dir(ctx.folders.SettingsFolder, QStringLiteral("*.clf"), QDir::Name | QDir::IgnoreCase,
             QDir::Files | QDir::Readable);
    dir.setFilter(dir.filter() | QDir::CaseSensitive);
    for (const QString &name : dir.entryList())
        box.addEntry(name.chopped(4));

    const QString language = readSetting(*ctx.Settings, keys::Language);
    int index = 0;
    for (int i = 0; i < box.entryCount(); ++i) {
        if (box.entry(i).compare(language, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    box.setSelectedIndex(index);
    cbLangsPropertiesChange(ctx, box);
}

void cbLangsPropertiesChange(CoreContext &ctx, LanguageBox &box)
{
    const QString chosen = selectedText(box);
    if (chosen.trimmed().isEmpty())
        return;

    if (QFileInfo(ctx.folders.SettingsFolder + chosen + QStringLiteral(".clf")).isFile()) {
        writeSetting(*ctx.Settings, keys::Language, chosen);
        SaveSettings(ctx);
        box.retranslateDialog();
        return;
    }

    if (box.selectedIndex() != 0) {
        box.setSelectedIndex(0);
        cbLangsPropertiesChange(ctx, box);
    }
    if (chosen != English) {
        box.setLabelText(Translate(ctx, QStringLiteral("Translation file does not exist")));
        return;
    }

    if (readSetting(*ctx.Settings, keys::Language) == English)
        return;
    writeSetting(*ctx.Settings, keys::Language, English);
    SaveSettings(ctx);
    box.setLabelText(Translate(ctx, QStringLiteral("This will require a restart of Quorvo")));
}

} // namespace quorvo
