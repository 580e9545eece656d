/*
 * Hands the date to DataParaCompetencia2, so January already counts in the new year's first
 * quarter.
 */
#include "sip/TrimestreOcorrencia.h"

#include "sip/CompetenciaTrimestral.h"

namespace vela::TVELALib {

QString DataParaTrimestreOcorrenciaSIP(const QDate &dData, bool lIncluirBarra)
{
    return TCompetenciaTrimestral::DataParaCompetencia2(dData, lIncluirBarra);
}

}  // namespace vela::TVELALib
