/*
 * Joins operator, quarter and kind into one identifier and splits it back by fixed positions.
 */
#include "sip/OPCP.h"

namespace vela {

void TOPCP::ConstruirOperadoraCompetenciaID()
{
    // Nothing is padded, so a short part would shift the positions read back.
    FOperadoraCompetenciaID = FOperadoraID + FCompetencia + FTipoCompetencia;
}

void TOPCP::LoadFromOperadoraCompetenciaID(const QString &OperadoraCompetenciaID)
{
    FOperadoraCompetenciaID = OperadoraCompetenciaID;
    FOperadoraID = OperadoraCompetenciaID.mid(0, 6);
    FCompetencia = OperadoraCompetenciaID.mid(6, 6);
    FTipoCompetencia = OperadoraCompetenciaID.mid(12, 1);
}

}  // namespace vela
