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

WriteResult SimDataFolder::writeAtomically(const QString &name, const QByteArray &bytes)
{
    if (m_writesFail)
        return { QStringLiteral("No space left on device") };
    return DataFolder::writeAtomically(name, bytes);
}

bool SimDataFolder::append(const QString &name, const QByteArray &bytes)
{
    return !m_writesFail && DataFolder::append(name, bytes);
}

} // namespace tobrin::sim
