#include "app/commandline.h"

#include "capture/textlines.h"
#include "core/settingsfile.h"
#include "repository/appstate.h"
#include "repository/itemtable.h"
#include "repository/repositoryfile.h"
#include "ui/itemlist/searchfilter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <algorithm>
#include <numeric>

namespace quorvo {

namespace {

const char *kindName(CliRequest::Kind kind)
{
    switch (kind) {
    case CliRequest::Kind::Start:
        return "start";
    case CliRequest::Kind::List:
        return "list";
    case CliRequest::Kind::Search:
        return "search";
    case CliRequest::Kind::Copy:
        return "copy";
    case CliRequest::Kind::Add:
        return "add";
    case CliRequest::Kind::ToggleActive:
        return "toggle-active";
    case CliRequest::Kind::Show:
        return "show";
    case CliRequest::Kind::Menu:
        return "menu";
    case CliRequest::Kind::Quit:
        return "quit";
    case CliRequest::Kind::Version:
        return "version";
    case CliRequest::Kind::Help:
        return "help";
    }
    return "";
}

CliReply usage(const QString &message)
{
    return {ExitUsage, {}, message + QStringLiteral("\nTry 'quorvo --help'.\n")};
}

// An ID as the item table holds them: a whole number from 1 up.
bool parseId(const QString &text, std::int32_t &id)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 1 || value > std::numeric_limits<std::int32_t>::max())
        return false;
    id = static_cast<std::int32_t>(value);
    return true;
}

// The text to add: valid UTF-8, not too large, something left after trimming.
bool checkedText(const QByteArray &bytes, QString &text, QString &error)
{
    if (bytes.size() > MaxAddBytes) {
        error = QStringLiteral("The text to add is larger than %1 MiB.").arg(MaxAddBytes >> 20);
        return false;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decode(bytes);
    if (decode.hasError()) {
        error = QStringLiteral("The text to add is not valid UTF-8.");
        return false;
    }
    if (TrimControls(text).isEmpty()) {
        error = QStringLiteral("There is no text to add.");
        return false;
    }
    return true;
}

// One line of a plain listing: no control character may break it.
QString oneLine(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    return out;
}

} // namespace

QJsonObject CliRequest::toJson() const
{
    return {{"command", QLatin1String(kindName(kind))},
            {"limit", limit},
            {"json", json},
            {"word", word},
            {"id", id},
            {"text", text}};
}

bool CliRequest::fromJson(const QJsonObject &object, CliRequest &request, QString *error)
{
    const QString command = object.value("command").toString();
    request = CliRequest{};
    bool known = false;
    for (int k = int(Kind::Start); k <= int(Kind::Help); ++k) {
        if (command == QLatin1String(kindName(Kind(k)))) {
            request.kind = Kind(k);
            known = true;
        }
    }
    request.limit = object.value("limit").toInt(-1);
    request.json = object.value("json").toBool();
    request.word = object.value("word").toString();
    request.id = object.value("id").toInt(0);
    request.text = object.value("text").toString();
    QString problem;
    if (!known)
        problem = QStringLiteral("unknown command");
    else if (request.limit < -1)
        problem = QStringLiteral("bad limit");
    else if (request.kind == Kind::Copy && request.id < 1)
        problem = QStringLiteral("bad ID");
    else if (request.kind == Kind::Add &&
             (request.text.size() > MaxAddBytes || TrimControls(request.text).isEmpty()))
        problem = QStringLiteral("bad text");
    else if (request.kind == Kind::Search && request.word.isEmpty())
        problem = QStringLiteral("no search word");
    if (error)
        *error = problem;
    return problem.isEmpty();
}

QJsonObject CliReply::toJson() const
{
    return {{"code", code}, {"out", out}, {"err", err}};
}

CliReply CliReply::fromJson(const QJsonObject &object)
{
    return {object.value("code").toInt(ExitFailed), object.value("out").toString(),
            object.value("err").toString()};
}

QByteArray readInputAtMost(FILE *in, qsizetype limit)
{
    QFile file;
    if (!file.open(in, QIODevice::ReadOnly))
        return {};
    // A pipe gives what it holds at each read, not all that is still to come.
    QByteArray bytes;
    while (bytes.size() < limit) {
        const QByteArray more = file.read(limit - bytes.size());
        if (more.isEmpty())
            break;
        bytes += more;
    }
    return bytes;
}

QString commandLineHelp()
{
    return QStringLiteral(
        "Usage: quorvo [command]\n"
        "Without a command Quorvo starts, or brings the running window to the front.\n\n"
        "Commands (answered by the running Quorvo; --list and --search also without it):\n"
        "  --list [--limit N] [--json]      the items, most recently used first\n"
        "  --search WORD [--limit N] [--json]\n"
        "                                   the items the main window's search finds\n"
        "  --copy ID                        put the item with that ID on the clipboard\n"
        "  --add TEXT                       keep a text item and print its ID (TEXT \"-\":\n"
        "                                   standard input, at most 16 MiB)\n"
        "  --toggle-active                  switch capturing the clipboard on or off\n"
        "  --show                           bring the window to the front\n"
        "  --menu                           pop up the hot-key menu at the pointer (for a\n"
        "                                   key binding of the desktop, as under Wayland)\n"
        "  --quit                           end the running Quorvo\n"
        "  --version                        the version\n"
        "  --help                           this text\n\n"
        "Exit codes: 0 done, 2 wrong command line, 3 Quorvo is not running, 4 no such item,\n"
        "5 the running Quorvo could not do it.\n");
}

