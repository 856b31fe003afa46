#pragma once

// The takers of F5 that the press benchmarks start as processes of their own, each in a home of its own: the real
// program with F5 bound to Control+B, and the minimal key takers whose processor time per press is the floor it is
// measured beside. The paths come from the build: TOBRIN_PROGRAM, SLOW_FLUSH_LIBRARY, KEY_TAKER_FLOOR and
// QT_KEY_TAKER_FLOOR. Include it after the Qt headers: Xlib defines names that Qt uses.

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/ConfiguredActionJson.h"
#include "bench/PressObserver.h"
#include "bench/ProgramHome.h"
#include "bench/StudioDesktop.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <X11/keysym.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace tobrin::bench {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// A taker of F5: a process of its own in a home of its own, stopped when done.
class Taker {
public:
    virtual ~Taker() { stopProcess(m_process); }
    // Why it cannot run here, if it cannot.
    std::optional<QString> start()
    {
        if (!m_home.isValid())
            return u"no temporary folder"_s;
        QProcessEnvironment environment = m_home.environment();
        if (const std::optional<QString> why = prepare(environment))
            return why;
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(m_program, m_arguments);
        if (!m_process.waitForStarted(5000))
            return u"did not start"_s;
        return std::nullopt;
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return m_process.processId(); }
    // Whether it takes F5 at all (no program at all, the floor of an unbound tap, takes nothing).
    virtual bool takesF5() const { return true; }
    // Readies what the taker does beside the presses, once it takes them.
    virtual void warmUp(PressObserver &) { }
    // Why the warm-up failed, if it did.
    virtual std::optional<QString> warmUpFailure() const { return std::nullopt; }
    // What the taker noted of its last presses, to explain one that brought nothing.
    virtual QString lastNotes() const { return {}; }

protected:
    // Writes the taker's files and sets its program and arguments.
    virtual std::optional<QString> prepare(QProcessEnvironment &environment) = 0;
    QString path(const QString &name) const { return m_home.path(name); }
    static bool writeFile(const QString &path, const QByteArray &bytes) { return ProgramHome::writeFile(path, bytes); }

    QString m_program;
    QStringList m_arguments;

private:
    ProgramHome m_home;
    QProcess m_process;
};

// The real program, F5 bound to Control+B (Command is Control here) in the profile of every application. Its
// disk may be slow; it may record a copy every 0.3 s in its clipboard history (F6 shows the history's panel once,
// which brings the history into being) while the presses are timed.
class Program : public Taker {
public:
    static QString programPath()
    {
        const QString other = qEnvironmentVariable("TOBRIN_BENCH_PROGRAM");
        return other.isEmpty() ? QStringLiteral(TOBRIN_PROGRAM) : other;
    }
    // What the program has been through before the presses are timed.
    enum class Before { nothing, studioShownAndClosed };

    explicit Program(
        int slowFlushMs, bool copies = false, QString program = programPath(), Before before = Before::nothing)
        : m_slowFlushMs(slowFlushMs)
        , m_copies(copies)
        , m_path(std::move(program))
        , m_before(before)
    {
    }
    ~Program() override
    {
        m_stopCopies = true;
        if (m_copier.joinable())
            m_copier.join();
    }

    void warmUp(PressObserver &observer) override
    {
        if (m_before == Before::studioShownAndClosed) {
            // A second launch shows the studio window; the window manager closes it, as its title bar's button does.
            QProcess again;
            again.setProcessEnvironment(m_environment);
            again.setStandardOutputFile(QProcess::nullDevice());
            again.start(m_path, {});
            StudioDesktop desktop;
            if (!again.waitForFinished(10000) || !desktop.waitForStudio(true) || !desktop.closeStudio()
                || !desktop.waitForStudio(false))
                m_warmUpFailed = u"the studio window did not show and close"_s;
            std::this_thread::sleep_for(1s);
            observer.focus();
        }
        if (!m_copies)
            return;
        observer.tapUntimed(XK_F6);
        std::this_thread::sleep_for(1s);
        observer.tapUntimed(XK_Escape);
        std::this_thread::sleep_for(500ms);
        // Another application copies a new text every 0.3 s, served by xclip.
        m_copier = std::thread([this] {
            for (int n = 0; !m_stopCopies; ++n) {
                const std::string command = "printf 'copy " + std::to_string(n)
                    + " of some text, a line long enough to be real' | xclip -selection clipboard -i";
                (void)std::system(command.c_str());
                std::this_thread::sleep_for(300ms);
            }
        });
    }

    std::optional<QString> warmUpFailure() const override { return m_warmUpFailed; }

    QString lastNotes() const override
    {
        QFile log(path(u"data/Tobrin/runtime.log"_s));
        if (!log.open(QIODevice::ReadOnly))
            return u"no runtime log"_s;
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return lines.mid(std::max<qsizetype>(0, lines.size() - 4)).join(u"\n"_s);
    }

protected:
    std::optional<QString> prepare(QProcessEnvironment &environment) override
    {
        const QString program = m_path;
        if (!QFile::exists(program))
            return u"the program is not built"_s;
        tobrin::CustomShortcut shortcut;
        shortcut.command = true;
        shortcut.keyCode = 11; // B
        const tobrin::ConfiguredAction action(
            { .action = tobrin::KeyAction::keyboardShortcut, .customShortcut = shortcut });
        const QJsonObject mappings { { u"global"_s,
            QJsonObject { { u"F5"_s, tobrin::writeConfiguredAction(action) }, { u"F6"_s, u"clipboard_history"_s } } } };
        if (!writeFile(path(u"data/Tobrin/profiles_mappings.json"_s), QJsonDocument(mappings).toJson()))
            return u"the mappings file cannot be written"_s;
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        if (m_copies && QStandardPaths::findExecutable(u"xclip"_s).isEmpty())
            return u"xclip is not installed"_s;
        if (m_slowFlushMs > 0) {
            environment.insert(u"LD_PRELOAD"_s, QStringLiteral(SLOW_FLUSH_LIBRARY));
            environment.insert(u"SLOW_FLUSH_MS"_s, QString::number(m_slowFlushMs));
        }
        m_program = program;
        m_arguments = { u"--startup"_s };
        m_environment = environment;
        return std::nullopt;
    }

private:
    int m_slowFlushMs;
    bool m_copies;
    QString m_path;
    Before m_before;
    QProcessEnvironment m_environment;
    std::optional<QString> m_warmUpFailed;
    std::atomic<bool> m_stopCopies = false;
    std::thread m_copier;
};

// The least a program that takes F5 can do on this machine: the floor of the processor time per press.
class MinimalTaker : public Taker {
protected:
    std::optional<QString> prepare(QProcessEnvironment &) override
    {
        m_program = QStringLiteral(KEY_TAKER_FLOOR);
        return std::nullopt;
    }
};

// The same on the toolkit's main loop: the floor a Qt program sets. Following F5 until its release (XInput2's raw
// key releases from the press until F5's), it does the least the real program's handling of a taken key needs.
class QtMinimalTaker : public Taker {
public:
    explicit QtMinimalTaker(bool followsRelease = false)
        : m_followsRelease(followsRelease)
    {
    }

protected:
    std::optional<QString> prepare(QProcessEnvironment &environment) override
    {
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        m_program = QStringLiteral(QT_KEY_TAKER_FLOOR);
        if (m_followsRelease)
            m_arguments = { u"--follow-release"_s };
        return std::nullopt;
    }

private:
    bool m_followsRelease;
};

} // namespace tobrin::bench
