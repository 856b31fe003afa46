/*
 * Opens another process as a pidfd and ends it or checks on it through that descriptor. open()
 * turns away identifiers it must not touch, then hands the descriptor to a PidfdProcess, which
 * closes it when destroyed. Where the pidfd system calls are not defined, open() returns null for
 * every identifier.
 */
#include "Tobrin/platform/desktop/DesktopProcessControl.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <limits>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tobrin::desktop {

std::int64_t DesktopProcessControl::ownProcessIdentifier() const { return QCoreApplication::applicationPid(); }

#if defined(Q_OS_LINUX) && defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)

namespace {

// Owns the descriptor; copying is deleted because two copies would close it twice.
class PidfdProcess : public ControlledProcess {
public:
    PidfdProcess(std::int64_t pid, int fd)
        : m_pid(pid)
        , m_fd(fd)
        // Read now, while the descriptor pins the process, so the path is the opened process's own.
        , m_path(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget())
    {
    }
    ~PidfdProcess() override { ::close(m_fd); }
    PidfdProcess(const PidfdProcess &) = delete;
    PidfdProcess &operator=(const PidfdProcess &) = delete;

    std::int64_t processIdentifier() const override { return m_pid; }
    QString executablePath() const override { return m_path; }
    // There is no gentler force quit here than the kill signal.
    bool forceTerminate() override { return signal(SIGKILL); }
    bool kill() override { return signal(SIGKILL); }

    bool isTerminated() const override
    {
        // The descriptor becomes readable once the process has ended.
        pollfd entry { m_fd, POLLIN, 0 };
        // A zero timeout makes this a check that does not wait; a failed poll gives -1 and counts
        // as still running.
        return ::poll(&entry, 1, 0) > 0;
    }

private:
    bool signal(int number) { return ::syscall(SYS_pidfd_send_signal, m_fd, number, nullptr, 0) == 0; }

    std::int64_t m_pid;
    int m_fd;
    QString m_path;
};

} // namespace

std::unique_ptr<ControlledProcess> DesktopProcessControl::open(std::int64_t processIdentifier)
{
    // The upper limit is tested before the cast below, which could otherwise turn a large number
    // into some other process's identifier: 4294967298 would become 2 in a 32-bit pid_t.
    if (processIdentifier <= 1 || processIdentifier == ownProcessIdentifier()
        || processIdentifier > std::numeric_limits<pid_t>::max())
        return nullptr;
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(processIdentifier), 0);
    if (fd < 0)
        return nullptr;
    return std::make_unique<PidfdProcess>(processIdentifier, static_cast<int>(fd));
}

#else

std::unique_ptr<ControlledProcess> DesktopProcessControl::open(std::int64_t) { return nullptr; }

#endif

} // namespace tobrin::desktop
