// Preloaded into a program (LD_PRELOAD), makes every flush of a file to the disk (fsync, fdatasync) take
// SLOW_FLUSH_MS milliseconds longer (50 when unset), as a slow or busy disk does.

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using Flush = int (*)(int);

void wait()
{
    const char *text = std::getenv("SLOW_FLUSH_MS");
    const long ms = text ? std::strtol(text, nullptr, 10) : 50;
    if (ms > 0)
        usleep(static_cast<useconds_t>(ms * 1000));
}

Flush next(const char *name) { return reinterpret_cast<Flush>(dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" int fsync(int fd)
{
    static const Flush real = next("fsync");
    wait();
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const Flush real = next("fdatasync");
    wait();
    return real(fd);
}
