#pragma once

#include "shell/tshchangenotify.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace quorvo::test {

// What the notifier's three handlers were given, as "create:<path>", "update:<path>" and
// "rename:<old>><new>", paths relative to base.
struct EventRecorder
{
    explicit EventRecorder(const QString &basePath) : base(basePath) {}

    QString base;
    QStringList events;
    int sentinels = 0;

    QString rel(const QString &path) const
    {
        return path.startsWith(base) ? path.mid(base.size()) : path;
    }
    // Records the notices reaching the three handlers; handlers already assigned still run.
    void attach(TSHChangeNotify &cn)
    {
        cn.OnCreate = [this, inner = cn.OnCreate](TSHChangeNotify &s, quint32 f, const QString &p) {
            events.append(QStringLiteral("create:") + rel(p));
            if (inner)
                inner(s, f, p);
        };
        cn.OnUpdateItem = [this, inner = cn.OnUpdateItem](TSHChangeNotify &s, quint32 f,
                                                          const QString &p) {
            events.append(QStringLiteral("update:") + rel(p));
            if (inner)
                inner(s, f, p);
        };
        cn.OnRenameItem = [this, inner = cn.OnRenameItem](TSHChangeNotify &s, quint32 f,
                                                          const QString &a, const QString &b) {
            events.append(QStringLiteral("rename:") + rel(a) + u'>' + rel(b));
            if (inner)
                inner(s, f, a, b);
        };
    }

    // Writes a marker file in folder and runs the event loop until its notice arrived: the
    // kernel queues notices in order, so every earlier one has been handled then. The
    // marker's own notices are taken out of the list.
    bool settle(const QString &folder)
    {
        const QString name = QStringLiteral("zz-sentinel-%1").arg(++sentinels);
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.close();
        const QString mark = QStringLiteral("create:") + rel(f.fileName());
        const bool seen = QTest::qWaitFor([&] { return events.contains(mark); }, 20000);
        events.removeIf([&](const QString &e) { return e.contains(name); });
        QFile::remove(f.fileName());
        return seen;
    }
};

inline bool writeFile(const QString &path, const QByteArray &data = "data")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace quorvo::test
