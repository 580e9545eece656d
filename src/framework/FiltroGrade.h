#pragma once
// The filter of a grid held in memory (the look-up window's "Filtrar"): one condition on a
// field, with an operator and a value. Rows are filtered where they are; no statement is
// built from the value. A "like" condition ignores case, and its value loses its quotes and
// surrounding blanks and is enclosed in "%" unless it already holds one.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vela {

enum class TOperadorFiltro { Igual, Diferente, Menor, MenorIgual, Maior, MaiorIgual, Como, NaoComo, Vazio, NaoVazio };

struct TCondicaoFiltro {
    QString campo;
    TOperadorFiltro operador = TOperadorFiltro::Como;
    QString valor;
};

namespace FiltroGrade {

// The operators in the order the dialog offers them, and their captions.
QList<TOperadorFiltro> Operadores();
QString Legenda(TOperadorFiltro operador);
// Whether the operator compares with a value (all but empty / not empty).
bool UsaValor(TOperadorFiltro operador);

// "abc" -> "%abc%", "'ab%'" -> "ab%", "  x " -> "%x%".
QString PadraoLike(const QString &valor);
// Whether `texto` matches a like pattern ("%" any run, "_" one character), ignoring case.
bool Like(const QString &texto, const QString &padrao);
// Whether a cell value satisfies the condition. Numbers (also "1.234,56") compare as
// numbers when both sides are numbers; everything else as text, ignoring case.
bool Aceita(const TCondicaoFiltro &condicao, const QVariant &valor);
// How the condition reads: "nome como '%saude%'".
QString Descricao(const TCondicaoFiltro &condicao, const QString &rotuloCampo);

}  // namespace FiltroGrade
}  // namespace vela
