#include "Tobrin/platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The temporary file of a write in progress is named after its file plus a dot and six letters or digits.
bool isTemporaryOf(const QString &candidate, const QString &fileName)
{
    constexpr qsizetype kSuffix = 6;
    if (candidate.size() != fileName.size() + 1 + kSuffix || !candidate.startsWith(fileName)
        || candidate.at(fileName.size()) != u'.')
        return false;
    const QStringView suffix = QStringView(candidate).last(kSuffix);
    return std::all_of(suffix.begin(), suffix.end(),
        [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); });
}

QString describe(const QFileDevice &file)
{
    const QString error = file.errorString();
    return error.isEmpty() ? u"unknown error"_s : error;
}

} // namespace

WriteResult writeFileAtomically(
    const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the file here: a buffer flushed only by commit() can fail there
    // unnoticed (a full disk), and the empty or cut-off file would then replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return { describe(file) };
    if (permissions)
        file.setPermissions(*permissions);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = describe(file);
        file.cancelWriting();
        return { error };
    }
    if (!file.commit())
        return { describe(file) };
    return {};
}

int removeInterruptedWrites(const QString &path)
{
    const QFileInfo info(path);
    QDir folder = info.dir();
    const QString name = info.fileName();
    int removed = 0;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &entry : entries) {
        if (isTemporaryOf(entry, name) && folder.remove(entry))
            ++removed;
    }
    return removed;
}

} // namespace tobrin
