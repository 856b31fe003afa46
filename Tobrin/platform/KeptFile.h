#pragma once

#include "Tobrin/platform/AtomicFile.h"
#include "Tobrin/platform/FileContent.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace tobrin {

class DataFolder;

// One file of a folder that holds state the program keeps in memory (settings, bindings, counts, a panel's text).
// Every save is written off the calling thread and atomically; a failed write keeps the old file, says so once,
// and is tried again until it succeeds, and a last time when the file is let go, so nothing is lost once space
// returns. Main thread only.
class KeptFile : public QObject {
    Q_OBJECT

public:
    // Says what went wrong, or that the file was saved again, in words for the user.
    using Notice = std::function<void(const QString &)>;
    // How one write went.
    using WriteReport = std::function<void(const WriteResult &)>;
    // Where the earlier content was kept (its name in the folder), or why it could not be.
    using KeptReport = std::function<void(const QString &keptName, const WriteResult &written)>;
    static constexpr std::chrono::milliseconds kRetryInterval { 5000 };

    // `description` names the file's content for the notices ("the settings").
    KeptFile(DataFolder &folder, QString name, QString description, Notice notice,
        std::chrono::milliseconds retryInterval = kRetryInterval, QObject *parent = nullptr);
    ~KeptFile() override;

    const QString &name() const { return m_name; }
    const QString &description() const { return m_description; }
    // Files that get the same bytes once the file itself is written (a backup copy); a copy that cannot be
    // written counts as a failed save.
    void setCopies(QStringList copies) { m_copies = std::move(copies); }
    // Writes the content in the background; content made by a function is made on the writer's thread. `wait`
    // replaces the folder's delay before the write begins (see DataFolder::writeInBackground).
    void save(FileContent content, std::optional<std::chrono::milliseconds> wait = std::nullopt);
    // Whether the newest content is known not to be on disk yet.
    bool failing() const { return m_failing; }
    void setNotice(Notice notice) { m_notice = std::move(notice); }
    // Hears each failed write that a save asked for, the retries' aside, and those that went well while the file
    // was failing: for an owner that says every failed save in words of its own, beside the notice.
    void setSaveReport(WriteReport report) { m_saveReport = std::move(report); }

    // The file as it is now (or its copy of that name, when one is given) was not read whole: before anything
    // replaces it, these bytes are kept beside it under a dated name (DataFolder::writeDatedCopy). Until that copy
    // is written no save writes the file; a copy that cannot be written is tried again with the saves and their
    // retries. The report hears where it was kept, or the first failure of a run of them.
    void keepBeforeReplacing(QByteArray bytes, KeptReport report, const QString &readFrom = {});
    // Whether bytes wait to be kept.
    bool keepsEarlierContent() const { return m_earlier.has_value(); }
    // Keeps them now rather than before the next write; true when nothing waits to be kept any more.
    bool keepEarlierContent();

Q_SIGNALS:
    // The newest content became known to be on disk, or known not to be.
    void failingChanged();

private:
    struct EarlierContent {
        QString name;
        QByteArray bytes;
        KeptReport report;
        bool failing = false;
    };

    // Keeps the earlier content when some waits; true when none waits any more. Only a told failure is reported.
    bool keepEarlier(bool tell);
    void write(bool asked);
    void written(const WriteResult &result, std::uint64_t generation, bool asked);
    void setFailing(bool failing);
    void retryLater();

    DataFolder &m_folder;
    QString m_name;
    QString m_description;
    Notice m_notice;
    WriteReport m_saveReport;
    QStringList m_copies;
    std::optional<FileContent> m_content;
    std::optional<std::chrono::milliseconds> m_wait;
    std::optional<EarlierContent> m_earlier;
    std::uint64_t m_generation = 0;
    bool m_failing = false;
    std::chrono::milliseconds m_retryInterval;
    bool m_retryDue = false;
};

} // namespace tobrin
