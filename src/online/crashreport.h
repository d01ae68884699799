#pragma once

#include <QList>
#include <QString>

namespace quorvo {

// The report a crash leaves in the settings folder until the next start offers it.
inline constexpr const char *SavedCrashReportName = "crashreport.txt";

// The lines every report starts with: the program's version, the Qt and system versions.
QString CrashReportHeader();

// The process's threads, one line each: id, name and state.
QString CrashReportThreads();

// Return addresses as "#n function at file:line (module)", named after the fact through
// addr2line from the process's memory map (`maps`, as /proc/self/maps reads); an address
// that cannot be named keeps its module and offset. firstIsExact: the first frame is where
// a signal interrupted the thread, not a return address.
QString SymbolizeFrames(const QList<quintptr> &frames, const QString &maps,
                        bool firstIsExact = true);

// This process's memory map, as /proc/self/maps reads now.
QString CurrentMemoryMap();

// The stack of the calling thread, named; skip: frames of the caller to leave out.
QString CurrentStack(int skip);

// The report a fatal error left in settingsFolder, named, without the memory map it carried;
// the file is removed, so it is offered once. Empty when there is none.
QString TakeSavedCrashReport(const QString &settingsFolder);

// A report identical to one already reported in this run is not reported again: true for
// the first time of `signature` only.
bool IsFirstReport(const QString &signature);

} // namespace quorvo
