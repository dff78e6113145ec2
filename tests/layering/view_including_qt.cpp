// Compiled as a view is; outside the platform layer no Qt header may be found.
#include "views/bar_chart.h"

#include <QString>

QString ProbeText() { return QString::number(BarX(1)); }
