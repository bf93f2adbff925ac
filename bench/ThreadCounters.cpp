#include "ThreadCounters.h"

#include <cstdlib>
#include <new>

namespace
{
// Per thread: JUCE's timer thread allocates now and then while a benchmark runs.
thread_local long allocations = 0;
thread_local long writeCalls = 0;
} // namespace

long ThreadCounters::allocations() noexcept
{
    return ::allocations;
}

long ThreadCounters::writes() noexcept
{
    return writeCalls;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

bool ThreadCounters::countsWrites() noexcept
{
    return false;
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (auto* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// GCC takes the replaced pair for a mismatch once it inlines both into one function.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#else

#include <sys/syscall.h>
#include <unistd.h>

bool ThreadCounters::countsWrites() noexcept
{
    return true;
}

// The program's write() counts and passes the call straight to the kernel.
extern "C" ssize_t write(int fd, const void* buffer, std::size_t count)
{
    ++writeCalls;
    return (ssize_t)syscall(SYS_write, fd, buffer, count);
}

// The C library's own allocator under the names it exports for this purpose; the program's malloc,
// calloc and realloc (and operator new, which calls malloc) count and pass on to it.
extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* p, std::size_t size);

    void* malloc(std::size_t size) noexcept
    {
        ++allocations;
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        ++allocations;
        return __libc_calloc(count, size);
    }

    void* realloc(void* p, std::size_t size) noexcept
    {
        ++allocations;
        return __libc_realloc(p, size);
    }
}

#endif
