#pragma once

#include "Tobrin/platform/UserFolders.h"

#include <QSet>

namespace tobrin::sim {

// The user's folders of the simulated system; no real folder is ever touched. Files exist only when a test says.
class SimUserFolders : public UserFolders {
public:
    std::optional<QString> desktop() const override { return m_desktop; }
    bool exists(const QString &path) const override { return m_files.contains(path); }
    QString home() const override { return QStringLiteral("/Users/user"); }

    void setDesktop(const std::optional<QString> &path) { m_desktop = path; }
    void addFile(const QString &path) { m_files.insert(path); }
    void removeFile(const QString &path) { m_files.remove(path); }

private:
    std::optional<QString> m_desktop = QStringLiteral("/Users/user/Desktop");
    QSet<QString> m_files;
};

} // namespace tobrin::sim
