/*
 * Keeps the process facts in memory and returns whatever was set last. The constructor fills in
 * the facts except the bundle name, which gets its start value at its declaration. The setters are
 * independent: changing the bundle path leaves the arguments and identifier as they were, so a
 * test sets each fact it needs.
 */
#pragma once

#include "Tobrin/platform/ProcessInfo.h"

namespace tobrin::sim {

// The simulated program's process facts; an installed program, not a test run, until a test says otherwise.
class SimProcessInfo : public ProcessInfo {
public:
    SimProcessInfo();

    QString processName() const override { return m_processName; }
    QStringList arguments() const override { return m_arguments; }
    QString bundlePath() const override { return m_bundlePath; }
    std::optional<QString> bundleIdentifier() const override { return m_bundleIdentifier; }
    std::optional<QString> bundleName() const override { return m_bundleName; }

    void setProcessName(const QString &name) { m_processName = name; }
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    void setBundlePath(const QString &path) { m_bundlePath = path; }
    // std::nullopt means no identifier at all, which callers can tell from an empty string.
    void setBundleIdentifier(const std::optional<QString> &identifier) { m_bundleIdentifier = identifier; }
    void setBundleName(const std::optional<QString> &name) { m_bundleName = name; }

private:
    QString m_processName;
    QStringList m_arguments;
    QString m_bundlePath;
    std::optional<QString> m_bundleIdentifier;
    std::optional<QString> m_bundleName = QStringLiteral("Tobrin");
};

} // namespace tobrin::sim
