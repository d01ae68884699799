// libFuzzer target for the repository packet reader. The input is a deciphered repository
// file; every input must end in a table or an error, without a crash, undefined behaviour or
// an allocation out of proportion to the input, and any table it gives must keep the promises
// the rest of the program relies on (checked below; a broken one aborts the run).
#include "repository/appstate.h"
#include "repository/repositoryfile.h"
#include "repository/tablepacket.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace quorvo;

namespace {

void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

void checkTable(ItemTable &table)
{
    const std::int32_t next = table.nextId();
    require(next >= 1 && next < std::numeric_limits<std::int32_t>::max(), "next ID in range");
    for (const ItemRecord &r : table.rows()) {
        require(r.ID < next, "every ID below the next ID");
        require(isCalendarDays(r.LastUsed) && isCalendarDays(r.ReminderDate), "dates shown");
        require(r.Caption.size() <= CaptionWidth && r.Group.size() <= GroupWidth, "widths kept");
    }
    require(table.Append({}) == next && table.nextId() == next + 1, "a new item takes the next ID");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Read-only: a migration must not write a repository file in the working folder.
    static AppState *const state = [] {
        auto *s = new AppState;
        s->RepositoryReadOnly = true;
        return s;
    }();
    const QByteArray packet =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    ItemTable table;
    if (LoadTablePacket(*state, packet, table)) {
        checkTable(table);
    } else {
        // What is recovered when the file turns out damaged.
        TablePacketReader reader;
        if (reader.open(packet, nullptr)) {
            std::vector<ItemRecord> rows;
            reader.recoverRows(rows, !layoutMatches(reader.fields()));
            table.takeData(std::move(rows), reader.nextId());
            checkTable(table);
        }
    }
    // The import's table takes any layout unchanged.
    ItemTable imported(ItemTable::Layout::NoFields);
    if (LoadTablePacket(*state, packet, imported))
        checkTable(imported);
    return 0;
}