CliParse parseCommandLine(const QStringList &args,
                          const std::function<QByteArray(qsizetype limit)> &readInput)
{
    CliParse result;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption list("list"), json("json"), toggle("toggle-active"), show("show"),
        menu("menu"), quit("quit"), version("version"), help(QStringList{"help", "h"});
    const QCommandLineOption limit("limit", {}, "N"), search("search", {}, "WORD"),
        copy("copy", {}, "ID"), add("add", {}, "TEXT");
    parser.addOptions(
        {list, json, toggle, show, menu, quit, version, help, limit, search, copy, add});
    if (!parser.parse(args)) {
        result.error = usage(parser.errorText());
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = usage(QStringLiteral("Unexpected argument '%1'.")
                                 .arg(parser.positionalArguments().constFirst()));
        return result;
    }
    using Kind = CliRequest::Kind;
    const std::pair<const QCommandLineOption *, Kind> commands[] = {
        {&list, Kind::List}, {&search, Kind::Search},       {&copy, Kind::Copy},
        {&add, Kind::Add},   {&toggle, Kind::ToggleActive}, {&show, Kind::Show},
        {&menu, Kind::Menu}, {&quit, Kind::Quit},           {&version, Kind::Version},
        {&help, Kind::Help}};
    int given = 0;
    for (const auto &[option, kind] : commands) {
        if (parser.isSet(*option)) {
            result.request.kind = kind;
            given += int(parser.values(*option).size() > 1 ? 2 : 1);
        }
    }
    CliRequest &r = result.request;
    if (given > 1) {
        result.error = usage(QStringLiteral("Give one command at a time."));
        return result;
    }
    const bool listing = r.kind == Kind::List || r.kind == Kind::Search;
    if ((parser.isSet(limit) || parser.isSet(json)) && !listing) {
        result.error = usage(QStringLiteral("--limit and --json go with --list or --search."));
        return result;
    }
    if (parser.isSet(limit)) {
        bool ok = false;
        r.limit = parser.value(limit).toInt(&ok);
        if (!ok || r.limit < 0) {
            result.error = usage(QStringLiteral("--limit needs a whole number from 0 up."));
            return result;
        }
    }
    r.json = parser.isSet(json);
    if (r.kind == Kind::Search) {
        r.word = parser.value(search);
        if (r.word.trimmed().isEmpty()) {
            result.error = usage(QStringLiteral("--search needs a word."));
            return result;
        }
    }
    if (r.kind == Kind::Copy && !parseId(parser.value(copy), r.id)) {
        result.error = usage(QStringLiteral("--copy needs the ID of an item (a whole number "
                                            "from 1 up), not '%1'.")
                                 .arg(parser.value(copy)));
        return result;
    }
    if (r.kind == Kind::Add) {
        const QString value = parser.value(add);
        const QByteArray bytes = value == u"-" ? readInput(MaxAddBytes + 1) : value.toUtf8();
        QString error;
        if (!checkedText(bytes, r.text, error))
            result.error = usage(error);
    }
    return result;
}

CliReply listItems(const ItemTable &table, const CliRequest &request)
{
    std::vector<int> rows(size_t(table.size()));
    std::iota(rows.begin(), rows.end(), 0);
    if (request.kind == CliRequest::Kind::Search) {
        const SearchFilter filter(request.word);
        std::erase_if(rows, [&](int row) { return !filter.accepts(table.at(row)); });
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return table.at(a).LastUsed > table.at(b).LastUsed; });
    if (request.limit >= 0 && size_t(request.limit) < rows.size())
        rows.resize(size_t(request.limit));
    CliReply reply;
    if (request.json) {
        QJsonArray items;
        for (const int row : rows) {
            const ItemRecord &r = table.at(row);
            items.append(QJsonObject{{"id", r.ID},
                                     {"caption", r.Caption},
                                     {"contentType", r.ContentType},
                                     {"lastUsed", daysToDateTime(r.LastUsed).toString(Qt::ISODate)},
                                     {"timesUsed", qint64(r.TimesUsed)},
                                     {"favorite", r.Favorite},
                                     {"group", r.Group}});
        }
        reply.out = QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Indented));
        return reply;
    }
    for (const int row : rows) {
        const ItemRecord &r = table.at(row);
        reply.out += QStringLiteral("%1\t%2\n").arg(r.ID).arg(oneLine(r.Caption));
    }
    return reply;
}

CliReply listStoredItems(const CliRequest &request, const QString &appFolder)
{
    Folders folders = Folders::startup(appFolder);
    const QString working = ReadCurrentWorkingFolder(folders);
    if (QFileInfo(QDir(working).filePath(QStringLiteral("VelmoraSettings"))).isDir())
        folders.setDataFolder(working);
    // Read as another program would: a state without folders of its own that never saves,
    // so that nothing is moved aside, recovered or written, in the data folder or anywhere
    // else. A list of an older layout is migrated in memory only.
    AppState reader;
    reader.RepositoryReadOnly = true;
    ItemTable table;
    if (!QFileInfo::exists(folders.SettingsFolder + QLatin1String(RepositoryFileName)))
        return listItems(table, request);
    const RepositoryLoad load = LoadRepository(reader, table, folders.SettingsFolder);
    if (!load.ok)
        return {
            ExitFailed, {}, QStringLiteral("The item list cannot be read: %1\n").arg(load.error)};
    return listItems(table, request);
}

} // namespace quorvo
