#pragma once

#include "Tobrin/platform/sim/SimSystem.h"

#include <QJsonObject>
#include <QJsonValue>

#include <memory>

namespace tobrin::scenario {

struct OpenViews;

// The simulated machine and the program built on it for one scenario run. The program is built once
// the setup has written its files and settings, because building it reads them.
class ScenarioContext {
public:
    ScenarioContext();
    ~ScenarioContext();

    sim::SimSystem system;
    // Where screenshots of views are written; empty: they are rendered but not written.
    QString screenshotFolder;

    // Builds the program's objects on the simulated system; called once, after the setup.
    void buildProgram(const QJsonObject &setup);

    // Reads a required member of a call's arguments, or fails naming it.
    static QJsonValue require(const QJsonObject &args, const QString &name);
    static QString requireString(const QJsonObject &args, const QString &name);
    static qint64 requireInteger(const QJsonObject &args, const QString &name);

private:
    struct Program;
    std::unique_ptr<Program> m_program;
    // Declared after the program so that open views close before it goes.
    std::unique_ptr<OpenViews> m_views;

public:
    // The program's objects; valid after buildProgram.
    Program &program();
    // The views the scenario has open.
    OpenViews &views();
};

} // namespace tobrin::scenario
