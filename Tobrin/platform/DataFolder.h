#pragma once

#include "Tobrin/platform/AtomicFile.h"
#include "Tobrin/platform/BackgroundWriter.h"
#include "Tobrin/platform/InPlaceFile.h"
#include "Tobrin/platform/RegularFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tobrin {

// The program's own folder of data files. Writes are atomic: a crash mid-save never leaves half a file.
class DataFolder {
public:
    // A copy of a file kept under a dated name (see writeDatedCopy).
    struct DatedCopy {
        QString name;
        WriteResult written;
        // An earlier copy already held the same bytes: nothing was written.
        bool earlier = false;
    };

    // How long a background write waits for newer bytes of the same file before it begins.
    static constexpr std::chrono::milliseconds kBackgroundWriteDelay { 50 };
    // The most bytesOf() reads: more than any of the program's files may hold.
    // The most bytes of a file kept as what it was last known to hold (see lastKnown): a larger one (a history of
    // large copies) is not held twice in memory, and its merge after a refusal has no base.
    static constexpr qint64 kMaxKnownBytes = 1024 * 1024;
    static constexpr qint64 kMaxLookBytes = qint64(1) << 30;

    explicit DataFolder(QString path);
    // Finishes the background writes first. A subclass that overrides writeAtomically() calls flushWrites() in its
    // own destructor, while its override still stands.
    virtual ~DataFolder();

    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    // The folder's absolute path; it may not exist yet.
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    // Creates the folder when missing, only below a folder of the user's own; false when that fails.
    virtual bool ensureExists();

