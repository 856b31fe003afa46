/*
 * Test doubles that record what reaches them, so a test can act first and read the record
 * afterwards. PassedOn sits behind a service as its inner runner or poster and appends to public
 * lists without a lock. Reports hands out a callback that collects failure texts under a mutex,
 * because services may call it from worker threads.
 */
#pragma once

#include "Tobrin/platform/EventPoster.h"
#include "Tobrin/platform/ProcessRunner.h"
#include "Tobrin/platform/ScriptRunner.h"
#include "Tobrin/platform/freedesktop/SessionBackends.h"

#include <QMutex>
#include <QStringList>

#include <memory>

// What reached the runners and poster that the desktop services wrap: requests they did not take themselves.
struct PassedOn : tobrin::ProcessRunner, tobrin::ScriptRunner, tobrin::EventPoster {
    QStringList processes;
    QStringList scripts;
    QList<tobrin::SyntheticKeyEvent> keys;
    QList<tobrin::SystemDefinedKeyEvent> systemKeys;

    bool startDetached(const QString &path, const QStringList &arguments) override
    {
        processes.append(path + u' ' + arguments.join(u' '));
        return true;
    }
    tobrin::ProcessResult run(const QString &path, const QStringList &arguments, int) override
    {
        (void)startDetached(path, arguments);
        return tobrin::ProcessResult::exited(0);
    }
    bool run(const QString &source) override
    {
        scripts.append(source);
        // Recorded but answered with false, whereas processes and events are answered as done
        // although nothing happens.
        return false;
    }
    tobrin::ScriptOutcome evaluate(const QString &source) override
    {
        scripts.append(source);
        return {};
    }
    bool canCreateKeyboardEvents() const override { return true; }
    bool postKeyboardEvent(const tobrin::SyntheticKeyEvent &event) override
    {
        keys.append(event);
        return true;
    }
    bool postSystemDefinedEvent(const tobrin::SystemDefinedKeyEvent &event) override
    {
        systemKeys.append(event);
        return true;
    }
    bool canCreateMouseEvents() const override { return true; }
    bool postMouseEvent(const tobrin::SyntheticMouseEvent &) override { return true; }
};

// The failure texts the services reported, from whichever thread.
class Reports {
public:
    tobrin::freedesktop::FailureReport sink()
    {
        // The callback keeps a pointer to this object, so the Reports must outlive whatever holds
        // the callback.
        return [this](const QString &text) {
            const QMutexLocker lock(&m_mutex);
            m_texts.append(text);
        };
    }
    QStringList texts() const
    {
        const QMutexLocker lock(&m_mutex);
        // The copy is made under the lock, so the caller can read it while another thread appends.
        return m_texts;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_texts;
};
