#pragma once

#include "platform/ui/Types.h"

#include <QObject>

class QTimer;

// A timer that ticks through the message loop while it is enabled, has an interval and an
// OnTimer handler. Enabling a running timer keeps its rhythm; a new interval restarts it.
// Its Tag is the usual Tag(timer).
class TTimer : public QObject {
    Q_OBJECT
public:
    TTimer(QObject* parent, const QString& name);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void SetInterval(int milliseconds);

    TNotifyEvent OnTimer;

private:
    void update();

    QTimer* m_timer;
    bool m_enabled = true;
    int m_interval = 1000;
};
