#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

namespace tobrin::test {

// Runs the test body as an ordinary user, who is bound by file modes as root is not: as it is when the tests do
// not run as root, else in a child process that gives up root ("nobody") first. The body makes its files itself.
template <typename Body> void asOrdinaryUser(Body body)
{
    if (::geteuid() != 0) {
        body();
        return;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr uid_t kNobody = 65534;
    EXPECT_EXIT(
        {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
                || ::setresuid(kNobody, kNobody, kNobody) != 0)
                std::_Exit(2);
            body();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace tobrin::test
