#pragma once
// The name through which callers use the month operations.
#include "sip/KRVigenciaMensalBase.h"

namespace vela {

class TCompetenciaMensal : public TKRVigenciaMensalBase {};

}  // namespace vela
