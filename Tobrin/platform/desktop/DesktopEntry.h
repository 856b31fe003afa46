#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobrin::desktop {

// One installed application as its freedesktop desktop entry describes it: the keys of the "[Desktop Entry]" group
// that the program reads. Values are unescaped; localised keys ("Name[de]") are ignored.
struct DesktopEntry {
    // The entry's id: its path below the applications folder with "/" turned into "-" and without ".desktop"
    // ("org.gnome.Calculator"); the program's application identifier.
    QString id;
    // The absolute path of the file it was read from.
    QString path;
    QString type;
    QString name;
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
    // The program the Exec line starts, without its folder ("xterm" for "/usr/bin/xterm -e ..."); empty when the
    // line names none. Field codes and arguments are never run or expanded here.
    QString execProgram() const;

    // Reads the "[Desktop Entry]" group of the text; none when the text has no such group.
    static std::optional<DesktopEntry> parse(const QByteArray &text, const QString &id, const QString &path = {});
    // Reads the file; none when it cannot be read or is no desktop entry.
    static std::optional<DesktopEntry> read(const QString &path, const QString &id);
};

} // namespace tobrin::desktop
