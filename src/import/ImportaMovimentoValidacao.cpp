/*
 * Checks the columns of a movement line against lookups held in memory, and tests the sums of
 * lines that go into one row. Carregar fills the lookups for one operator and quarter and has to
 * run first; Verificar then walks the columns in layout order, leaving accepted values and
 * messages on the line. Later checks lean on earlier results: the item needs the contract type and
 * segmentation, the quantities need the item. Beneficiary counts are carried from line to line, so
 * the order of the lines decides which of them gets the message. ConferirSomasDasLinhas stands
 * apart from the class and works on lines already checked.
 */
#include "import/ImportaMovimentoValidacao.h"

#include "db/Faixas.h"
#include "db/ZNData.h"
#include "framework/ZNString.h"
#include "framework/ZNTextFile.h"
#include "sip/TrimestreOcorrencia.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace vela {
namespace {

// 'v' with inner single quotes doubled, as every message quotes a value.
QString Aspas(const QString &v)
{
    // The copy is needed because replace works in place and v is const. A value such as d'água
    // comes out as 'd''água'.
    return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

bool SoDigitos(const QString &v)
{
    // Takes only the ASCII digits, where QChar::isDigit would let digits of other scripts through.
    // Empty text needs its own test, since all_of is true for an empty range.
    return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A whole number as the strict integer conversion takes it: optional sign, digits, and
// within the range of the database's INTEGER.
std::optional<qint64> Inteiro(const QString &v)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(v).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = v.toLongLong(&ok);
    // Two limits apply: ok turns false past 64 bits, then the comparison holds the value to 32
    // bits. 2147483647 passes, 2147483648 gives nothing. ConferirSomasDasLinhas relies on this
    // bound when it adds the events.
    if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return value;
}

// Display form of a six-character quarter code: 202301 becomes 2023/01.
QString ComBarra(const QString &codigo) { return codigo.left(4) + QLatin1Char('/') + codigo.mid(4, 2); }

QString FormatoValor(qint64 value) { return ZNNumber::FormatInteger(QStringLiteral("###,###,###,###,##0.00"), value); }

QString SemPontos(const QString &v)
{
    // Dots are taken as thousands separators, so 1.234,56 becomes 1234,56. A blank column comes
    // back as 0 and so counts as zero instead of failing the number check.
    QString text = QString(v).remove(QLatin1Char('.')).trimmed();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

}  // namespace

// Empties each lookup before filling it, so that the object can be loaded again for another
// operator or quarter without keeping entries of the previous one. The beneficiary counts go too.
void TImportaMovimentoValidacao::Carregar(TZNConnection &connection, const TChaveRegistro &chave)
{
    FItens.clear();
    FFlags.clear();
    FUFs.clear();
    FEstrutura.clear();
    FBeneficiarios.clear();
    FOperadora = TOperadora();
    FTrimestre = chave.trimestre;

    auto itens = ZNData::CreateQuery(QStringLiteral("select id_item from tb_item order by id_item"), &connection, true);
    while (itens->Next()) {
        const QString item = itens->Value(0).toString().trimmed();
        // The search is by lower case, but the value keeps the catalogue's spelling, which
        // VerificarItem stores on the line and Flags searches by.
        FItens.insert(item.toLower(), item);
    }
    // The first row of an item counts; items of more than one segmentation share flags.
    auto flags = ZNData::CreateQuery(QStringLiteral("select id_item, preenche_evento_ocorrido, preenche_beneficiario, "
                                                    "preenche_despesa_liquida from tb_assistencial order by "
                                                    "id_item, id_segmentacao"),
                                     &connection, true);
    while (flags->Next()) {
        const QString item = flags->Value(0).toString().trimmed();
        // Without this test insert would replace the entry, and the last segmentation's flags
        // would win.
        if (!FFlags.contains(item))
            FFlags.insert(item,
                          {flags->Value(1).toInt() != 0, flags->Value(2).toInt() != 0, flags->Value(3).toInt() != 0});
    }
    auto ufs = ZNData::CreateQuery(QStringLiteral("select id_uf from tb_uf"), &connection, true);
    while (ufs->Next())
        FUFs.insert(ufs->Value(0).toString());

    TZNQuery op(&connection);
    op.SetSQL(QStringLiteral("select individual_familiar, coletivo_empresarial, coletivo_por_adesao, tipo_apontamento "
                             "from operadora where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre"));
    op.Bind(chave.Parametros());
    op.Open();
    // If the operator has no row for the quarter, FOperadora keeps its defaults: no contract type
    // is open, so VerificarTipo reports even valid types, and the empty reporting kind puts no NC
    // rule on the UF.
    if (op.Next()) {
        // The first three columns of the query must stay in the order of the type codes 1, 2 and
        // 3, because VerificarTipo reads Contratacao[tipo - 1].
        for (int i = 0; i < 3; ++i)
            FOperadora.Contratacao[i] = op.Value(i).toInt() != 0;
        FOperadora.TipoApontamento = op.Value(3).toString().trimmed();
    }
    TZNQuery estrutura(&connection);
    estrutura.SetSQL(QStringLiteral("select distinct id_tipo_contratacao, id_segmentacao, id_item from assistencial "
                                    "where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre"));
    estrutura.Bind(chave.Parametros());
    estrutura.Open();
    while (estrutura.Next())
        FEstrutura.insert(ChaveEstrutura(estrutura.Value(0).toInt(), estrutura.Value(1).toInt(),
                                         estrutura.Value(2).toString().trimmed()));
}

QString TImportaMovimentoValidacao::ChaveEstrutura(int tipo, int segmentacao, const QString &item)
{
    // The separators keep different numbers from running into one key: 1 and 12 give 1|12, while
    // 11 and 2 give 11|2. The item is lowered here, so its spelling does not matter to callers.
    return QString::number(tipo) + QLatin1Char('|') + QString::number(segmentacao) + QLatin1Char('|') + item.toLower();
}

TImportaMovimentoValidacao::TFlagsItem TImportaMovimentoValidacao::Flags(const QString &item) const
{
    // An item without a row in tb_assistencial accepts every quantity.
    return FFlags.value(item, TFlagsItem());
}

// Too few values end the check by exception before any column is looked at, because each column
// needs its value. Too many only add a message, and the known columns are still checked so that
// their errors show in the same pass. An exception from a column check skips the columns after it,
// but what was already stored on linha stays.
void TImportaMovimentoValidacao::Verificar(const QStringList &values, TLinhaImportada &linha)
{
    const std::vector<TColunaLayout> &colunas = TLayoutImportacao::Colunas();
    const qsizetype quantidade = static_cast<qsizetype>(colunas.size());
    if (values.size() < quantidade)
        throw TErroConversao(QStringLiteral("A linha contém ") + QString::number(values.size()) +
                             QStringLiteral(" campos; são necessários ") + QString::number(quantidade) +
                             QLatin1Char('.'));
    // Values past the last column would be lost without a word: the line is refused.
    if (values.size() > quantidade)
        linha.Erros << QStringLiteral("A linha contém ") + QString::number(values.size()) +
                           QStringLiteral(" campos; o layout tem ") + QString::number(quantidade) + QLatin1Char('.');
    // The order matters beyond the layout: VerificarItem reads the type and segmentation, the
    // quantity checks read the item, and the beneficiary comparison reads the quarter, so those
    // columns must come first.
    for (qsizetype i = 0; i < quantidade; ++i)
        VerificarCampo(colunas[static_cast<size_t>(i)].campo, values.at(i).trimmed(), linha);
}

void TImportaMovimentoValidacao::VerificarCampo(TCampoMovimento campo, const QString &v, TLinhaImportada &linha)
{
    // There is no default label: a field added to TCampoMovimento needs a case here, or its column
    // would pass unchecked.
    switch (campo) {
    case TCampoMovimento::Tipo:
        VerificarTipo(v, linha);
        break;
    case TCampoMovimento::Segmentacao:
        VerificarSegmentacao(v, linha);
        break;
    case TCampoMovimento::Item:
        VerificarItem(v, linha);
        break;
    case TCampoMovimento::UF:
        VerificarUF(v, linha);
        break;
    case TCampoMovimento::Ocorrencia:
        VerificarTrimestre(v, linha);
        break;
    case TCampoMovimento::Eventos:
        VerificarEventos(v, linha);
        break;
    case TCampoMovimento::Beneficiarios:
        VerificarBeneficiarios(v, linha);
        break;
    case TCampoMovimento::Despesa:
        VerificarDespesa(v, linha);
        break;
    }
}

void TImportaMovimentoValidacao::VerificarTipo(const QString &v, TLinhaImportada &linha) const
{
    static const char *const nomes[] = {"Individual Familiar", "Coletivo Empresarial", "Coletivo por Adesão"};
    if (!SoDigitos(v)) {
        linha.Erros << QStringLiteral("O Tipo de Contratação ") + Aspas(v) + QStringLiteral(" não é um número válido.");
        return;
    }
    // Compared as text, so 01 is refused although its number is 1. Past this point the index tipo
    // - 1 lies between 0 and 2.
    if (v != u"1" && v != u"2" && v != u"3") {
        linha.Erros << QStringLiteral("O Tipo de Contratação ") + Aspas(v) + QStringLiteral(" não é válido.")
                    << QStringLiteral("Valores válidos são: 1-Individual Familiar, 2-Coletivo Empresarial, 3-Coletivo "
                                      "por Adesão");
        return;
    }
    const int tipo = v.toInt();
    if (!FOperadora.Contratacao[tipo - 1])
        linha.Erros << QStringLiteral("A Forma de Contratação \"") + QString::fromUtf8(nomes[tipo - 1]) +
                           QStringLiteral("\" não foi parametrizada para receber lançamentos neste trimestre.");
    // Stored even when the type is closed for the quarter, so that VerificarItem and
    // CompararBeneficiarios can go on with it and the line gets no further message caused only by
    // a missing type.
    linha.TipoContratacao = tipo;
}

void TImportaMovimentoValidacao::VerificarSegmentacao(const QString &v, TLinhaImportada &linha) const
{
    if (!SoDigitos(v)) {
        linha.Erros << QStringLiteral("O código da Segmentação ") + Aspas(v) +
                           QStringLiteral(" não é um número válido.");
        return;
    }
    // The length has to be tested as well: as text, 12 sorts between 1 and 4 and would otherwise
    // be accepted.
    if (v.size() != 1 || v < u"1" || v > u"4") {
        linha.Erros << QStringLiteral("A Segmentação ") + Aspas(v) + QStringLiteral(" não é válida.")
                    << QStringLiteral("Valores válidos são: 1-Ambulatorial, 2-Hospitalar, 3-Hospitalar "
                                      "c/obstetricia, 4-Odontológico");
        return;
    }
    linha.Segmentacao = v.toInt();
}

void TImportaMovimentoValidacao::VerificarItem(const QString &v, TLinhaImportada &linha) const
{
    const auto found = FItens.constFind(v.toLower());
    if (found == FItens.constEnd()) {
        linha.Erros << QStringLiteral("O ítem informado ") + Aspas(v) + QStringLiteral(" não existe para o SIP XML.");
        return;
    }
    // Stored before the structure check, so that the quantity checks can still find the item's
    // flags when the combination is refused. With an unknown item it stays unset, and those checks
    // report that they cannot validate.
    linha.Item = found.value();
    // A type or segmentation that failed its own check counts as outside the structure, so the
    // line gets this message too. The first two tests also protect the dereferences in the third.
    if (!linha.TipoContratacao || !linha.Segmentacao ||
        !FEstrutura.contains(ChaveEstrutura(*linha.TipoContratacao, *linha.Segmentacao, found.value())))
        linha.Erros << QStringLiteral("A Forma de Contratação + Segmentação informada para o ítem ") + Aspas(v) +
                           QStringLiteral(" não enquadra-se na estrutura definida para o SIP.");
}

void TImportaMovimentoValidacao::VerificarUF(const QString &v, TLinhaImportada &linha) const
{
    // Only the first letter of the reporting kind counts, in either case: A admits just NC, P
    // admits the known UFs except NC, and another or empty kind admits any known UF. The UF itself
    // is compared with its case as typed.
    const QString tipo = FOperadora.TipoApontamento.left(1).toUpper();
    if (!FUFs.contains(v))
        linha.Erros << QStringLiteral("A UF informada ") + Aspas(v) + QStringLiteral(" não existe.");
    else if (tipo == u"A" && v != u"NC")
        linha.Erros << QStringLiteral("A UF informada ") + Aspas(v) +
                           QStringLiteral(" não é válida, pois o apontamento deve ser Agregado-Nacional (NC).");
    else if (tipo == u"P" && v == u"NC")
        linha.Erros << QStringLiteral("A UF informada ") + Aspas(v) +
                           QStringLiteral(
                               " não é válida, pois o apontamento deve ser por UF (não pode usar sigla NC).");
    else
        linha.UF = v;
}

// Accepts a six-character code or a date. 202301 is used directly; 15/02/2023 is longer, so it is
// parsed as a date and turned into its quarter. 2023/01 has seven characters, goes down the date
// path and is refused there.
void TImportaMovimentoValidacao::VerificarTrimestre(const QString &v, TLinhaImportada &linha) const
{
    QString codigo = v;
    // A six-character value with "/" would leave a five-character code: refused like a short one.
    if (v.size() < 6 || (v.size() == 6 && v.contains(QLatin1Char('/')))) {
        linha.Erros << QStringLiteral("O Trimestre ") + Aspas(v) + QStringLiteral(" não é válido. ");
        return;
    }
    if (v.size() > 6) {
        QDate data = QDate::fromString(v, QStringLiteral("d/M/yyyy"));
        if (!data.isValid())
            data = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid()) {
            linha.Erros << QStringLiteral("A Data de Ocorrência informada ") + Aspas(v) +
                               QStringLiteral(" não é válida.");
            return;
        }
        codigo = TVELALib::DataParaTrimestreOcorrenciaSIP(data);
    }
    // Puts the year and the quarter at fixed positions whether or not the date conversion returns
    // a slash.
    codigo.remove(QLatin1Char('/'));
    const std::optional<qint64> ano = Inteiro(codigo.left(4));
    const std::optional<qint64> numero = Inteiro(codigo.mid(4, 2));
    // Letters in a code end the whole line by exception instead of adding a message. The part
    // quoted is the first that failed: 2023AB names AB.
    if (!ano || !numero)
        throw TErroConversao(Aspas(ano ? codigo.mid(4, 2) : codigo.left(4)) +
                             QStringLiteral(" não é um valor inteiro válido"));
    const int anoReconhecimento = FTrimestre.left(4).toInt();
    // Only the first message that applies is given. With 202302 as the quarter of recognition,
    // 202301 passes and 202303 is caught by the last test. Codes are compared as text, which
    // follows time order because the year takes four digits and the quarter two.
    if (*ano > anoReconhecimento || *ano < 2002)
        linha.Erros << QStringLiteral("O Ano do Trimestre ") + Aspas(QString::number(*ano)) +
                           QStringLiteral(" não é válido, o intervalo deve estar entre 2002 a ") +
                           QString::number(anoReconhecimento);
    else if (*numero < 1 || *numero > 4)
        linha.Erros << QStringLiteral("O Trimestre ") + Aspas(QString::number(*numero)) +
                           QStringLiteral(" não é válido, deve ser 01, 02, 03 ou 04");
    else if (codigo > FTrimestre)
        linha.Erros << QStringLiteral("O Trimestre ") + Aspas(ComBarra(codigo)) +
                           QStringLiteral(" não pode ser maior que o de Reconhecimento: ") +
                           Aspas(ComBarra(FTrimestre));
    else
        linha.TrimestreOcorrencia = codigo;
}

void TImportaMovimentoValidacao::VerificarEventos(const QString &coluna, TLinhaImportada &linha) const
{
    const QString v = SemPontos(coluna);
    const std::optional<qint64> valor = Inteiro(v);
    const QString campo = QStringLiteral("O valor informado para o Total de Eventos ocorridos ");
    // The item is tested before Flags, which needs its value. Zero is accepted even for an item
    // that takes no events, so a file may fill such a column with 0 or leave it blank.
    if (!valor)
        linha.Erros << campo + Aspas(v) + QStringLiteral(" não é um valor numérico válido");
    else if (*valor < 0)
        linha.Erros << campo + Aspas(v) + QStringLiteral(" não pode ser negativo.");
    else if (!linha.Item)
        linha.Erros << QStringLiteral("Não pode validar total de Evento, pois o código do Ítem não é válido.");
    else if (!Flags(*linha.Item).Evento && *valor > 0)
        linha.Erros << QStringLiteral("O Ítem ") + Aspas(*linha.Item) +
                           QStringLiteral(
                               " não aceita lançamentos para Total de Eventos Ocorridos. Valor Informado: ") +
                           FormatoValor(*valor);
    else
        linha.Eventos = valor;
}

void TImportaMovimentoValidacao::VerificarBeneficiarios(const QString &coluna, TLinhaImportada &linha)
{
    const QString v = SemPontos(coluna);
    const std::optional<qint64> valor = Inteiro(v);
    if (!valor) {
        linha.Erros << QStringLiteral("O valor informado para o Total de Beneficiários Fora do Período de Carência ") +
                           Aspas(v) + QStringLiteral(" não é um valor numérico válido");
    } else if (*valor < 0) {
        linha.Erros << QStringLiteral("O valor informado para o Total de Beneficiário fora do Periodo de Carência ") +
                           Aspas(v) + QStringLiteral(" não pode ser negativo.");
    } else if (!linha.Item) {
        linha.Erros << QStringLiteral("Não pode validar Total de Beneficiários fora do Período de Carência, pois o "
                                      "código do Ítem não é válido.");
    } else if (!Flags(*linha.Item).Beneficiario && *valor > 0) {
        linha.Erros << QStringLiteral("O Ítem ") + Aspas(*linha.Item) +
                           QStringLiteral(" não aceita lançamentos para Total de Beneficiários fora do Período de "
                                          "Carência.");
    } else {
        // Unlike the other quantities, an accepted count is also remembered for later lines. This
        // includes zero: 0 on one line and 50 on another of the same group are reported as
        // different.
        linha.Beneficiarios = valor;
        CompararBeneficiarios(*valor, linha);
    }
}

void TImportaMovimentoValidacao::CompararBeneficiarios(qint64 valor, TLinhaImportada &linha)
{
    // Without these values there is no group to compare with, and the column that failed has left
    // its own message.
    if (!linha.TipoContratacao || !linha.Segmentacao || !linha.TrimestreOcorrencia)
        return;
    const QString chave = ChaveEstrutura(*linha.TipoContratacao, *linha.Segmentacao, *linha.Item) + QLatin1Char('|') +
                          *linha.TrimestreOcorrencia;
    std::map<qint64, std::vector<int>> &grupo = FBeneficiarios[chave];
    std::vector<std::pair<int, qint64>> diferentes;
    for (const auto &[contagem, linhas] : grupo) {
        if (contagem == valor)
            continue;
        for (int outra : linhas)
            diferentes.emplace_back(outra, contagem);
    }
    // The map runs in order of count; sorting by line number puts the messages in file order.
    std::sort(diferentes.begin(), diferentes.end());
    for (const auto &[outra, contagem] : diferentes) {
        linha.Erros << QStringLiteral("O Ítem ") + Aspas(*linha.Item) +
                           QStringLiteral(" recebeu lançamentos de Quantidade de Beneficiários diferentes para o mesmo "
                                          "Trimestre de Ocorrência.")
                    << QStringLiteral("Linha: ") + ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), outra) +
                           QStringLiteral("  Trimestre Ocorrência: ") + ComBarra(*linha.TrimestreOcorrencia) +
                           QStringLiteral("  Qtd Beneficiários: ") +
                           ZNNumber::FormatInteger(QStringLiteral("##,###,###,##0"), contagem);
    }
    // Recorded even when it differs, so that later lines are compared with all the counts seen and
    // not just the first.
    grupo[valor].push_back(linha.Linha);
}

