#pragma once

#include "Tobrin/platform/KeptFile.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tobrin {

class DataFolder;
class SettingsStore;

// A panel's data (the clipboard history, the scratchpad's text), which can be large, in a file of its own in the
// data folder, written in the background and kept through failed writes (KeptFile). Earlier versions kept it in
// a setting: that setting is read when the file does not exist yet, and removed once the file holds it. Main
// thread only.
class PanelDataFile : public QObject {
    Q_OBJECT

public:
    // The bytes a stored setting of an earlier version stands for; none for a value of another kind.
    using LegacyBytes = std::function<std::optional<QByteArray>(const QVariant &)>;

    struct Place {
        DataFolder &folder;
        SettingsStore &settings;
        KeptFile::Notice notice;
        // How soon a failed write is tried again.
        std::chrono::milliseconds retryInterval = KeptFile::kRetryInterval;
    };

    // The file is read up to `maxFileBytes` (see RegularFile).
    PanelDataFile(Place place, QString fileName, QString legacyKey, LegacyBytes legacyBytes, QString description,
        qint64 maxFileBytes, QObject *parent = nullptr);

    // The stored bytes: the file's, else those of the setting of an earlier version, which are then moved into
    // the file. None when nothing is stored or the file is refused: that the notice says, the file is left as it
    // is, and once it can be read the rejoin combines it with what was done meanwhile.
    std::optional<QByteArray> load();
    // See KeptFile::setRejoin; `rejoined` follows each rejoin.
    void setRejoin(KeptFile::Rejoin rejoin);
    // See KeptFile::lookAgain.
    void lookAgain() { m_file.lookAgain(); }
    void save(FileContent content) { m_file.save(std::move(content)); }
    const QString &fileName() const { return m_file.name(); }
    // Whether the newest content is known not to be in the file yet (it is tried again until it is).
    bool failing() const { return m_file.failing(); }
    // The bytes load() gave were not read whole: before anything replaces the file they are kept beside it under
    // a dated name; the notice says where, or why they could not be.
    void keepBeforeReplacing(QByteArray bytes);

Q_SIGNALS:
    void failingChanged();
    // The file's content was combined with what was done while it could not be read: what is shown of it changed.
    void rejoined();

private:
    DataFolder &m_folder;
    SettingsStore &m_settings;
    KeptFile::Notice m_notice;
    QString m_legacyKey;
    LegacyBytes m_legacyBytes;
    qint64 m_maxFileBytes;
    KeptFile m_file;
};

} // namespace tobrin
