#pragma once

#include "Tobrin/platform/DataFolder.h"

#include <QTemporaryDir>

#include <memory>

namespace tobrin::sim {

// A data folder inside a temporary directory that is removed with it. Writes can be made to fail.
class SimDataFolder : public DataFolder {
public:
    SimDataFolder();

    WriteResult writeAtomically(const QString &name, const QByteArray &bytes) override;
    bool append(const QString &name, const QByteArray &bytes) override;

    // While set, every write and append fails without touching the files, as on a full disk.
    void setWritesFail(bool fail) { m_writesFail = fail; }

private:
    SimDataFolder(QTemporaryDir *dir);
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_writesFail = false;
};

} // namespace tobrin::sim