void TImportaMovimentoValidacao::VerificarDespesa(const QString &coluna, TLinhaImportada &linha) const
{
    const QString v = SemPontos(coluna);
    // The checks read the amount leniently: accounting parentheses and a currency sign pass.
    QString tolerante = v;
    // A value such as (10,00) becomes -10,00 and gets the negative message. The lenient text
    // serves only the sign and flag tests; the amount stored comes from v, so R$ 10,00 fails the
    // strict conversion further down.
    tolerante.replace(QLatin1Char('('), QLatin1Char('-'));
    tolerante.remove(QLatin1Char(')'));
    tolerante.remove(QStringLiteral("R$"));
    tolerante = TZNTextFile::CorrectDecimal(tolerante.trimmed());
    // Text that cannot be read even leniently counts as zero here. It passes the sign and flag
    // tests and, if the item is known, reaches the strict conversion, which raises the error.
    const Cents lido = CentavosDeTexto(tolerante).value_or(0);
    if (lido < 0) {
        linha.Erros << QStringLiteral("O valor informado para o Total de Despesa Líquida ") + Aspas(v) +
                           QStringLiteral(" não pode ser negativo.");
    } else if (!linha.Item) {
        linha.Erros << QStringLiteral("Não pode validar Total de Despesa Líquida, pois o código do Ítem não é válido.");
    } else if (!Flags(*linha.Item).Despesa && lido > 0) {
        linha.Erros << QStringLiteral("O Ítem ") + Aspas(*linha.Item) +
                           QStringLiteral(" não aceita lançamentos para Total de Despesa Líquida. Valor Informado: ") +
                           ZNNumber::FormatCents(QStringLiteral("###,###,###,###,##0.00"), lido);
    } else {
        const std::optional<Cents> valor = CentavosDeTexto(v);
        if (!valor)
            throw TErroConversao(Aspas(v) + QStringLiteral(" não é um valor de ponto flutuante válido"));
        linha.Despesa = valor;
    }
}

