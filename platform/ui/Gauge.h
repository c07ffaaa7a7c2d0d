#pragma once

#include <QColor>
#include <QProgressBar>

// A horizontal progress gauge with its percentage written in the bar. Progress stays within
// MinValue..MaxValue: a value outside is taken as the nearest bound.
class TGauge : public QProgressBar {
    Q_OBJECT
public:
    TGauge(QWidget* parent, const QString& name);

    int Progress() const { return value(); }
    void SetProgress(int progress);
    int MinValue() const { return minimum(); }
    int MaxValue() const { return maximum(); }
    void SetMinValue(int value) { setMinimum(value); }
    void SetMaxValue(int value) { setMaximum(value); }
    QColor ForeColor() const;
    void SetForeColor(const QColor& color);
};
