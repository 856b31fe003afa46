#include "Tobrin/platform/desktop/DesktopEntryResolver.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

// The program an Exec line starts: its first word (quotes taken off, "env" and variable settings skipped),
// without its folder.
QString execProgramOf(const QString &exec)
{
    QStringList words;
    QString word;
    bool quoted = false;
    for (const QChar c : exec) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c.isSpace() && !quoted) {
            if (!word.isEmpty())
                words.append(std::exchange(word, {}));
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    for (const QString &w : std::as_const(words)) {
        if (w == u"env" || w.contains(u'='))
            continue;
        return w.mid(w.lastIndexOf(u'/') + 1);
    }
    return {};
}

QString stripDesktopSuffix(QString id)
{
    if (id.endsWith(u".desktop"))
        id.chop(8);
    return id;
}

} // namespace

DesktopEntryResolver::DesktopEntryResolver(QStringList applicationFolders)
    : m_fixedFolders(std::move(applicationFolders))
{
}

QStringList DesktopEntryResolver::folders() const
{
    return m_fixedFolders.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)
                                    : m_fixedFolders;
}

void DesktopEntryResolver::reloadIfChanged() const
{
    const QStringList now = folders();
    QList<QDateTime> stamps;
    for (const QString &folder : now)
        stamps.append(QFileInfo(folder).lastModified());
    // File system timestamps are coarse: a folder changed within that granularity of the last read may have
    // changed again unseen, so it is read again until its time is safely in the past.
    const bool settled = std::all_of(stamps.cbegin(), stamps.cend(),
        [this](const QDateTime &stamp) { return !stamp.isValid() || stamp.msecsTo(m_readAt) >= 2000; });
    if (now == m_readFolders && stamps == m_readStamps && settled)
        return;
    m_readAt = QDateTime::currentDateTimeUtc();
    m_readFolders = now;
    m_readStamps = stamps;
    m_entries.clear();
    QStringList seen;
    for (const QString &folder : now) {
        const QString base = QFileInfo(folder).absoluteFilePath() + u'/';
        QDirIterator it(folder, { u"*.desktop"_s }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path below the folder with "/" made "-"; an earlier folder hides a later one's entry.
            const QString id
                = stripDesktopSuffix(QFileInfo(path).absoluteFilePath().mid(base.size())).replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            seen.append(id);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            Entry entry { .id = id, .execProgram = {}, .startupWmClass = {} };
            bool inMainGroup = false;
            bool usable = true;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.startsWith(u'[')) {
                    inMainGroup = line == u"[Desktop Entry]";
                    continue;
                }
                const qsizetype eq = line.indexOf(u'=');
                if (!inMainGroup || eq <= 0)
                    continue;
                const QString key = line.left(eq).trimmed();
                const QString value = line.mid(eq + 1).trimmed();
                if (key == u"Exec")
                    entry.execProgram = execProgramOf(value);
                else if (key == u"StartupWMClass")
                    entry.startupWmClass = value;
                else if ((key == u"Hidden" && value == u"true") || (key == u"Type" && value != u"Application"))
                    usable = false;
            }
            if (usable)
                m_entries.append(entry);
        }
    }
}

QString DesktopEntryResolver::applicationIdOf(
    const QStringList &declaredIds, const QString &wmClassName, const QString &wmClassClass) const
{
    for (const QString &id : declaredIds) {
        if (!id.isEmpty())
            return stripDesktopSuffix(id);
    }
    if (wmClassName.isEmpty() && wmClassClass.isEmpty())
        return {};
    reloadIfChanged();
    for (const QString &wmClass : { wmClassClass, wmClassName }) {
        for (const Entry &entry : std::as_const(m_entries)) {
            if (!wmClass.isEmpty() && entry.startupWmClass == wmClass)
                return entry.id;
        }
    }
    auto same
        = [](const QString &a, const QString &b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; };
    for (const QString &wmClass : { wmClassName, wmClassClass }) {
        for (const Entry &entry : std::as_const(m_entries)) {
            if (same(entry.id, wmClass))
                return entry.id;
        }
    }
    for (const QString &wmClass : { wmClassName, wmClassClass }) {
        for (const Entry &entry : std::as_const(m_entries)) {
            if (same(entry.execProgram, wmClass))
                return entry.id;
        }
    }
    return wmClassClass.isEmpty() ? wmClassName : wmClassClass;
}

} // namespace tobrin::desktop
