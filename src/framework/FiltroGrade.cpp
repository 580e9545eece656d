/*
 * Decides whether a grid value meets a filter condition and describes the condition in words.
 * Aceita answers the empty tests and the pattern operators itself and leaves the six comparisons
 * to Comparar, which works on numbers when it can and on text otherwise. PadraoLike prepares the
 * pattern for both Aceita and Descricao, so the description shows the pattern that is really
 * applied.
 */
#include "framework/FiltroGrade.h"

#include <QRegularExpression>
#include <optional>

namespace vela::FiltroGrade {
namespace {

// A number as typed or shown: "1234.5", "1.234,56", "-3".
std::optional<double> Numero(const QString &text)
{
    QString value = text.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    // A comma marks the Brazilian form: "1.234,56" loses its point and becomes "1234.56". Without
    // a comma the point is the decimal sign, so "1.234" is a little over one.
    if (value.contains(QLatin1Char(','))) {
        value.remove(QLatin1Char('.'));
        value.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// -1, 0 or 1.
int Comparar(const QString &left, const QString &right)
{
    const std::optional<double> a = Numero(left);
    const std::optional<double> b = Numero(right);
    // Numeric order needs a number on both sides: "10" is then above "9", which as text would come
    // first. Otherwise both are compared as trimmed text, ignoring case.
    if (a && b)
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    const int order = QString::compare(left.trimmed(), right.trimmed(), Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

QList<TOperadorFiltro> Operadores()
{
    return {TOperadorFiltro::Como,  TOperadorFiltro::NaoComo,    TOperadorFiltro::Igual, TOperadorFiltro::Diferente,
            TOperadorFiltro::Menor, TOperadorFiltro::MenorIgual, TOperadorFiltro::Maior, TOperadorFiltro::MaiorIgual,
            TOperadorFiltro::Vazio, TOperadorFiltro::NaoVazio};
}

QString Legenda(TOperadorFiltro operador)
{
    switch (operador) {
    case TOperadorFiltro::Igual:
        return QStringLiteral("igual a");
    case TOperadorFiltro::Diferente:
        return QStringLiteral("diferente de");
    case TOperadorFiltro::Menor:
        return QStringLiteral("menor que");
    case TOperadorFiltro::MenorIgual:
        return QStringLiteral("menor ou igual a");
    case TOperadorFiltro::Maior:
        return QStringLiteral("maior que");
    case TOperadorFiltro::MaiorIgual:
        return QStringLiteral("maior ou igual a");
    case TOperadorFiltro::Como:
        return QStringLiteral("como");
    case TOperadorFiltro::NaoComo:
        return QStringLiteral("não como");
    case TOperadorFiltro::Vazio:
        return QStringLiteral("está vazio");
    case TOperadorFiltro::NaoVazio:
        return QStringLiteral("não está vazio");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

bool UsaValor(TOperadorFiltro operador)
{
    return operador != TOperadorFiltro::Vazio && operador != TOperadorFiltro::NaoVazio;
}

// Drops quotes and outer spaces, then wraps a text without % so that it matches anywhere: ab'c
// becomes %abc%, while ab% stays as typed and matches only at the start. An empty value becomes
// %%, which accepts any text.
QString PadraoLike(const QString &valor)
{
    QString pattern = valor;
    pattern.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    pattern = pattern.trimmed();
    if (!pattern.contains(QLatin1Char('%')))
        pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
    return pattern;
}

// Translates the pattern into a regular expression: % is any run of characters, even none, and _
// exactly one, so "a_c%" becomes "a.c.*". Other characters are escaped and stand for themselves.
bool Like(const QString &texto, const QString &padrao)
{
    QString expression;
    for (QChar c : padrao) {
        if (c == QLatin1Char('%'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole text, since match() alone would accept a part of
    // it. The dot option lets % run across line breaks.
    const QRegularExpression regex(QRegularExpression::anchoredPattern(expression),
                                   QRegularExpression::CaseInsensitiveOption |
                                       QRegularExpression::DotMatchesEverythingOption);
    return regex.match(texto).hasMatch();
}

bool Aceita(const TCondicaoFiltro &condicao, const QVariant &valor)
{
    // A null value is treated as empty text, so it meets Vazio, and Como only with a pattern that
    // accepts an empty text.
    const QString texto = valor.isNull() ? QString() : valor.toString();
    switch (condicao.operador) {
    case TOperadorFiltro::Vazio:
        return texto.trimmed().isEmpty();
    case TOperadorFiltro::NaoVazio:
        return !texto.trimmed().isEmpty();
    case TOperadorFiltro::Como:
        return Like(texto, PadraoLike(condicao.valor));
    case TOperadorFiltro::NaoComo:
        return !Like(texto, PadraoLike(condicao.valor));
    default:
        break;
    }
    // The comparison operators share one ordering. An empty cell is no number, so against "5" it
    // is compared as text and counts as smaller.
    const int order = Comparar(texto, condicao.valor);
    switch (condicao.operador) {
    case TOperadorFiltro::Igual:
        return order == 0;
    case TOperadorFiltro::Diferente:
        return order != 0;
    case TOperadorFiltro::Menor:
        return order < 0;
    case TOperadorFiltro::MenorIgual:
        return order <= 0;
    case TOperadorFiltro::Maior:
        return order > 0;
    case TOperadorFiltro::MaiorIgual:
        return order >= 0;
    default:
        return false;
    }
}

// Gives, for a field labelled Nome and the value abc under Como, the text: Nome como '%abc%'.
// Operators without a value end after their caption.
QString Descricao(const TCondicaoFiltro &condicao, const QString &rotuloCampo)
{
    QString text = rotuloCampo + QLatin1Char(' ') + Legenda(condicao.operador);
    if (!UsaValor(condicao.operador))
        return text;
    const bool like = condicao.operador == TOperadorFiltro::Como || condicao.operador == TOperadorFiltro::NaoComo;
    return text + QStringLiteral(" '") + (like ? PadraoLike(condicao.valor) : condicao.valor.trimmed()) +
           QLatin1Char('\'');
}

}  // namespace vela::FiltroGrade
