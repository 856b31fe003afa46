#include "Tobrin/platform/sim/SimDataFolder.h"

namespace tobrin::sim {

SimDataFolder::SimDataFolder()
    : SimDataFolder(new QTemporaryDir)
{
}

SimDataFolder::SimDataFolder(QTemporaryDir *dir)
    : DataFolder(dir->path() + QStringLiteral("/Tobrin"))
    , m_dir(dir)
{
}

bool SimDataFolder::writeAtomically(const QString &name, const QByteArray &bytes)
{
    return !m_writesFail && DataFolder::writeAtomically(name, bytes);
}

bool SimDataFolder::append(const QString &name, const QByteArray &bytes)
{
    return !m_writesFail && DataFolder::append(name, bytes);
}

} // namespace tobrin::sim
