#pragma once

// What the benchmarks that start the real program from outside share: a home of its own for each started process
// (home, config, data and runtime folders, nothing of the user's), the machine's load, and percentiles.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tobrin::bench {

class ProgramHome {
public:
    ProgramHome()
    {
        using namespace Qt::Literals::StringLiterals;
        if (!m_root.isValid())
            return;
        for (const char *folder : { "home", "config", "data", "runtime" })
            QDir().mkpath(m_root.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(
            m_root.filePath(u"runtime"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    bool isValid() const { return m_root.isValid(); }
    QString path(const QString &name) const { return m_root.filePath(name); }
    // The program's own data folder, where its mappings and panel files live.
    QString dataPath(const QString &name) const { return path(QStringLiteral("data/Tobrin/") + name); }

    // The caller's environment pointed at this home, with no session bus to reach the user's desktop through.
    QProcessEnvironment environment() const
    {
        using namespace Qt::Literals::StringLiterals;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, path(u"home"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, path(u"runtime"_s));
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        return environment;
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir m_root;
};

// The 1, 5 and 15 minute load averages, as /proc/loadavg gives them.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2)
                                          : QStringLiteral("?");
}

// The p-th fraction of the samples (0.5: the median, 1: the worst), between neighbours where it falls between.
inline double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const double at = p * static_cast<double>(samples.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, samples.size() - 1);
    return samples[below] + (samples[above] - samples[below]) * (at - static_cast<double>(below));
}

} // namespace tobrin::bench
