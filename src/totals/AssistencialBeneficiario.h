#pragma once
// The per-submission beneficiary table: one national figure per contract type,
// segmentation, quarter of occurrence and item of the open operator and quarter,
// rebuilt before the XML generation reads it.
#include "db/ChaveRegistro.h"

#include <QString>
#include <QtGlobal>

namespace vela {

// Empties ASSISTENCIAL_BENEFICIARIO and fills it from the movement of the registration. Two UF rows of one item and
// quarter of occurrence with different figures raise an Error naming the key. Runs inside the caller's transaction.
void GeraTabelaAssistencial_Beneficiario(const TChaveRegistro &chave);

// The figure stored for the registration and the given keys, or 0.
qint64 ObtemAssistencial_Beneficiario(const TChaveRegistro &chave, const QString &ID_Trimestre_ocorrencia,
                                      int nId_tipo_contratacao, const QString &cId_Item, int nId_segmentacao);

}  // namespace vela
