#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace quorvo {

class ItemTable;

// What `quorvo` was asked for on its command line.
struct CliRequest
{
    enum class Kind {
        Start,
        List,
        Search,
        Copy,
        Add,
        ToggleActive,
        Show,
        Menu,
        Quit,
        Version,
        Help
    };
    Kind kind = Kind::Start;
    int limit = -1; // List and Search: at most this many items; -1 all
    bool json = false;
    QString word;        // Search
    std::int32_t id = 0; // Copy
    QString text;        // Add

    // The request as the running program receives it, and back; fromJson checks every field
    // as the command line does.
    QJsonObject toJson() const;
    static bool fromJson(const QJsonObject &object, CliRequest &request, QString *error);
};

// The answer to a request: what goes to standard output and standard error, and the exit code.
struct CliReply
{
    int code = 0;
    QString out;
    QString err;

    QJsonObject toJson() const;
    static CliReply fromJson(const QJsonObject &object);
};

// Exit codes besides 0.
inline constexpr int ExitUsage = 2;      // the command line itself is wrong
inline constexpr int ExitNotRunning = 3; // the command needs the running program
inline constexpr int ExitNoItem = 4;     // no item with that ID
inline constexpr int ExitFailed = 5;     // the running program could not do it

// The largest text --add takes.
inline constexpr qsizetype MaxAddBytes = 16 * 1024 * 1024;

struct CliParse
{
    CliRequest request;
    CliReply error; // code != 0: the command line cannot be carried out
};

// args: the whole command line, the program first. readInput gives standard input for
// "--add -" (at most limit bytes plus one, so that a larger input shows).
CliParse parseCommandLine(const QStringList &args,
                          const std::function<QByteArray(qsizetype limit)> &readInput);

// What the stream in holds up to its end, at most limit bytes ("--add -" from standard
// input).
QByteArray readInputAtMost(FILE *in, qsizetype limit);

// The help text of the command line.
QString commandLineHelp();

// --list and --search over table: the most recently used items first.
CliReply listItems(const ItemTable &table, const CliRequest &request);
// The same over the item list as saved, for when Quorvo is not running; appFolder: the
// program's folder.
CliReply listStoredItems(const CliRequest &request, const QString &appFolder);

} // namespace quorvo
