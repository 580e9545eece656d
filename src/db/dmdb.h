#pragma once
// Rules of the central data module that the screens share: the calculated fields of the
// item list, the contract-type code of a navigation caption and the two search lists
// (operators and UFs) described as data for the search dialog.
#include "db/Money.h"
#include "db/ZNEntityModel.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace vela {

// A search: title, statement, the field returned and the field searched by default,
// with one column text per column ("field;title;[mask];[width]").
struct TPesquisaInfo {
    QString Titulo;
    QString SQL;
    QString CampoRetorno;
    QString CampoPesquisa;
    QStringList Colunas;
};

class Tdmdb {
public:
    // As many blanks as the trimmed sequence has characters, then the description.
    static QString Descricao_Identada(const QString &idSequencia, const QString &descricao);
    // "<...>" when the national beneficiaries figure is above zero, otherwise one blank.
    static QString Texto_Total_Beneficiario(qint64 totalBeneficiario);
    // The net expense as "1.234.567,50"; empty for zero.
    static QString vTotal_Despesa_Liquida(Cents totalDespesaLiquida);
    // Appends the three calculated fields to an Assistencial row.
    static void CalcularCampos(QSqlRecord &row);

    // Contract-type code of a navigation caption: 3 "ADESÃO", 2 "EMPRESARIAL", 1 "FAMILIAR", else 0.
    static int GetIDSegmentacao(const QString &Segmentacao);

    static TPesquisaInfo Pesquisa_Operadora();
    static TPesquisaInfo Pesquisa_uf();
    // The search dialog's columns from the column texts: a non-empty third part gives the
    // CNPJ mask; a numeric fourth part gives the display width.
    static TZNFieldList ColunasPesquisa(const QStringList &colunas);
};

}  // namespace vela
