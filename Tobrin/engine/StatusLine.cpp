/*
 * Shows a text and schedules its clearing, cancelling the previous timer first so that an older
 * text's timer cannot clear a newer one early.
 */
#include "Tobrin/engine/StatusLine.h"

namespace tobrin {

StatusLine::StatusLine(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

StatusLine::~StatusLine()
{
    if (m_clearTimer != 0)
        m_scheduler.cancel(m_clearTimer);
}

void StatusLine::show(const QString &text, double seconds)
{
    ++m_shownTexts;
    setText(text);
    if (m_clearTimer != 0)
        m_scheduler.cancel(m_clearTimer);
    m_clearTimer = m_scheduler.after(seconds, [this] {
        // Zero means no timer is pending, so neither a later show nor the destructor cancels one
        // that has fired.
        m_clearTimer = 0;
        setText(QString());
    });
}

void StatusLine::showFailure(const QString &text, double seconds)
{
    show(text, seconds);
    Q_EMIT failureShown(text);
}

void StatusLine::setText(const QString &text)
{
    m_text = text;
    Q_EMIT textChanged(m_text);
}

} // namespace tobrin
