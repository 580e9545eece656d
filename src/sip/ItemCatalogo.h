#pragma once
// Rules over the item catalogue: the tree coded in id_sequencia, the groups of each
// segmentation, the ancestors of an item and its display label.
#include "db/ChaveRegistro.h"

#include <QString>
#include <QStringList>

namespace vela {

class TZNAlertList;

namespace TVELALib {

// The catalogue groups that make up a segmentation (1 to 4); empty for any other code.
QStringList GruposDaSegmentacao(int idSegmentacao);

// The parent sequence of a sequence ("E.01.04" for "E.01.04.02"); empty at the top level.
QString SequenciaPai(const QString &idSequencia);

// Fills SlItens with the ancestors of cId_Item in the operator's quarter, contract type and
// segmentation, nearest first, leaving out `internacoes`. When the item has no row there,
// adds the warning to `avisos` (when given), leaves SlItens unchanged and returns false.
bool ObterItensNivelSuperior(const QString &cId_Operadora, const QString &cId_Trimestre, int nId_tipo_contratacao,
                             int nId_segmentacao, const QString &cId_Item, QStringList &SlItens,
                             TZNAlertList *avisos = nullptr);

// The item's sequence, upper-cased, from any quarter; empty when the item has no row.
QString ItemParaSequencia(const QString &Id_Item);

// The display label of an item: "A.1.2. Angiologia" for angiologia.
QString DescricaoPorItem(const QString &ItemID);

// "_" + operator + "_" + quarter of the registration, appended to report file names.
QString GetSufixoRelatorio(const TChaveRegistro &chave);

}  // namespace TVELALib
}  // namespace vela
