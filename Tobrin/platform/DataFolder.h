#pragma once

#include "Tobrin/platform/AtomicFile.h"
#include "Tobrin/platform/BackgroundWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace tobrin {

// The program's own folder of data files. Writes are atomic: a crash mid-save never leaves half a file.
class DataFolder {
public:
    // How long a background write waits for newer bytes of the same file before it begins.
    static constexpr std::chrono::milliseconds kBackgroundWriteDelay { 50 };

    explicit DataFolder(QString path);
    // Finishes the background writes first. A subclass that overrides writeAtomically() calls flushWrites() in its
    // own destructor, while its override still stands.
    virtual ~DataFolder();

    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    // The folder's absolute path; it may not exist yet.
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    // Creates the folder when missing; false when that fails.
    virtual bool ensureExists();

    // Background writes of the file asked for before are finished first.
    virtual bool exists(const QString &name) const;
    // The file's bytes, or nothing when it is missing or cannot be read.
    // Background writes of the file asked for before are finished first, so the newest bytes are read; those of
    // other files are not waited for.
    virtual std::optional<QByteArray> read(const QString &name) const;
    // Replaces the file as a whole, readable by the user only; a failure, a full disk included, leaves the old file
    // as it was and says why. May be called on the folder's writer thread.
    virtual WriteResult writeAtomically(const QString &name, const QByteArray &bytes);
    // As writeAtomically(), on the folder's writer thread: returns at once. Writes happen in the order asked for;
    // a burst of saves of one file writes only its newest content, which a maker function makes on that thread.
    // Once the file is written the copies get the same bytes (their failures are not reported). The outcome of the
    // file's write reaches the report on this thread, unless the context is gone by then. `gather` lets a file saved
    // very often wait that long for newer bytes (see BackgroundWriter::write); flushWrites() still writes it at once.
    virtual void writeInBackground(const QString &name, FileContent content, const QObject *context,
        BackgroundWriter::Report report, const QStringList &copies = {},
        std::chrono::milliseconds gather = std::chrono::milliseconds(0));
    // Waits until every background write asked for so far is on disk and its report has run.
    void flushWrites() const;
    // Waits until the background writes of the file asked for so far are on disk and their reports have run.
    void flushWrites(const QString &name) const;
    // Removes what interrupted writes of the file left behind; call before the file is first read.
    void removeInterruptedWrites(const QString &name);
    // Appends to the file, creating it readable by the user only; false when it cannot be opened.
    virtual bool append(const QString &name, const QByteArray &bytes);
    virtual bool remove(const QString &name);

private:
    QString m_path;
    std::unique_ptr<BackgroundWriter> m_writer;
};

} // namespace tobrin
