/*
 * Holds the written description of the mappings file to the code that reads and writes it. The
 * JSON examples are cut out of the Markdown text, parsed, written back and compared with what the
 * document shows. The names it lists for keys and actions are compared with the enum cases. Both
 * tests load the document afresh, so neither depends on the other having run.
 */
#include "Tobrin/model/FKey.h"
#include "Tobrin/model/KeyAction.h"
#include "Tobrin/model/ProfileMappingsFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

QString documentText()
{
    QFile file(QStringLiteral(TOBRIN_TEST_DATA "/../../docs/mappings-file.md"));
    // A file that does not open gives the same empty string as an empty one, so callers test for
    // emptiness.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of one "## " section, up to the next one.
QString section(const QString &text, const QString &title)
{
    // The line breaks on both sides make the title match a whole heading line: "Key" would not
    // find "## Key names".
    const qsizetype start = text.indexOf(u"\n## "_s + title + u'\n');
    if (start < 0)
        return {};
    // Searching from start + 1 steps past this heading's own line break, which would otherwise
    // match again and give an empty section. A "### " heading does not end the section.
    const qsizetype end = text.indexOf(u"\n## "_s, start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// Every name written as the first cell of a table row ("| `name` |").
QStringList firstCellNames(const QString &text)
{
    QStringList names;
    static const QRegularExpression row(uR"(^\| `([^`]+)` \|)"_s, QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(text); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

// True when every member of what was written in the document reads back with the same value: nothing was
// misspelt, unreadable or dropped. Lists match element by element.
bool readsBack(const QJsonValue &written, const QJsonValue &read, const QString &where, QStringList &faults)
{
    if (written.isObject() && read.isObject()) {
        bool ok = true;
        const QJsonObject w = written.toObject();
        const QJsonObject r = read.toObject();
        // Only written members are visited, so fields the writer adds are accepted. A member
        // missing from the result reads as undefined and becomes a fault. The call stands before
        // "&& ok" so that later members are still checked after a failure.
        for (auto it = w.constBegin(); it != w.constEnd(); ++it)
            ok = readsBack(it.value(), r.value(it.key()), where + u'.' + it.key(), faults) && ok;
        return ok;
    }
    // Lists of different lengths skip this branch and give one fault under the list's own path.
    if (written.isArray() && read.isArray() && written.toArray().size() == read.toArray().size()) {
        bool ok = true;
        for (qsizetype i = 0; i < written.toArray().size(); ++i)
            ok = readsBack(
                     written.toArray().at(i), read.toArray().at(i), where + u'[' + QString::number(i) + u']', faults)
                && ok;
        return ok;
    }
    if (written == read)
        return true;
    faults.append(where);
    return false;
}

TEST(MappingsDocument, EveryExampleLoadsAsWritten)
{
    const QString text = documentText();
    ASSERT_FALSE(text.isEmpty()) << "docs/mappings-file.md is missing";
    // The lazy match ends at the first closing fence; a greedy one would join all examples into
    // one.
    static const QRegularExpression block(uR"(```json\n(.*?)```)"_s, QRegularExpression::DotMatchesEverythingOption);
    int examples = 0;
    for (auto it = block.globalMatch(text); it.hasNext(); ++examples) {
        const QByteArray json = it.next().captured(1).toUtf8();
        SCOPED_TRACE(json.toStdString());
        QJsonParseError error;
        const QJsonDocument written = QJsonDocument::fromJson(json, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const std::optional<ProfileMappings> mappings = readProfileMappings(json);
        ASSERT_TRUE(mappings);
        const QJsonObject read = QJsonDocument::fromJson(writeProfileMappings(*mappings)).object();
        const QJsonObject profiles = written.object();
        for (auto profile = profiles.constBegin(); profile != profiles.constEnd(); ++profile) {
            const QJsonObject keys = profile.value().toObject();
            EXPECT_EQ(read.value(profile.key()).toObject().size(), keys.size()) << "a binding was dropped";
            for (auto key = keys.constBegin(); key != keys.constEnd(); ++key) {
                // A bare "notes" is expected back as {"action": "notes"}, so it is wrapped before
                // comparing.
                const QJsonValue stored = read.value(profile.key()).toObject().value(key.key());
                // The older bare form names only the action.
                const QJsonValue expected
                    = key.value().isString() ? QJsonValue(QJsonObject { { u"action"_s, key.value() } }) : key.value();
                QStringList faults;
                EXPECT_TRUE(readsBack(expected, stored, profile.key() + u'.' + key.key(), faults))
                    << faults.join(u", "_s).toStdString();
            }
        }
    }
    // One per kind of action, and the form's own.
    EXPECT_GE(examples, 10);
}

TEST(MappingsDocument, NamesEveryKeyAndEveryAction)
{
    const QString text = documentText();
    QStringList keys;
    for (FKey key : allCases<FKey>())
        keys.append(rawValue(key));
    const QString keySection = section(text, u"Key names"_s);
    // The backticks are part of the search, so `F12` does not count as naming F1.
    for (const QString &key : keys)
        EXPECT_TRUE(keySection.contains(u'`' + key + u'`')) << key.toStdString();

    // Whole lists are compared, so a missing, extra or repeated row fails too.
    QStringList actions;
    for (KeyAction action : allCases<KeyAction>())
        actions.append(rawValue(action));
    // The action table lists the catalogue, in its order.
    EXPECT_EQ(firstCellNames(section(text, u"Action names"_s)), actions);
}

} // namespace
