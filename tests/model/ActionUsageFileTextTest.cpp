#include "Tobrin/model/ActionUsageFileText.h"

#include "Tobrin/model/ActionUsageTracker.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

QDateTime at(qint64 msecsSince2001)
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(msecsSince2001);
}

// The records as the file's text gives them back.
ActionUsageRecords readBack(const QByteArray &text)
{
    ActionUsageRecords records;
    QJsonParseError error {};
    const QJsonObject top = QJsonDocument::fromJson(text, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text.data();
    for (auto it = top.begin(); it != top.end(); ++it) {
        const QJsonObject record = it.value().toObject();
        records.emplace(fromRaw<KeyAction>(it.key()).value(),
            ActionUsageRecord { record.value(u"useCount"_s).toInteger(),
                ActionUsageFileText::storedTimeAt(record.value(u"lastUsed"_s).toDouble()) });
    }
    return records;
}

TEST(ActionUsageFileText, TimesAreWrittenToTheMillisecondWithThreeDecimals)
{
    const struct {
        qint64 msecs;
        const char *text;
    } cases[] = {
        { 787000000500, "787000000.500" },
        { 787000000007, "787000000.007" },
        { 0, "0.000" },
        { -1500, "-1.500" },
        { -7, "-0.007" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ActionUsageFileText::storedTime(at(c.msecs)), c.text);
        EXPECT_EQ(ActionUsageFileText::storedTimeAt(QByteArray(c.text).toDouble()), at(c.msecs)) << c.text;
    }
}

// A text kept between calls gives, after every kind of change, the same text as one made afresh, and that text reads
// back as the records: a use counted in place, a count or a time that changes its width, an action added and one
// removed.
TEST(ActionUsageFileText, KeptTextMatchesAFreshOneAfterEveryChange)
{
    ActionUsageRecords records { { KeyAction::screenCapture, { 20, at(787000000000) } },
        { KeyAction::keyboardShortcut, { 13, at(787000100250) } }, { KeyAction::lockScreen, { 5, at(786000000000) } } };
    ActionUsageFileText kept;
    const auto check = [&](const char *step) {
        SCOPED_TRACE(step);
        const QByteArray text = kept.text(records);
        EXPECT_EQ(text, ActionUsageFileText().text(records));
        EXPECT_EQ(readBack(text), records);
    };
    check("first");
    records[KeyAction::keyboardShortcut] = { 14, at(787000200999) };
    check("a use counted");
    records[KeyAction::screenCapture].useCount = 21;
    records[KeyAction::lockScreen].lastUsed = at(787000300001);
    check("two records changed");
    records[KeyAction::lockScreen].useCount = 10;
    check("a count one digit longer");
    records[KeyAction::lockScreen].lastUsed = at(-5);
    check("a time of another width");
    records[KeyAction::notes] = { 1, at(787000400000) };
    check("an action added");
    records.erase(KeyAction::screenCapture);
    check("an action removed");
    records.clear();
    check("no records");
    EXPECT_EQ(kept.text(records), "{}\n");
}

} // namespace
} // namespace tobrin
