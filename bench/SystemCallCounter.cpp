#include "SystemCallCounter.h"

#include <cstddef>

namespace
{
thread_local long writeCalls = 0;
} // namespace

long SystemCallCounter::writes() noexcept
{
    return writeCalls;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

bool SystemCallCounter::available() noexcept
{
    return false;
}

#else

#include <sys/syscall.h>
#include <unistd.h>

bool SystemCallCounter::available() noexcept
{
    return true;
}

// The program's write() counts and passes the call straight to the kernel.
extern "C" ssize_t write(int fd, const void* buffer, std::size_t count)
{
    ++writeCalls;
    return (ssize_t)syscall(SYS_write, fd, buffer, count);
}

#endif
