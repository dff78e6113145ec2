// Compiled as a view is; outside the platform layer no Qt header may be found.
#include "views/bar_chart.h"

#include <QWidget>

int ProbeWidth(const QWidget& widget) { return widget.width(); }
