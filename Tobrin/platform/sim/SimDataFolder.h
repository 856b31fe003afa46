#pragma once

#include "Tobrin/platform/DataFolder.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace tobrin {
class Scheduler;
}

namespace tobrin::sim {

// A data folder inside a temporary directory that is removed with it. Writes can be made to fail or to be slow.
// Background writes happen at once, on the calling thread, unless the folder is told to use its writer thread.
// Failed writes are tried again in the scheduler's virtual time.
class SimDataFolder : public DataFolder {
public:
    explicit SimDataFolder(Scheduler &scheduler);
    ~SimDataFolder() override;

    WriteResult writeAtomically(const QString &name, const QByteArray &bytes) override;
    bool append(const QString &name, const QByteArray &bytes) override;
    void writeInBackground(const QString &name, FileContent content, const QObject *context,
        BackgroundWriter::Report report, const QStringList &copies = {},
        std::optional<std::chrono::milliseconds> wait = std::nullopt, bool reportSuccess = true) override;
    void runInBackground(std::function<void()> task) override;
    void retryAfter(std::chrono::milliseconds delay, const QObject *context, std::function<void()> task) override;

    // While set, every write and append fails without touching the files, as on a full disk.
    void setWritesFail(bool fail) { m_writesFail = fail; }
    // While set, writes of this one file fail as on a full disk; the others are written.
    void setWriteFails(const QString &name, bool fail);
    // Each atomic write takes this much longer, as on a slow disk.
    void setWriteDelay(std::chrono::milliseconds delay) { m_writeDelay = delay; }
    // Whether background writes go to the writer thread as on a real desktop.
    void setWritesInBackground(bool background) { m_inBackground = background; }
    // How many atomic writes of the file have begun, and finished (written or failed).
    int writesBegun(const QString &name) const;
    int writesFinished(const QString &name) const;
    // How many appends to the file were made, whether or not they failed.
    int appends(const QString &name) const;

private:
    SimDataFolder(Scheduler &scheduler, QTemporaryDir *dir);
    std::unique_ptr<QTemporaryDir> m_dir;
    Scheduler &m_scheduler;
    std::atomic<bool> m_writesFail = false;
    std::atomic<std::chrono::milliseconds> m_writeDelay { std::chrono::milliseconds(0) };
    mutable std::mutex m_countsMutex;
    QHash<QString, int> m_begun;
    QHash<QString, int> m_finished;
    QHash<QString, int> m_appends;
    QSet<QString> m_failingNames;
    bool m_inBackground = false;
};

} // namespace tobrin::sim
