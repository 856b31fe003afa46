#pragma once

#include "Tobrin/platform/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tobrin {

// The program's own folder of data files. Writes are atomic: a crash mid-save never leaves half a file.
class DataFolder {
public:
    explicit DataFolder(QString path);
    virtual ~DataFolder() = default;

    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    // The folder's absolute path; it may not exist yet.
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    // Creates the folder when missing; false when that fails.
    virtual bool ensureExists();

    virtual bool exists(const QString &name) const;
    // The file's bytes, or nothing when it is missing or cannot be read.
    virtual std::optional<QByteArray> read(const QString &name) const;
    // Replaces the file as a whole, readable by the user only; a failure, a full disk included, leaves the old file
    // as it was and says why.
    virtual WriteResult writeAtomically(const QString &name, const QByteArray &bytes);
    // Removes what interrupted writes of the file left behind; call before the file is first read.
    void removeInterruptedWrites(const QString &name);
    // Appends to the file, creating it readable by the user only; false when it cannot be opened.
    virtual bool append(const QString &name, const QByteArray &bytes);
    virtual bool remove(const QString &name);

private:
    QString m_path;
};

} // namespace tobrin
