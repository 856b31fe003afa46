/*
 * Turns the text of a desktop entry into a struct, line by line. read() loads a file of limited
 * size and hands it to parse(), which takes keys only while inside the main group and sends each
 * value through unescape(), splitList() or isTrue() according to its kind. A key that is absent
 * leaves its field at the default, so callers must check the type and an empty Exec themselves.
 */
#include "Tobrin/platform/desktop/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

// The escapes of string values: \s, \n, \t, \r and \\.
QString unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out.append(u' ');
            break;
        case 'n':
            out.append(u'\n');
            break;
        case 't':
            out.append(u'\t');
            break;
        case 'r':
            out.append(u'\r');
            break;
        // Covers the escaped backslash and also unknown escapes, which lose their backslash: "\q"
        // becomes "q".
        default:
            out.append(next);
            break;
        }
    }
    return out;
}

// A list value: items end with ";" (the last one may lack it); "\;" is a semicolon inside an item.
QStringList splitList(const QString &value)
{
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // Only the escaped semicolon is resolved while splitting; other escapes stay in the item
        // until unescape() sees it whole.
        if (c == u'\\' && i + 1 < value.size() && value.at(i + 1) == u';') {
            item.append(u';');
            ++i;
        } else if (c == u';') {
            items.append(unescape(item).trimmed());
            item.clear();
        } else {
            item.append(c);
        }
    }
    if (!item.trimmed().isEmpty())
        items.append(unescape(item).trimmed());
    // Drops the items that empty parts leave behind, so "a;;b;" gives just "a" and "b".
    items.removeAll(QString());
    return items;
}

// The comparison is exact: "True" and "1" count as false.
bool isTrue(const QString &value) { return value.trimmed() == u"true"; }

} // namespace

bool DesktopEntry::hasCategory(QStringView category) const
{
    for (const QString &c : categories) {
        if (c == category)
            return true;
    }
    return false;
}

QString DesktopEntry::execProgram() const
{
    const QString line = exec.trimmed();
    QString program;
    if (line.startsWith(u'"')) {
        const qsizetype end = line.indexOf(u'"', 1);
        // The text starts at index 1, so end - 1 is its length. Without a closing quote, -1 takes
        // the rest of the line. A quoted path may hold spaces: "/opt/My App/run" in quotes gives
        // "run".
        program = line.mid(1, end < 0 ? -1 : end - 1);
    } else {
        program = line.section(u' ', 0, 0);
    }
    return program.section(u'/', -1);
}

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray &text, const QString &id, const QString &path)
{
    DesktopEntry entry;
    entry.id = id;
    entry.path = path;
    bool inGroup = false;
    bool found = false;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Another group, such as one for an action, switches reading off, so its own Name and
            // Exec cannot overwrite the main ones. found stays set once the main group was seen.
            inGroup = line == u"[Desktop Entry]";
            found = found || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without "=" and lines with nothing before it. Only the first "=" splits, so
        // a value may contain more of them.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A key that occurs twice keeps its last value, as each match assigns anew.
        if (key == u"Type")
            entry.type = unescape(value);
        else if (key == u"Name")
            entry.name = unescape(value);
        else if (key == u"Exec")
            entry.exec = unescape(value);
        else if (key == u"TryExec")
            entry.tryExec = unescape(value);
        else if (key == u"StartupWMClass")
            entry.startupWMClass = unescape(value);
        else if (key == u"Categories")
            entry.categories = splitList(value);
        else if (key == u"MimeType")
            entry.mimeTypes = splitList(value);
        else if (key == u"OnlyShowIn")
            entry.onlyShowIn = splitList(value);
        else if (key == u"NotShowIn")
            entry.notShowIn = splitList(value);
        else if (key == u"NoDisplay")
            entry.noDisplay = isTrue(value);
        else if (key == u"Hidden")
            entry.hidden = isTrue(value);
        else if (key == u"Terminal")
            entry.terminal = isTrue(value);
    }
    // The group header alone is enough for an entry; missing keys are not an error here.
    if (!found)
        return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString &path, const QString &id)
{
    QFile file(path);
    // Desktop entries are small; a huge file is no entry.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return std::nullopt;
    return parse(file.readAll(), id, QFileInfo(path).absoluteFilePath());
}

} // namespace tobrin::desktop
