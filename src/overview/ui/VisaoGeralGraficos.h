#pragma once
// The overview page's charts (Qt Charts) from the core's figures: events or net expense per
// item group, the open quarter beside the previous one, and the net expense of the quarters held.
#include "overview/VisaoGeral.h"

class QChart;

namespace vela::VisaoGeralGraficos {

// Bars per group A to I; a group whose change passes the threshold is labelled with "*".
QChart *Grupos(const TVisaoGeral &visao, bool despesa);
// One point per quarter held, oldest first.
QChart *Historico(const TVisaoGeral &visao);

}  // namespace vela::VisaoGeralGraficos
