#pragma once
// The name through which callers use the quarter operations.
#include "sip/KRVigenciaTrimestralBase.h"

namespace vela {

class TCompetenciaTrimestral : public TKRVigenciaTrimestralBase {};

}  // namespace vela
