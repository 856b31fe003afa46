/*
 * Turns the text of a desktop entry into a struct and answers questions about its fields. Parsing
 * walks the text line by line, ignores what lies outside the main group, and undoes escapes as
 * each value is stored, so later readers such as the Exec lookup work on plain text. The locale
 * string is first expanded into a best-first list of forms, and a form's position in that list
 * decides which translated name wins. Nothing here opens a file: the caller supplies the text, id,
 * path and locale.
 */
#include "Tobrin/platform/DesktopEntry.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The escapes of string values: \s, \n, \t, \r and \\.
QString unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash that ends the value has nothing to escape and is kept as it is.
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
        default:
            // An unlisted escape loses its backslash and keeps its character, which is also how a
            // doubled backslash becomes a single one.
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
        // Only the escaped semicolon is resolved here, since it must not split the list; other
        // escapes keep their backslash for unescape().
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
    // A null QString equals an empty one, so this drops the blank items that doubled separators
    // leave: "A;;B;" gives "A" and "B".
    items.removeAll(QString());
    return items;
}

// The match is exact and in lower case: "True" and "1" count as false.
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
    const QString command = execCommand();
    // Without a slash lastIndexOf() gives -1, so mid(0) returns the whole command.
    return command.mid(command.lastIndexOf(u'/') + 1);
}

QString DesktopEntry::execCommand() const
{
    QStringList words;
    QString word;
    bool quoted = false;
    for (const QChar c : exec) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c.isSpace() && !quoted) {
            // A run of spaces yields no empty word; the exchange also clears the word for the next
            // one.
            if (!word.isEmpty())
                words.append(std::exchange(word, {}));
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    for (const QString &w : std::as_const(words)) {
        // For "env LANG=C /usr/bin/xterm -e top" this passes over the first two words and returns
        // "/usr/bin/xterm".
        if (w == u"env" || w.contains(u'='))
            continue;
        return w;
    }
    return {};
}

QString DesktopEntry::idForFileName(const QString &fileName)
{
    if (!fileName.endsWith(u".desktop"))
        return {};
    // 8 is the length of ".desktop".
    const QString id = fileName.chopped(8);
    if (id.isEmpty() || id.startsWith(u'.'))
        return {};
    for (const QChar c : id) {
        // isLetterOrNumber() accepts letters of every script, so the bound at 0x80 limits them to
        // ASCII.
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'-' && c != u'_')
            return {};
    }
    return id;
}

QStringList DesktopEntry::localeKeys(const QString &posixLocale)
{
    // lang_COUNTRY.ENCODING@MODIFIER; the encoding plays no part in the match.
    QString rest = posixLocale.trimmed();
    QString modifier;
    // The modifier is cut off before the encoding, because truncating at the dot first would drop
    // it too.
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    // Tested after the cuts, so "C.UTF-8" also gives no forms.
    if (rest.isEmpty() || rest == u"C" || rest == u"POSIX")
        return {};
    const QString lang = rest.section(u'_', 0, 0);
    const QString country = rest.contains(u'_') ? rest.section(u'_', 1) : QString();
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys.append(lang + u'_' + country + u'@' + modifier);
    if (!country.isEmpty())
        keys.append(lang + u'_' + country);
    if (!modifier.isEmpty())
        keys.append(lang + u'@' + modifier);
    keys.append(lang);
    return keys;
}

QString DesktopEntry::messagesLocale()
{
    for (const char *variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString value = qEnvironmentVariable(variable);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (!value.isEmpty())
            return value;
    }
    return {};
}

std::optional<DesktopEntry> DesktopEntry::parse(
    const QByteArray &text, const QString &id, const QString &path, const QString &posixLocale)
{
    const QStringList localeForms = localeKeys(posixLocale);
    // The position in localeForms of the localised name taken so far; past the end for the plain one.
    qsizetype nameRank = localeForms.size() + 1;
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
            // Any other group header switches reading off, so the Name or Exec of a "[Desktop
            // Action ...]" group can't overwrite the entry's own.
            inGroup = line == u"[Desktop Entry]";
            found = found || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        // The value is trimmed before it is unescaped, so a leading or trailing "\s" survives as a
        // space in plain string fields.
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == u"Name" || (key.startsWith(u"Name[") && key.endsWith(u']'))) {
            // A lower rank is better. With "de_DE.UTF-8" the forms are "de_DE" (0) and "de" (1),
            // and the plain key ranks 2; "Name[fr]" gets -1 and is ignored.
            const qsizetype rank = key == u"Name" ? localeForms.size() : localeForms.indexOf(key.mid(5).chopped(1));
            // Names may come in any order: a plain one after "Name[de]" has 2 against 1 and is
            // skipped. At equal rank the later line wins.
            if (rank >= 0 && rank <= nameRank) {
                entry.name = unescape(value);
                entry.hasName = true;
                nameRank = rank;
            }
        } else if (key == u"Type")
            entry.type = unescape(value);
        else if (key == u"Icon")
            entry.icon = unescape(value);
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
    // Only the group header is required; an entry without a name or type is still returned, with
    // those fields empty.
    if (!found)
        return std::nullopt;
    return entry;
}

} // namespace tobrin
