/*
 * Computes the display texts of a row and describes two searches as plain data. CalcularCampos
 * reads source columns by name, passes them to the three small text functions and stores the
 * results in the same row. The searches carry their columns as semicolon-separated texts, which
 * ColunasPesquisa later turns into field descriptors. The functions are static and keep nothing
 * between calls.
 */
#include "db/dmdb.h"

#include "db/TipoContratacao.h"
#include "framework/ZNString.h"

#include <QSqlField>

namespace vela {

QString Tdmdb::Descricao_Identada(const QString &idSequencia, const QString &descricao)
{
    // The blanks come from the length of the sequence, not from its value: " 1.2 " trims to three
    // characters, so the description moves three places to the right.
    return QString(idSequencia.trimmed().size(), QLatin1Char(' ')) + descricao;
}

QString Tdmdb::Texto_Total_Beneficiario(qint64 totalBeneficiario)
{
    return totalBeneficiario > 0 ? QStringLiteral("<...>") : QStringLiteral(" ");
}

QString Tdmdb::vTotal_Despesa_Liquida(Cents totalDespesaLiquida)
{
    if (totalDespesaLiquida == 0)
        return {};
    return ZNNumber::FormatCents(QStringLiteral("###,###,###,##0.00"), totalDespesaLiquida);
}

void Tdmdb::CalcularCampos(QSqlRecord &row)
{
    const auto add = [&row](const QString &name, const QString &value) {
        // Appending only when the name is absent lets the same row be calculated again: a second
        // call overwrites the text instead of adding a duplicate column.
        if (!row.contains(name))
            row.append(QSqlField(name, QMetaType(QMetaType::QString)));
        row.setValue(name, value);
    };
    add(QStringLiteral("Descricao_Identada"), Descricao_Identada(row.value(QStringLiteral("ID_SEQUENCIA")).toString(),
                                                                 row.value(QStringLiteral("DESCRICAO")).toString()));
    add(QStringLiteral("Texto_Total_Beneficiario"),
        Texto_Total_Beneficiario(row.value(QStringLiteral("TOTAL_BENEFICIARIO_FORA_PERIODO")).toLongLong()));
    add(QStringLiteral("vTotal_Despesa_Liquida"),
        vTotal_Despesa_Liquida(CentsFromVariant(row.value(QStringLiteral("TOTAL_DESPESA_LIQUIDA")))));
}

int Tdmdb::GetIDSegmentacao(const QString &Segmentacao) { return TipoContratacao::CodigoDoTexto(Segmentacao); }

TPesquisaInfo Tdmdb::Pesquisa_Operadora()
{
    return {QStringLiteral("Operadora"),
            QStringLiteral("SELECT Operadora.id_operadora, Operadora.nome, Operadora.cnpj FROM Operadora GROUP BY "
                           "Operadora.id_operadora, Operadora.nome, Operadora.cnpj ORDER BY Operadora.nome"),
            QStringLiteral("id_operadora"),
            QStringLiteral("nome"),
            {QStringLiteral("id_operadora;Código;"), QStringLiteral("nome;Nome;"),
             QStringLiteral("cnpj;CNPJ;##.###.###/####-##;20")}};
}

TPesquisaInfo Tdmdb::Pesquisa_uf()
{
    return {QStringLiteral("Unidades de Federação"),
            QStringLiteral("SELECT id_uf, descricao FROM tb_uf ORDER BY id_uf"),
            QStringLiteral("id_uf"),
            QStringLiteral("descricao"),
            {QStringLiteral("id_uf;Código;"), QStringLiteral("descricao;Descrição;")}};
}

TZNFieldList Tdmdb::ColunasPesquisa(const QStringList &colunas)
{
    TZNFieldList fields;
    for (const QString &coluna : colunas) {
        // Missing parts read as empty through value(), so "id_uf;Código;" is valid and gives
        // neither mask nor width. "cnpj;CNPJ;##.###.###/####-##;20" gives the mask and a width of
        // 20.
        const QStringList parts = coluna.split(QLatin1Char(';'));
        if (parts.value(0).isEmpty())
            continue;
        TZNField field;
        field.FieldName = parts.value(0);
        field.DisplayLabel = parts.value(1);
        // Whatever the third part says, a mask there is the CNPJ mask.
        if (!parts.value(2).isEmpty())
            field.EditMask = ZNString::MaskText(TFormatMask::fmCNPJ);
        // A fourth part that is empty or not a number leaves the width at 0, which the grid
        // helpers take as no width given.
        bool numeric = false;
        const int width = parts.value(3).toInt(&numeric);
        if (numeric)
            field.DisplayWidth = width;
        fields.push_back(field);
    }
    return fields;
}

}  // namespace vela
