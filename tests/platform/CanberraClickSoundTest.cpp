#include "Tobrin/platform/desktop/CanberraClickSound.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tobrin::desktop::CanberraClickSound;

TEST(CanberraClickSound, RegistersOnlyReadableFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"click.oga"_s);
    QFile(file).open(QIODevice::WriteOnly);
    CanberraClickSound sound;
    EXPECT_EQ(sound.registerSound(dir.filePath(u"missing.oga"_s)), 0u);
    EXPECT_EQ(sound.registerSound(dir.path()), 0u); // a folder is no sound
    EXPECT_EQ(sound.registerSound(file), 1u);
}

// The library is asked only where a device can be reached, and with a server alone never falls back to the cards.
TEST(CanberraClickSound, PlaysOnlyThroughADeviceThatIsThere)
{
    struct Case {
        bool server;
        bool card;
        std::optional<QByteArray> driver;
    };
    const Case cases[] = {
        { false, false, std::nullopt },
        { true, false, QByteArray("pulse") },
        { false, true, QByteArray() },
        { true, true, QByteArray() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "server " << c.server << ", card " << c.card);
        EXPECT_EQ(CanberraClickSound::outputDriver(c.server, c.card), c.driver);
    }
}
