#include <QCoreApplication>

#include <gtest/gtest.h>

// Test programs of the non-visual layers run inside a core application, so timers and queued calls work.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
