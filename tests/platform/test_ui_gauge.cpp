/*
 * Checks that a gauge starts at 0 and keeps a progress set outside 0 to 100 at the nearer end: 101
 * reads 100, -5 reads 0.
 */
#include "platform/ui/Gauge.h"

#include <gtest/gtest.h>

namespace {

TEST(Gauge, KeepsProgressWithinItsRange)
{
    TGauge gauge(nullptr, QStringLiteral("Gauge"));
    EXPECT_EQ(gauge.objectName(), "Gauge");
    EXPECT_EQ(gauge.Progress(), 0);
    for (auto [set, shown] : {std::pair{40, 40}, {100, 100}, {101, 100}, {-5, 0}, {0, 0}}) {
        gauge.SetProgress(set);
        EXPECT_EQ(gauge.Progress(), shown) << set;
    }
    gauge.SetForeColor(Qt::blue);
    EXPECT_EQ(gauge.ForeColor(), QColor(Qt::blue));
}

}  // namespace
