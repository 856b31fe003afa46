#pragma once

#include <QJsonObject>
#include <QStringList>

#include <functional>

namespace tobrin::scenario {

// Runs one scenario on the simulated system and reports what happened, line by line.
class ScenarioRunner {
public:
    enum class Outcome { Ran = 0, ExpectationMissed = 1, Malformed = 2 };

    // Each output line (one JSON object) is handed to the sink as it is produced.
    explicit ScenarioRunner(std::function<void(const QByteArray &line)> sink);

    // Runs the scenario; on a malformed scenario or a missed expectation, error() says why in one line.
    Outcome run(const QJsonObject &scenario);
    Outcome runFile(const QString &path);

    const QString &error() const { return m_error; }
    // The folder screenshots of views are written to; none by default.
    void setScreenshotFolder(const QString &folder) { m_screenshotFolder = folder; }

private:
    std::function<void(const QByteArray &)> m_sink;
    QString m_error;
    QString m_screenshotFolder;
};

} // namespace tobrin::scenario
