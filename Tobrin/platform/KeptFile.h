#pragma once

#include "Tobrin/platform/FileContent.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace tobrin {

class DataFolder;

// One file of a folder that holds state the program keeps in memory (settings, a panel's text). Every save is
// written off the calling thread and atomically; a failed write keeps the old file, says so once, and is tried
// again until it succeeds, and a last time when the file is let go, so nothing is lost once space returns.
// Main thread only.
class KeptFile : public QObject {
    Q_OBJECT

public:
    // Says what went wrong, or that the file was saved again, in words for the user.
    using Notice = std::function<void(const QString &)>;
    static constexpr std::chrono::milliseconds kRetryInterval { 5000 };

    // `description` names the file's content for the notices ("the settings").
    KeptFile(DataFolder &folder, QString name, QString description, Notice notice,
        std::chrono::milliseconds retryInterval = kRetryInterval, QObject *parent = nullptr);
    ~KeptFile() override;

    const QString &name() const { return m_name; }
    // Writes the content in the background; content made by a function is made on the writer's thread.
    void save(FileContent content);
    // Whether the newest content is known not to be on disk yet.
    bool failing() const { return m_failing; }
    void setNotice(Notice notice) { m_notice = std::move(notice); }

private:
    void write();
    void written(const QString &error, std::uint64_t generation);

    DataFolder &m_folder;
    QString m_name;
    QString m_description;
    Notice m_notice;
    std::optional<FileContent> m_content;
    std::uint64_t m_generation = 0;
    bool m_failing = false;
    QTimer m_retry;
};

} // namespace tobrin
