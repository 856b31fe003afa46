#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobrin {

// One installed application as its freedesktop desktop entry describes it: the keys of the "[Desktop Entry]" group
// that the program reads, unescaped. The name is the one for the reader's language where the entry has one.
struct DesktopEntry {
    // The entry's id: its path below the applications folder with "/" turned into "-" and without ".desktop"
    // ("org.gnome.Calculator"); the program's application identifier.
    QString id;
    // The absolute path of the file it was read from.
    QString path;
    QString type;
    // The Name key in the reader's language, else the plain one; empty when the entry has none (see hasName).
    QString name;
    // Whether the entry has a Name key at all; an empty name is a name.
    bool hasName = false;
    // The Icon key: an icon theme's name or an absolute file path.
    QString icon;
    QString exec;
    QString tryExec;
    QString startupWMClass;
    QStringList categories;
    QStringList mimeTypes;
    QStringList onlyShowIn;
    QStringList notShowIn;
    bool noDisplay = false;
    bool hidden = false;
    bool terminal = false;

    bool isApplication() const { return type == u"Application"; }
    bool hasCategory(QStringView category) const;
    // The program the Exec line starts: its first word, quotes taken off, "env" and variable settings skipped,
    // without its folder ("xterm" for "/usr/bin/xterm -e ..."); empty when the line names none. Field codes and
    // arguments are never run or expanded here.
    QString execProgram() const;
    // The same program as written on the Exec line, with its folder when it names one ("/usr/bin/xterm").
    QString execCommand() const;

    // The id a file directly inside an applications folder has: its name without ".desktop" (compared with case);
    // empty when the name makes no valid id (another extension, a leading ".", characters outside letters, digits,
    // ".", "-" and "_").
    static QString idForFileName(const QString &fileName);
    // The locale name forms a localised key is looked up with, best first, for a POSIX locale such as
    // "de_DE.UTF-8@euro": "de_DE@euro", "de_DE", "de@euro", "de". Empty for "C", "POSIX" or nothing.
    static QStringList localeKeys(const QString &posixLocale);
    // The locale of messages from the environment: LC_ALL, else LC_MESSAGES, else LANG.
    static QString messagesLocale();

    // Reads the "[Desktop Entry]" group of the text, localised keys for the locale; none when the text has no such
    // group.
    static std::optional<DesktopEntry> parse(
        const QByteArray &text, const QString &id, const QString &path = {}, const QString &posixLocale = {});
};

} // namespace tobrin
