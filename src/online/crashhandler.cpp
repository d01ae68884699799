#include "online/crashhandler.h"

#include "online/crashreport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMetaObject>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <typeinfo>
#include <ucontext.h>
#include <unistd.h>

// Defined by throwtrace.cpp in the executables that note the stack of each throw.
extern "C" int quorvo_thrown_frames(void ***frames, void **object) __attribute__((weak));

namespace quorvo {

namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the signal handler needs is prepared at installation: it may not allocate.
char g_reportPath[4096];
char g_header[4096];
std::atomic_flag g_fatalOnce = ATOMIC_FLAG_INIT;
alignas(16) char g_alternateStack[128 * 1024];
std::function<void(const QString &)> g_reporter;

void put(int fd, const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

// Appends to a fixed buffer without allocating; the text is cut at the buffer's end.
struct SafeText
{
    char buffer[512] = {};
    size_t length = 0;

    SafeText &operator<<(const char *text)
    {
        while (*text && length + 1 < sizeof buffer)
            buffer[length++] = *text++;
        return *this;
    }
    SafeText &number(unsigned long value, unsigned base)
    {
        char digits[32];
        int i = 0;
        do {
            digits[i++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0 && i < 31);
        char reversed[32];
        for (int k = 0; k < i; ++k)
            reversed[k] = digits[i - 1 - k];
        reversed[i] = '\0';
        return *this << reversed;
    }
};

void copyFile(int fd, const char *path)
{
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(in, buffer, sizeof buffer)) > 0) {
        if (::write(fd, buffer, size_t(n)) != n)
            break;
    }
    ::close(in);
}

struct LinuxDirent64
{
    unsigned long long d_ino;
    long long d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

void putThreads(int fd)
{
    const int dir = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    alignas(8) char buffer[4096];
    long n;
    while ((n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0) {
        for (long offset = 0; offset < n;) {
            const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer + offset);
            offset += entry->d_reclen;
            if (entry->d_name[0] == '.')
                continue;
            SafeText path;
            path << "/proc/self/task/" << entry->d_name << "/comm";
            put(fd, "  ");
            put(fd, entry->d_name);
            put(fd, " ");
            copyFile(fd, path.buffer);
        }
    }
    ::close(dir);
}

// The report of a fatal error, with raw addresses and the memory map to name them by at the
// next start. Only async-signal-safe calls (backtrace's unwinder was loaded at installation).
void writeFatalReport(const char *error, const void *faultPc, int skip)
{
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    put(fd, g_header);
    put(fd, "Error: ");
    put(fd, error);
    put(fd, "\nStack:\n");
    void *frames[64];
    const int count = backtrace(frames, 64);
    int first = skip;
    for (int i = 0; faultPc && i < count; ++i) {
        if (frames[i] == faultPc) {
            first = i;
            break;
        }
    }
    for (int i = first; i < count; ++i) {
        SafeText line;
        line << "0x";
        line.number(reinterpret_cast<unsigned long>(frames[i]), 16) << "\n";
        put(fd, line.buffer);
    }
    put(fd, "Threads:\n");
    putThreads(fd);
    put(fd, "Maps:\n");
    copyFile(fd, "/proc/self/maps");
    ::close(fd);
}

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void onFatalSignal(int signal, siginfo_t *info, void *context)
{
    if (!g_fatalOnce.test_and_set()) {
        SafeText error;
        error << "signal " << signalName(signal) << " (";
        error.number(unsigned(signal), 10) << "), address 0x";
        error.number(reinterpret_cast<unsigned long>(info ? info->si_addr : nullptr), 16);
        const void *pc = nullptr;
#if defined(__x86_64__)
        pc = reinterpret_cast<const void *>(
            static_cast<ucontext_t *>(context)->uc_mcontext.gregs[REG_RIP]);
#else
        (void)context;
#endif
        writeFatalReport(error.buffer, pc, 2);
    }
    // The handler was reset on entry (SA_RESETHAND): the signal, delivered again when the
    // handler returns, ends the process as it would have without us (core dump included).
    ::raise(signal);
}

QString demangled(const char *name)
{
    int status = 0;
    char *text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result =
        status == 0 && text ? QString::fromLatin1(text) : QString::fromLatin1(name);
    std::free(text);
    return result;
}

// The type and message of the exception in flight (inside a catch block or terminate).
QString exceptionText(const void **object)
{
    const std::type_info *type = abi::__cxa_current_exception_type();
    if (!type)
        return QStringLiteral("no exception");
    QString text = demangled(type->name());
    try {
        throw;
    } catch (const std::exception &e) {
        *object = dynamic_cast<const void *>(&e);
        text += QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return text;
}

void onTerminate()
{
    if (!g_fatalOnce.test_and_set()) {
        const void *object = nullptr;
        const QByteArray what =
            QStringLiteral("std::terminate called (%1)").arg(exceptionText(&object)).toLocal8Bit();
        writeFatalReport(what.constData(), nullptr, 1);
    }
    // abort() must not write a second report over this one.
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// The stack of the exception's throw when it was noted, else the catching place's.
QString exceptionStack(const void *object)
{
    void **frames = nullptr;
    void *thrown = nullptr;
    const int count = quorvo_thrown_frames ? quorvo_thrown_frames(&frames, &thrown) : 0;
    if (count < 1 || !object || object != thrown)
        return CurrentStack(2);
    QList<quintptr> list;
    for (int i = 0; i < count; ++i)
        list.append(reinterpret_cast<quintptr>(frames[i]));
    return SymbolizeFrames(list, CurrentMemoryMap(), false);
}

} // namespace

void CrashHandler::Install(const QString &settingsFolder)
{
    const QByteArray path =
        QFile::encodeName(QDir(settingsFolder).filePath(QString::fromLatin1(SavedCrashReportName)));
    qstrncpy(g_reportPath, path.constData(), sizeof g_reportPath);
    const QByteArray header =
        (QStringLiteral("Quorvo bug report\n") + CrashReportHeader()).toLocal8Bit();
    qstrncpy(g_header, header.constData(), sizeof g_header);
    // The first backtrace loads the unwinder, which allocates: not in the handler.
    void *warmUp[2];
    backtrace(warmUp, 2);

    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : FatalSignals)
        ::sigaction(signal, &action, nullptr);
    std::set_terminate(onTerminate);
}

void CrashHandler::SetReporter(std::function<void(const QString &)> reporter)
{
    g_reporter = std::move(reporter);
}

void CrashHandler::EventHandlerException(QObject *receiver, QEvent *event)
{
    const void *object = nullptr;
    const QString error =
        QStringLiteral("exception %1 escaped the handler of event %2 sent to %3 \"%4\"")
            .arg(exceptionText(&object))
            .arg(event ? int(event->type()) : -1)
            .arg(receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString(),
                 receiver ? receiver->objectName() : QString());
    const QString stack = exceptionStack(object);
    const QString report = QStringLiteral("Quorvo bug report\n") + CrashReportHeader() +
                           QStringLiteral("Time: %1\nError: %2\nStack:\n%3Threads:\n%4")
                               .arg(QDateTime::currentDateTime().toString(Qt::ISODate), error,
                                    stack, CrashReportThreads());
    Deliver(error + stack, report);
}

void CrashHandler::Deliver(const QString &signature, const QString &report,
                           const QString &savedFile)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || (!signature.isEmpty() && !IsFirstReport(signature)))
        return;
    // Never inside the failed handling itself: the reporter may ask the user.
    QMetaObject::invokeMethod(
        app,
        [report, savedFile] {
            if (!savedFile.isEmpty())
                QFile::remove(savedFile);
            if (g_reporter)
                g_reporter(report);
        },
        Qt::QueuedConnection);
}

} // namespace quorvo