    // Background writes of the file asked for before are finished first.
    virtual bool exists(const QString &name) const;
    // The file's bytes when it is a regular file of at most `limit` bytes (see RegularFile::load); else whether it
    // is missing or refused, and why. Nothing replaces a refused file while it stays as it was refused.
    // Background writes of the file asked for before are finished first, so the newest bytes are read; those of
    // other files are not waited for.
    RegularFile::Read read(const QString &name, qint64 limit) const;
    // Why read() would refuse the file now, found with one look and no read (see RegularFile::refusal); none when
    // it would be read or is missing. A file refused here is treated as read() refused it.
    std::optional<QString> refusal(const QString &name, qint64 limit);
    // Whether the file was refused (by read(), refusal() or a write) and has not been read since.
    bool isRefused(const QString &name) const;
    // The bytes the file was last known to hold: the last read() that read it or the last background write that
    // wrote it; none when neither happened or it held more than kMaxKnownBytes.
    std::optional<QByteArray> lastKnown(const QString &name) const;
    // The bytes of a regular file of at most kMaxLookBytes, for a look at what is stored (tests, the scenario
    // runner's dumps); none when it is missing or refused.
    std::optional<QByteArray> bytesOf(const QString &name) const;
    // Replaces the file as a whole, readable by the user only; a failure, a full disk included, leaves the old file
    // as it was and says why. Never writes through or replaces what is no regular file (a FIFO, a device, a
    // folder, a link to one) or cannot be read; a file refused so is not replaced either once it could be read
    // again, until read() has read what it holds. May be called on the folder's writer thread.
    virtual WriteResult writeAtomically(const QString &name, const QByteArray &bytes);
    // As writeAtomically(), on the folder's writer thread: returns at once. Writes happen in the order asked for;
    // a burst of saves of one file writes only its newest content, which a maker function makes on that thread.
    // Once the file is written the copies get the same bytes (their failures are not reported). The outcome of the
    // file's write reaches the report on this thread, unless the context is gone by then; a write that went well
    // only when `reportSuccess` is set. `wait` replaces the folder's delay before the write begins (see
    // BackgroundWriter::write); flushWrites() still writes the file at once.
    virtual void writeInBackground(const QString &name, FileContent content, const QObject *context,
        BackgroundWriter::Report report, const QStringList &copies = {},
        std::optional<std::chrono::milliseconds> wait = std::nullopt, bool reportSuccess = true);
    // The file is written at every key press: rewritten in place where it can be (see InPlaceFile), else
    // atomically; either way the name holds the old content or the whole new one, but the flush to the disk is
    // left to syncToDisk(), which its owner calls as it goes.
    void setWrittenAtEveryPress(const QString &name);
    // Makes what was written to the file reach the disk, once its background writes are done.
    void syncToDisk(const QString &name) const;
    // Runs the task on the folder's writer thread, in order with the writes asked for: appends that follow a key
    // press share the thread that its counts are written on, rather than waking one of their own.
    virtual void runInBackground(std::function<void()> task);
    // Waits until every background write asked for so far is on disk and its report has run.
    void flushWrites() const;
    // Waits until the background writes of the file asked for so far are on disk and their reports have run.
    void flushWrites(const QString &name) const;
    // Removes what interrupted writes of the file left behind; call before the file is first read. After the
    // whole folder's sweep there is nothing left to remove, and the folder is not listed again.
    void removeInterruptedWrites(const QString &name);
    // The same for every file of the folder, those the program writes under names of its own making (dated
    // copies) included; call at start, before anything writes here.
    void removeInterruptedWrites();
    // Writes the bytes beside the file under its name dated now ("profiles_mappings.2026-05-01-093000.json", with
    // "-2" and on while that name is taken): how a file that was not read whole is kept before it is replaced. A
    // dated copy of the file that holds the same bytes already is named instead, and nothing is written.
    DatedCopy writeDatedCopy(const QString &name, const QByteArray &bytes);
    // Runs the task on this thread once the delay has passed, unless the context is gone by then: a write that
    // failed is tried again on it. The simulated folder waits in virtual time.
    virtual void retryAfter(std::chrono::milliseconds delay, const QObject *context, std::function<void()> task);
    // Appends to the file, creating it readable by the user only; false when it cannot be opened, or is not the
    // user's own to read and write (see RegularFile::Owner::user).
    virtual bool append(const QString &name, const QByteArray &bytes);
    virtual bool remove(const QString &name);

protected:
    // Hears the outcome of a background write: what was written is what the file is known to hold, and a write
    // held back marks the file refused.
    void noteWritten(const QString &name, const QByteArray &bytes, const WriteResult &written);

private:
    // Why the file may not be replaced now; none when it may. A refused file that can be read now is still left as
    // it is until read() reads it, as nobody knows what it holds.
    std::optional<QString> replaceRefusal(const QString &name);
    // The file's name dated now, with "-2" and on while `taken` says that name is.
    static QString datedCopyName(const QString &name, const std::function<bool(const QString &)> &taken);
    // A dated copy of the file (as datedCopyName makes them) that holds these bytes; none when there is none.
    std::optional<QString> datedCopyHolding(const QString &name, const QByteArray &bytes) const;
    BackgroundWriter &writer();
    // Lets go of the descriptors kept open on the file, once this folder replaced or removed it.
    void forgetOpenFile(const QString &name);

    QString m_path;
    // Guards the lists below, which the writer's thread reads too.
    mutable std::mutex m_filesMutex;
    // The limits of the files refused and not read since, by name.
    mutable QHash<QString, qint64> m_refused;
    // What each file was last known to hold (see lastKnown).
    mutable QHash<QString, QByteArray> m_known;
    // The files written at every press (setWrittenAtEveryPress), by name.
    QHash<QString, std::shared_ptr<InPlaceFile>> m_inPlace;
    // The regular files appended to, kept open while they stay in their place and the user's; closed once the
    // writer is gone.
    struct OpenAppends {
        OpenAppends() = default;
        OpenAppends(const OpenAppends &) = delete;
        OpenAppends &operator=(const OpenAppends &) = delete;
        ~OpenAppends();
        struct Open {
            int fd = -1;
        };
        std::mutex mutex;
        QHash<QString, Open> files;
    };
    OpenAppends m_appends;
    std::unique_ptr<BackgroundWriter> m_writer;
    bool m_swept = false;
};

} // namespace tobrin
