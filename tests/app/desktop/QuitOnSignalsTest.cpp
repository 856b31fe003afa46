#include "Tobrin/app/desktop/QuitOnSignals.h"

#include "Tobrin/platform/DataFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {
namespace {

// Puts back how this test program handles broken pipes once the test is done.
class SavedBrokenPipeHandling {
public:
    SavedBrokenPipeHandling() { ::sigaction(SIGPIPE, nullptr, &m_saved); }
    ~SavedBrokenPipeHandling() { ::sigaction(SIGPIPE, &m_saved, nullptr); }
    SavedBrokenPipeHandling(const SavedBrokenPipeHandling &) = delete;
    SavedBrokenPipeHandling &operator=(const SavedBrokenPipeHandling &) = delete;

private:
    struct sigaction m_saved { };
};

// How a shell started by a plain spawn ends when it sends itself a broken-pipe signal.
int statusOfShellMeetingABrokenPipe()
{
    const char *arguments[] = { "sh", "-c", "kill -PIPE $$; exit 0", nullptr };
    pid_t child = -1;
    if (::posix_spawnp(&child, "sh", nullptr, nullptr, const_cast<char **>(arguments), environ) != 0)
        return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return status;
}

TEST(KeepRunningOnBrokenPipes, AWriteToAGoneReaderFailsAndProgramsStartedLaterStillEndOnIt)
{
    const SavedBrokenPipeHandling saved;
    keepRunningOnFailedWrites();

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    ::close(pair[1]);
    errno = 0;
    // Without the setting this write ends the test program.
    EXPECT_EQ(::write(pair[0], "ok\n", 3), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(pair[0]);

    int writeEnd[2];
    ASSERT_EQ(::pipe2(writeEnd, O_CLOEXEC), 0);
    ::close(writeEnd[0]);
    EXPECT_EQ(::write(writeEnd[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(writeEnd[1]);

    // A shell pipeline the program starts (`yes | head`) relies on the default: the setting is not inherited.
    const int status = statusOfShellMeetingABrokenPipe();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "status " << status;
}

// Whether a write past a file size limit set now fails with the words a full disk's would have, and leaves nothing.
bool aWritePastTheSizeLimitIsSaid(const QString &folderPath)
{
    keepRunningOnFailedWrites();
    struct rlimit limit { };
    limit.rlim_cur = limit.rlim_max = 1200;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    DataFolder folder(folderPath);
    const WriteResult written = folder.writeAtomically(u"big.json"_s, QByteArray(5000, 'x'));
    return !written && written.error == u"File too large"_s && !folder.bytesOf(u"big.json"_s);
}

// A file that would grow past the process's size limit fails its write, said as a full disk is, rather than ending
// the program with nothing said.
TEST(KeepRunningOnBrokenPipes, AWritePastTheFileSizeLimitFailsAndIsSaid)
{
    const QTemporaryDir dir;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(aWritePastTheSizeLimitIsSaid(dir.path()) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tobrin::desktop
