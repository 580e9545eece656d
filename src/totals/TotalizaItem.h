#pragma once
// Incremental totals of the item tree: after one movement row is saved or deleted, the
// sub-item figures and totals of its ancestors at the same key, the beneficiary figures
// and the item rows are brought up to date. The functions run inside the caller's
// transaction, so that a save and its roll-up commit or roll back together.
#include "db/ChaveRegistro.h"
#include "db/Money.h"

#include <QString>
#include <QtGlobal>

namespace vela::TVELALib {

// Within the registration `chave`. Old figures are those before the edit (of the deleted
// row when lExcluiu), new ones those saved (0 after a delete).
void TotalizaItem(const TChaveRegistro &chave, int ID_tipo_contratacao, int ID_segmentacao,
                  const QString &ID_trimestre_ocorrencia, const QString &cId_uf, const QString &cId_Item,
                  qint64 nOld_Total_Evento_Ocorrido, qint64 nOld_Total_Beneficiario_fora_periodo,
                  Cents nOld_Total_Despesa_Liquida, qint64 nNew_Total_Evento_Ocorrido,
                  qint64 nNew_Total_Beneficiario_fora_periodo, Cents nNew_Total_Despesa_Liquida, bool lExcluiu);

// Item total of beneficiaries: the figure of one row per quarter of occurrence, summed.
qint64 ObterQuantidadeBeneficiario(const QString &cId_Operadora, const QString &cId_Trimestre, int nId_tipo_contratacao,
                                   int nId_segmentacao, const QString &cId_Item);

// The beneficiary figure of the item for one quarter of occurrence, or 0.
qint64 ObterQuantidadeBeneficiarioTrimestre(const QString &cId_Operadora, const QString &cId_Trimestre,
                                            int nId_tipo_contratacao, int nId_segmentacao,
                                            const QString &cId_trimestre_ocorrencia, const QString &cId_Item);

}  // namespace vela::TVELALib
