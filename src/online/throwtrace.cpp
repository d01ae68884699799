// Notes the stack at every throw of the program's own code, so that a report of an
// exception that escaped an event handler names the function that threw it, not just the
// handler that caught it. Linked into the executables with -Wl,--wrap=__cxa_throw.
#include <execinfo.h>
#include <typeinfo>

namespace {

constexpr int MaxFrames = 64;
thread_local void *t_frames[MaxFrames];
thread_local int t_count = 0;
thread_local void *t_object = nullptr;

} // namespace

extern "C" {

[[noreturn]] void __real___cxa_throw(void *object, std::type_info *type, void (*destroy)(void *));

[[noreturn]] void __wrap___cxa_throw(void *object, std::type_info *type, void (*destroy)(void *))
{
    void *frames[MaxFrames];
    const int count = backtrace(frames, MaxFrames);
    // Kept from the throwing function on, whatever the unwinder put before it.
    void *const caller = __builtin_return_address(0);
    int first = 0;
    while (first < count && frames[first] != caller)
        ++first;
    if (first == count)
        first = 0;
    t_count = 0;
    for (int i = first; i < count; ++i)
        t_frames[t_count++] = frames[i];
    t_object = object;
    __real___cxa_throw(object, type, destroy);
}

// The stack and the exception object of the last throw on this thread; read by the crash
// handler, which uses the stack only for the same object.
int quorvo_thrown_frames(void ***frames, void **object)
{
    *frames = t_frames;
    *object = t_object;
    return t_count;
}
}
