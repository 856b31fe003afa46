#pragma once

#include "Tobrin/platform/AtomicFile.h"
#include "Tobrin/platform/FileContent.h"
#include "Tobrin/platform/NoticeText.h"
#include "Tobrin/platform/RegularFile.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace tobrin {

class DataFolder;

// One file of a folder that holds state the program keeps in memory (settings, bindings, counts, a panel's text).
// Every save is written off the calling thread and atomically; a failed write keeps the old file, says so once,
// and is tried again until it succeeds, and a last time when the file is let go, so nothing is lost once space
// returns. A file that exists but cannot be read (at start, or found so by a write) is left as it is: saves wait,
// the file is looked at again at every retry, and once it can be read its owner combines what it holds with the
// changes made meanwhile (see setRejoin) before anything is written. Main thread only.
class KeptFile : public QObject {
    Q_OBJECT

public:
    // Says what went wrong, or that the file was saved again, in words for the user.
    using Notice = std::function<void(const NoticeText &)>;
    // Combines what the file holds once it can be read again (none when it is gone by then) with the owner's state,
    // counting only what changed since `base`, what the file was last known to hold (see setStartingPoint), and
    // saves the result.
    using Rejoin = std::function<void(const std::optional<QByteArray> &now, const QByteArray &base)>;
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
    // Reads the file, or the copy `from` that the owner's state is to come from (see DataFolder::read); one that is
    // refused is left as it is, and saves wait until it is read again.
    RegularFile::Read read(qint64 limit, const QString &from = {});
    // Who combines the file's content with the changes made while it could not be read; without one, the newest
    // content is written once it can be.
    void setRejoin(Rejoin rejoin) { m_rejoin = std::move(rejoin); }
    // What the owner's state started from when nothing of the file could be read (the defaults, a backup): the
    // base of the first rejoin. Empty unless set.
    void setStartingPoint(QByteArray bytes) { m_startingPoint = std::move(bytes); }
    // The notice for a file that could not be read: its name and that changes wait on the status line, its path,
    // why and `fate` in the log. `name` is a copy's, or empty for the file's own.
    NoticeText unreadableNotice(const QString &why, const QString &fate, const QString &name = {}) const;
    // Looks at each copy once: one that cannot be read is said (unreadableNotice), and left as it is until it can.
    void lookAtCopies();
    // Whether the file could not be read and saves wait until it can.
    bool waitsToBeRead() const { return m_waiting; }
    // Looks at a file that waits to be read once more, and rejoins it now when it can be read: for an owner that
    // is going, before its state is.
    void lookAgain();
    const QString &description() const { return m_description; }
    // Files that get the same bytes once the file itself is written (a backup copy); a copy that cannot be
    // written counts as a failed save.
    void setCopies(QStringList copies) { m_copies = std::move(copies); }
    // Writes the content in the background; content made by a function is made on the writer's thread. `wait`
    // replaces the folder's delay before the write begins (see DataFolder::writeInBackground).
    void save(FileContent content, std::optional<std::chrono::milliseconds> wait = std::nullopt);
    // Whether the newest content is known not to be on disk yet (also while the file waits to be read).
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
    // The file cannot be read: saves wait and it is looked at again; `why` is told once.
    void waitToBeRead(const std::optional<NoticeText> &why);
    void lookLater();
    // Reads the file that waited and hands it to the owner; false when it is still refused.
    bool rejoin();
    // A copy refused earlier that can be read now is read, so that the next write replaces it: it holds only what
    // the file held.
    void releaseCopies();
    static QString unreadableText(const QString &name);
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
    Rejoin m_rejoin;
    QByteArray m_startingPoint;
    qint64 m_limit = std::numeric_limits<qint64>::max();
    bool m_waiting = false;
    // The file waited for: the file itself or one of its copies.
    QString m_source;
    // What it was last known to hold when the wait began.
    std::optional<QByteArray> m_base;
    bool m_lookDue = false;
    // The next write that goes well ends a wait to be read.
    bool m_rejoined = false;
    // The copies found unreadable, and whether that was said.
    QHash<QString, bool> m_toldCopies;
    std::optional<FileContent> m_content;
    std::optional<std::chrono::milliseconds> m_wait;
    std::optional<EarlierContent> m_earlier;
    std::uint64_t m_generation = 0;
    bool m_failing = false;
    std::chrono::milliseconds m_retryInterval;
    bool m_retryDue = false;
};

} // namespace tobrin
