/*
 * Wraps a QTimer so that each change of state ends in update(), the one place that starts it.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Guarded.h"

#include <QTimer>

TTimer::TTimer(QObject* parent, const QString& name) : QObject(parent), m_timer(new QTimer(this))
{
    setObjectName(name);
    connect(m_timer, &QTimer::timeout, this, [this] { Fire(OnTimer); });
    update();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void TTimer::SetInterval(int milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    // update() leaves an active timer alone, so without this stop the old interval would go on
    // running.
    m_timer->stop();
    update();
}

void TTimer::update()
{
    if (m_enabled && m_interval > 0) {
        if (!m_timer->isActive())
            m_timer->start(m_interval);
    } else {
        m_timer->stop();
    }
}