std::optional<Cents> TImportaMovimentoValidacao::CentavosDeTexto(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)([0-9]*)(?:,([0-9]*))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // The pattern lets both digit groups be empty, so empty text, a lone sign or a lone comma is
    // caught here. One side is enough: ",5" gives 50 cents and "5," gives 500.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    const QString inteiros = match.captured(2);
    // DECIMAL(15,2) holds thirteen whole digits.
    QString sem = inteiros;
    // Leading zeros do not count towards the thirteen digits. One digit is kept, so 000 becomes 0.
    while (sem.size() > 1 && sem.startsWith(QLatin1Char('0')))
        sem.remove(0, 1);
    if (sem.size() > 13)
        return std::nullopt;
    // The added zeros make sure three decimals exist. 1234,567 gives 567000: 56 cents, then the 7
    // rounds the total up to 123457. Only the third decimal decides, so 0,0049 stays 0.
    const QString decimais = match.captured(3) + QStringLiteral("000");
    Cents cents = sem.toLongLong() * 100 + decimais.left(2).toLongLong();
    if (decimais.at(2) >= u'5')
        cents += 1;
    // The sign is applied after rounding, which is why -0,005 becomes -1 cent and not 0.
    return match.captured(1) == u"-" ? -cents : cents;
}

// The item, UF and quarter of linha must be set, as they are dereferenced to name the group.
// Events are tested first, so if both sums are too large only theirs is reported.
void ConferirSomaDasLinhas(const TLinhaImportada &linha, qint64 eventos, Cents despesa)
{
    const QString campo = QStringLiteral("ítem '") + *linha.Item + QStringLiteral("', UF ") + *linha.UF +
                          QStringLiteral(", Trimestre Ocorrência ") + ComBarra(*linha.TrimestreOcorrencia);
    ConferirInteiro(eventos,
                    QStringLiteral("Total de Eventos Ocorridos (soma das linhas do ") + campo + QLatin1Char(')'));
    ConferirCentavos(despesa,
                     QStringLiteral("Total de Despesa Líquida (soma das linhas do ") + campo + QLatin1Char(')'));
}

