#pragma once

#include "Tobrin/platform/DataFolder.h"
#include "Tobrin/platform/KeptFile.h"
#include "Tobrin/platform/SettingsStore.h"

#include <QMap>

namespace tobrin::desktop {

// The user's settings in an INI file readable by the user only. The file is read once; the values live in memory
// and every change is written off the calling thread, atomically, so no key press or keystroke waits for the disk
// and a failed write (a full disk) keeps the old file and says so.
class QSettingsStore : public SettingsStore {
public:
    // The most the file may hold: the settings take a few kilobytes, and an earlier version's clipboard history
    // and scratchpad text, kept here, fit too.
    static constexpr qint64 kMaxFileBytes = qint64(64) * 1024 * 1024;

    // Opens the program's settings file in the user's configuration folder.
    QSettingsStore();
    // Opens the settings file at the path (tests and tools).
    explicit QSettingsStore(const QString &filePath, KeptFile::Notice notice = {},
        std::chrono::milliseconds retryInterval = KeptFile::kRetryInterval);
    // Writes what is pending before it returns.
    ~QSettingsStore() override;

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool contains(const QString &key) const override;

    // Where a file that could not be read (told at once, when it was not yet), a failed write, the first good one
    // after it, and a file read again, are told.
    void setNotice(KeptFile::Notice notice);
    // Waits until every change so far is written (or failed to be).
    void flush() const { m_folder.flushWrites(); }

private:
    void save();
    // Reads the file, or creates it empty when missing; a file that is refused is left as it is.
    void load(const QString &filePath);
    // Applies the values changed since `base` over those of the file, now that it can be read again.
    void rejoin(const std::optional<QByteArray> &now, const QByteArray &base);

    DataFolder m_folder;
    KeptFile m_file;
    QMap<QString, QVariant> m_values;
    // Why the file could not be read, until it is told.
    std::optional<NoticeText> m_readProblem;
};

} // namespace tobrin::desktop
