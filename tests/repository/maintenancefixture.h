#pragma once

#include "core/settingkeys.h"
#include "filetree.h"
#include "repository/appstate.h"
#include "repository/repositoryfile.h"
#include "scriptedprompter.h"

#include <QTemporaryDir>
#include <memory>

namespace quorvo::test {

// A data folder of its own (with its settings, versions and work folders) and an item table
// whose changes are saved as the program saves them.
struct MaintenanceFixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();

    MaintenanceFixture()
    {
        state->folders.setDataFolder(dir.filePath(QStringLiteral("data/")));
        for (const QString &f : {state->folders.VersionsFolder, state->folders.TempFolder})
            QDir().mkpath(f);
        state->prompter = &prompter;
        state->icons.setBuiltIns();
        state->icons.addMissingChoices();
    }

    QString data() const { return state->folders.DataFolder; }
    ItemTable &table() { return state->cdsClipboardData; }
    void setZip(bool zipped) { writeSetting(*state->Settings, keys::ZipFolder, zipped); }

    std::int32_t add(std::int32_t kind, const QString &caption, const QString &content = {})
    {
        ItemRecord r;
        r.ContentType = kind;
        r.Caption = caption;
        r.TheContent = content.isEmpty() ? caption : content;
        return table().Append(r);
    }
    QStringList captions()
    {
        QStringList out;
        for (const ItemRecord &r : table().rows())
            out.append(r.Caption);
        return out;
    }
    // The captions the repository file holds, read back as the next start reads it.
    QStringList savedCaptions()
    {
        state->Saver.close();
        AppState reader;
        reader.folders = state->folders;
        ItemTable saved;
        LoadRepository(reader, saved);
        QStringList out;
        for (const ItemRecord &r : saved.rows())
            out.append(r.Caption);
        return out;
    }
};

} // namespace quorvo::test