// Values that fit on their own may not fit together: two lines of 1500000000 events reach
// 3000000000, past the 32-bit range. The running sum is tested after each line added, so the
// exception comes at the first one that takes its group over the limit. Beneficiaries are not
// added up.
void ConferirSomasDasLinhas(const std::vector<TLinhaImportada> &linhas)
{
    struct TSoma {
        qint64 eventos = 0;
        Cents despesa = 0;
    };
    QHash<QString, TSoma> somas;
    for (const TLinhaImportada &l : linhas) {
        // A line without these values cannot be placed in a group, and ConferirSomaDasLinhas would
        // dereference them.
        if (!l.Item || !l.UF || !l.TrimestreOcorrencia)
            continue;
        TSoma &soma = somas[QString::number(l.TipoContratacao.value_or(0)) + QLatin1Char('|') +
                            QString::number(l.Segmentacao.value_or(0)) + QLatin1Char('|') + *l.Item + QLatin1Char('|') +
                            *l.UF + QLatin1Char('|') + *l.TrimestreOcorrencia];
        soma.eventos += l.Eventos.value_or(0);  // each fits 32 bits: no overflow in 64
        soma.despesa += l.Despesa.value_or(0);
        ConferirSomaDasLinhas(l, soma.eventos, soma.despesa);
    }
}

}  // namespace vela
