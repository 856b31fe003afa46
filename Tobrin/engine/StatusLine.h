#pragma once

#include "Tobrin/platform/Scheduler.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace tobrin {

// The one-line status the program shows after a key press or an action: a text that clears itself after a few
// seconds. Whichever text was set last decides when the line clears. Main thread only.
class StatusLine : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    // How long an action's own feedback stays.
    static constexpr double kActionSeconds = 3.0;

    explicit StatusLine(Scheduler &scheduler, QObject *parent = nullptr);
    ~StatusLine() override;

    // Shows exactly this text, cleared after the given time.
    void show(const QString &text, double seconds = kActionSeconds);
    // Shows a text that reports a failure, which the runtime log keeps as well.
    void showFailure(const QString &text, double seconds = kActionSeconds);

    // Null when nothing is shown.
    const QString &text() const { return m_text; }
    // How many texts were shown so far: a text meant for later can tell whether another came first.
    std::uint64_t shownTexts() const { return m_shownTexts; }

Q_SIGNALS:
    void textChanged(const QString &text);
    // A failure was shown; the line itself clears, the record of it should not.
    void failureShown(const QString &text);

private:
    void setText(const QString &text);

    Scheduler &m_scheduler;
    QString m_text;
    Scheduler::TimerId m_clearTimer = 0;
    std::uint64_t m_shownTexts = 0;
};

} // namespace tobrin
