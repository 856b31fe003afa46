#include <QApplication>

#include <gtest/gtest.h>

// Test programs of views run inside a widgets application (offscreen under CTest).
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
