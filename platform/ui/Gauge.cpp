#include "platform/ui/Gauge.h"

#include <QPalette>
#include <algorithm>

TGauge::TGauge(QWidget* parent, const QString& name) : QProgressBar(parent)
{
    setObjectName(name);
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void TGauge::SetProgress(int progress)
{
    // QProgressBar ignores a value out of range; the gauge takes the nearest bound instead.
    setValue(std::clamp(progress, minimum(), std::max(minimum(), maximum())));
}

QColor TGauge::ForeColor() const { return palette().color(QPalette::Highlight); }

void TGauge::SetForeColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Highlight, color);
    setPalette(p);
}
