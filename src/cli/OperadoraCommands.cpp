// operadora incluir | alterar | listar | selecionar | excluir
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"
#include "cli/OpenQuarter.h"

#include "db/ZNData.h"
#include "entry/LancamentoEdit.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "operators/CompetenciaEdit.h"
#include "operators/SelOperadoraCompetencia.h"
#include "sip/CompetenciaTrimestral.h"
#include "totals/RecalculaTotais.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <limits>

namespace vela::cli {
namespace {

using namespace RegrasOperadora;

// Keeps only the characters 0 to 9, so a value may be typed with or without its punctuation:
// "00.111.222/0003-44" becomes "00111222000344" and "2014/02" becomes "201402". Text without
// digits gives an empty string, which Listar treats as no quarter filter.
QString Digits(const QString &text)
{
    QString result = text;
    return result.remove(QRegularExpression(QStringLiteral("[^0-9]")));
}

// The masks serve the text lines printed for people. The JSON built by Registro takes the same
// values unmasked, so a change of mask does not reach scripts that read the JSON.
QString MaskRegistro(const QString &value) { return ZNString::FormatMask(value, TFormatMask::fmRegistroANS); }
QString MaskTrimestre(const QString &value) { return ZNString::FormatMask(value, TFormatMask::fmTrimestre); }

// The open operator and quarter: --operadora/--trimestre, else the ones remembered in OPCAO.
// The key is kept even when no such registration exists (the editor then says so).
TChaveRegistro DefinirRegistroAberto(const Context &context, const QString &operadora = QString())
{
    TChaveRegistro chave = ChavePedida(context);
    // An operator passed by the caller wins over both --operadora and the remembered one. The
    // quarter is still resolved by ChavePedida, so "alterar --registro R" without --trimestre
    // works on the remembered quarter.
    if (!operadora.isEmpty())
        chave.operadora = operadora;
    // The result of Abrir is not checked, unlike in AbrirTrimestre: the caller gets the key either
    // way, and Alterar passes it on to the editor.
    TSessao::Instance().Abrir(chave);
    return chave;
}

// A count as the entry takes it ("1.000"); "12.34" is not one.
int ReadInteger(const QString &text, const QString &option)
{
    const std::optional<qint64> value = QuantidadeDigitada(text);
    // The bounds are tested on the 64-bit value before the cast: 3000000000 fits a qint64 but not
    // a 32-bit int, and the cast alone would turn it into another number without a word.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw UsageError(QStringLiteral("Valor inválido para ") + option + QStringLiteral(": ") + text);
    return static_cast<int>(*value);
}

// "--contratacao 1=SNNN": the contract type and its four segmentation boxes. A new registration
// reports only the contract types named; a change touches only those named and keeps the
// stored boxes of the others, and there "N=NNNN" unticks contract type N. Both hospital boxes
// of one contract type exclude each other: such a value is refused (the reason is returned)
// rather than stored with one of them left out.
QString AplicarContratacoes(TOperadoraModel &model, const QStringList &values, bool alteracao)
{
    static const QRegularExpression pattern(QStringLiteral("^([1-3])=([SsNn]{4})$"));
    // With no --contratacao at all the model is left as loaded, also for a new registration. The
    // clearing loop below must therefore stay after this return.
    if (values.isEmpty())
        return {};
    // The loop condition includes !alteracao, so for a change the body does not run even once. For
    // a new registration it clears each contract type and its boxes, and the values given then
    // tick what they name.
    for (int tipo = 1; tipo <= kTiposContratacao && !alteracao; ++tipo) {
        MarcarContratacao(model, tipo, false);
        for (int seg = 1; seg <= kSegmentacoes; ++seg)
            MarcarSegmentacao(model, tipo, seg, false);
    }
    // Values are applied in the order given, so when a contract type is named twice the later one
    // replaces the earlier. An error half-way leaves the model partly changed, which does no harm
    // because both callers leave before saving.
    for (const QString &value : values) {
        const QRegularExpressionMatch match = pattern.match(value);
        if (!match.hasMatch())
            throw UsageError(QStringLiteral("Use --contratacao N=SNNN (N de 1 a 3; Ambulatorial, Hospitalar, "
                                            "Hospitalar com Obstetrícia, Odontológica): ") +
                             value);
        // The pattern has already limited the number to 1, 2 or 3 and the flags to exactly four
        // letters, so neither the conversion nor the flags.at calls below can go out of range.
        const int tipo = match.captured(1).toInt();
        const QString flags = match.captured(2).toUpper();
        // Segmentations are numbered from 1 and the letters of the string from 0, hence the - 1.
        // In the order shown by the usage message, "1=NSSN" asks for both hospital boxes and is
        // refused, while "1=NSNN" and "1=NNSN" pass.
        if (flags.at(Hospitalar - 1) == QLatin1Char('S') && flags.at(HospitalarObstetricia - 1) == QLatin1Char('S'))
            return kTituloHospitalarObstetricia + QStringLiteral(" (--contratacao ") + value + QStringLiteral("): ") +
                   MensagemHospitalarObstetricia();
        // "2=NNNN" unticks contract type 2 in a change, but in a new registration it ticks the
        // type with no segmentation, leaving the verdict to Verificar. Any other combination ticks
        // the type in both cases.
        MarcarContratacao(model, tipo, !alteracao || flags != QLatin1String("NNNN"));
        // All four boxes are written, ticked or not, so the value replaces the whole set for that
        // contract type: "1=SNNS" ticks boxes 1 and 4 and clears 2 and 3, whatever was stored.
        for (int seg = 1; seg <= kSegmentacoes; ++seg)
            MarcarSegmentacao(model, tipo, seg, flags.at(seg - 1) == QLatin1Char('S'));
    }
    return {};
}

// The options shared by incluir and alterar; an option not given leaves the model's value.
// Returns why the options cannot be stored, when they cannot.
QString AplicarOpcoes(Args &args, TOperadoraModel &model, bool alteracao)
{
    // The flag tells an option given with an empty value from one not given: --nome "" clears the
    // name, while leaving --nome out keeps it. Each Take sets it again, so it has to be tested
    // before the next Take.
    bool found = false;
    const QString cnpj = args.Take(QStringLiteral("--cnpj"), &found);
    if (found)
        model.CNPJ = Digits(cnpj);
    const QString nome = args.Take(QStringLiteral("--nome"), &found);
    if (found)
        model.Nome = nome;
    const QString plano = args.Take(QStringLiteral("--tipo-plano"), &found);
    if (found)
        model.Tipo_Plano = plano;
    const QString apontamento = args.Take(QStringLiteral("--apontamento"), &found);
    if (found)
        model.Tipo_Apontamento = apontamento;
    if (args.TakeFlag(QStringLiteral("--comercializa")))
        model.Nao_Comercializa_Plano = 0;
    // Read after --comercializa, so when both flags are given this one decides and the field ends
    // as 1. With neither flag the field keeps its value.
    if (args.TakeFlag(QStringLiteral("--nao-comercializa")))
        model.Nao_Comercializa_Plano = 1;
    // The reason is held back until --beneficiarios has been taken too. Returning at once would
    // leave that option in args when the callers run NoPositionals.
    const QString recusa = AplicarContratacoes(model, args.TakeAll(QStringLiteral("--contratacao")), alteracao);
    const QString beneficiarios = args.Take(QStringLiteral("--beneficiarios"), &found);
    if (found)
        model.Quantidade_Beneficiarios = ReadInteger(beneficiarios, QStringLiteral("--beneficiarios"));
    return recusa;
}

// Common ending of Incluir and Alterar when Verificar fails: the heading, then the alerts that the
// editor collected, then the status for the caller to return. Both call it before their save, so
// nothing has been written.
int Recusar(const Context &context, const TZNAlertList &alertas)
{
    context.Error(QStringLiteral("Informações inválidas"));
    context.Alertas(alertas);
    return Refused;
}

// Incluir, Alterar, Selecionar and Excluir report their registration through this one object, so a
// key renamed here changes the JSON of all four. Listar builds its own objects with more fields.
QJsonObject Registro(const QString &operadora, const QString &trimestre, const QString &nome)
{
    return {{QStringLiteral("operadora"), operadora},
            {QStringLiteral("trimestre"), trimestre},
            {QStringLiteral("nome"), nome}};
}

// The JSON is passed on whatever silencioso says; that setting only holds back the text line. Call
// it after the save, since it announces the change as done and reads the values from the saved
// model.
void Resumo(const Context &context, const QString &acao, const TOperadoraModel &model)
{
    context.PrintJson(Registro(model.Id_Operadora, model.Id_Trimestre, model.Nome));
    if (!context.silencioso)
        context.Print(acao + QStringLiteral(": ") + MaskRegistro(model.Id_Operadora) + QLatin1Char(' ') +
                      MaskTrimestre(model.Id_Trimestre) + QLatin1Char(' ') + model.Nome);
}

// A new registration becomes the open one when none is; otherwise the output says how to open it.
void SelecionarSeNenhum(const Context &context, const TOperadoraModel &model)
{
    const QString registro = MaskRegistro(model.Id_Operadora) + QLatin1Char(' ') + MaskTrimestre(model.Id_Trimestre);
    // An empty warning means that the remembered registration can still be opened, so it stays
    // selected and the user is told how to switch. A warning means there is none to open, and the
    // new registration takes its place.
    if (TSessao::AvisoAbertura(TSessao::ChaveLembrada()).isEmpty()) {
        if (!context.silencioso)
            context.Print(QStringLiteral("A Operadora e o Trimestre incluídos não foram selecionados; para "
                                         "selecioná-los use \"vela operadora selecionar ") +
                          registro + QStringLiteral("\""));
        return;
    }
    TSessao::Instance().Selecionar(TChaveRegistro{model.Id_Operadora, model.Id_Trimestre});
    // This object comes in addition to the one from Resumo, so "selecionado" appears only when the
    // new registration really became the open one.
    context.PrintJson({{QStringLiteral("selecionado"), true}});
    if (!context.silencioso)
        context.Print(QStringLiteral("Selecionado: ") + registro + QLatin1Char(' ') + model.Nome);
}

// Reads the options into an editor in the "NOVO" mode, checks the result and saves it, then lets
// SelecionarSeNenhum decide whether it becomes the open registration. Each refusal returns before
// SalvarNovo, so a refused command adds nothing.
int Incluir(Context &context, Args &args)
{
    const QString registro = args.Take(QStringLiteral("--registro"));
    if (registro.isEmpty())
        throw UsageError(QStringLiteral("Informe o registro ANS com --registro."));
    // The status of OpenDataFile is returned unchanged, as it stands for an error already dealt
    // with there. The same pattern opens the other commands of this group.
    if (const int opened = context.OpenDataFile(); opened != Done)
        return opened;
    // A registration typed at the command line starts from the defaults, not from the
    // registration that happens to be open (the screen copies that one).
    TCompetenciaEdit edit(QStringLiteral("NOVO"));
    edit.Carregar(TChaveRegistro{});
    // Only a quarter given on the command line replaces the one the editor loaded. The remembered
    // quarter is not consulted, in contrast to Alterar.
    if (!context.trimestre.isEmpty())
        edit.Model().Id_Trimestre = context.trimestre;
    edit.InformarRegistro(registro);
    const QString recusa = AplicarOpcoes(args, edit.Model(), false);
    args.NoPositionals();
    if (!recusa.isEmpty()) {
        context.Error(recusa);
        return Refused;
    }
    // The order matters: the options first, then AplicarHabilitacao, then Verificar, so that the
    // check sees the model in the state in which it will be saved.
    edit.AplicarHabilitacao();
    if (!edit.Verificar())
        return Recusar(context, edit.Alertas());
    edit.SalvarNovo();
    Resumo(context, QStringLiteral("Operadora e Trimestre incluídos"), edit.Model());
    SelecionarSeNenhum(context, edit.Model());
    return Done;
}

// Loads the stored registration in the "EDITAR" mode, lays the given options over it, checks it
// and asks AnalisarAlteracao what the change entails. A change that needs confirmation is refused
// with its question unless --confirmar is given; the user then repeats the command with that flag.
int Alterar(Context &context, Args &args)
{
    const QString registro = args.Take(QStringLiteral("--registro"));
    const bool confirmar = args.TakeFlag(QStringLiteral("--confirmar"));
    if (const int opened = context.OpenDataFile(); opened != Done)
        return opened;
    // Here --registro says which registration to change and is not a new value for it. It is
    // padded first, because the key must match the stored form.
    const TChaveRegistro chave =
        DefinirRegistroAberto(context, registro.isEmpty() ? QString() : TCompetenciaEdit::PadRegistro(registro));
    TCompetenciaEdit edit(QStringLiteral("EDITAR"));
    edit.Carregar(chave);
    // Only what the command names changes: the kind of reporting too stays as stored unless
    // --apontamento is given (a number of beneficiaries that requires "Por UF" is refused).
    const QString recusa = AplicarOpcoes(args, edit.Model(), true);
    args.NoPositionals();
    if (!recusa.isEmpty()) {
        context.Error(recusa);
        return Refused;
    }
    edit.AplicarHabilitacao();
    if (!edit.Verificar())
        return Recusar(context, edit.Alertas());
    // The analysis has to follow AplicarOpcoes and AplicarHabilitacao, since it judges the edited
    // model. The same result is handed to SalvarAlteracao, so what was confirmed is what gets
    // saved.
    const TAlteracaoRegistro alteracao = edit.AnalisarAlteracao();
    if (alteracao.PrecisaConfirmar() && !confirmar) {
        context.Error(alteracao.Titulo() + QStringLiteral(": ") + alteracao.Pergunta());
        context.Error(QStringLiteral("(use --confirmar para confirmar)"));
        return Refused;
    }
    // The totals after removed movement are rebuilt by the automatic variant, as the editor does.
    // Nothing can stop the save half-way: a Ctrl-C waits for its end, so that a change that
    // committed is always reported.
    InterruptGuard guard;
    // Declared before the call because both the callback and the last argument refer to it; it
    // must outlive the whole save.
    CliProgress progress(context);
    const bool salvo = edit.SalvarAlteracao(
        alteracao,
        [&progress, &chave] {
            // A new engine is built each time the callback is called, for the key loaded above.
            // The options of this command set neither the operator nor the quarter, so that key
            // still names the registration being saved.
            TRecalculaTotais recalculo(chave);
            recalculo.FAutomatico = true;
            recalculo.AddObserver(&progress);
            return recalculo.Recalcular();
        },
        &progress);
    if (!salvo)
        return Refused;
    Resumo(context, QStringLiteral("Operadora e Trimestre alterados"), edit.Model());
    return Done;
}

TLimiteLista LerLimite(const QString &text, bool especificar)
{
    if (especificar)
        return TLimiteLista::Especificar;
    if (text.isEmpty() || text == QLatin1String("4"))
        return TLimiteLista::Ultimos4;
    if (text == QLatin1String("8"))
        return TLimiteLista::Ultimos8;
    if (text.compare(QLatin1String("todos"), Qt::CaseInsensitive) == 0)
        return TLimiteLista::Todos;
    throw UsageError(QStringLiteral("Use --ultimos 4, 8 ou todos."));
}

// Writes the rows either as one JSON object holding an array or as a text table. Both mark the
// open registration, by "atual" or by an asterisk, and that needs operator and quarter to match,
// as one operator can have several quarters.
void ImprimirLista(const Context &context, const TSelOperadoraCompetencia &selecao,
                   const std::vector<TRegistroOperadora> &rows)
{
    const QString aberta = TSessao::Instance().Chave().operadora;
    const QString aberto = TSessao::Instance().Chave().trimestre;
    if (context.json) {
        QJsonArray array;
        for (const TRegistroOperadora &row : rows)
            array.append(QJsonObject{{QStringLiteral("operadora"), row.OperadoraID},
                                     {QStringLiteral("trimestre"), row.Trimestre},
                                     {QStringLiteral("nome"), row.Nome},
                                     {QStringLiteral("cnpj"), row.CNPJ},
                                     {QStringLiteral("atual"), row.OperadoraID == aberta && row.Trimestre == aberto}});
        context.PrintJson({{QStringLiteral("registros"), array}});
        return;
    }
    const std::vector<TColunaLista> colunas = selecao.Colunas();
    // Each cell is padded to its column width and followed by a space, so lines end in blanks that
    // are cut here. Leading blanks stay, because the first two characters hold the marker.
    const auto trimRight = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    // Two blanks stand above the "* " or "  " that starts each row, keeping the headings over
    // their columns.
    QString header = QStringLiteral("  ");
    for (const TColunaLista &coluna : colunas)
        header += coluna.rotulo.leftJustified(coluna.largura) + QLatin1Char(' ');
    context.Print(trimRight(header));
    for (const TRegistroOperadora &row : rows) {
        // The values are matched to the columns by position: registration, quarter, name, CNPJ.
        // Colunas() must keep this order and return no more than four entries, or the loop below
        // would read past the array.
        const QString values[] = {row.OperadoraID, row.Trimestre, row.Nome, row.CNPJ};
        QString line =
            row.OperadoraID == aberta && row.Trimestre == aberto ? QStringLiteral("* ") : QStringLiteral("  ");
        for (size_t i = 0; i < colunas.size(); ++i) {
            const QString text =
                colunas[i].mascara.isEmpty() ? values[i] : ZNString::FormatMaskText(values[i], colunas[i].mascara);
            // leftJustified pads but does not cut, so a name longer than its column is shown whole
            // and pushes the rest of that line to the right.
            line += text.leftJustified(colunas[i].largura) + QLatin1Char(' ');
        }
        context.Print(trimRight(line));
    }
}

int Listar(Context &context, Args &args)
{
    bool filtroOperadoraDado = false;
    const QString filtroOperadora = args.Take(QStringLiteral("--filtro-operadora"), &filtroOperadoraDado);
    const QString ultimos = args.Take(QStringLiteral("--ultimos"));
    const QString filtroTrimestre = Digits(args.Take(QStringLiteral("--filtro-trimestre")));
    args.NoPositionals();
    // The limit is worked out before the data file is opened, so a mistyped --ultimos is reported
    // as a usage error first.
    const TLimiteLista limite = LerLimite(ultimos, !filtroTrimestre.isEmpty());
    if (const int opened = context.OpenDataFile(); opened != Done)
        return opened;
    // Sets the session's key, which is read twice further on: for the default operator filter and
    // for the mark on the open row. Without this call neither could follow --operadora and
    // --trimestre.
    DefinirRegistroAberto(context);
    const TSelOperadoraCompetencia selecao(context.Conexao());
    const std::vector<TRegistroOperadora> lista = selecao.Listar();
    // Like the dialog, the open operator is the default filter when it is in the list.
    QString operadora;
    if (filtroOperadoraDado) {
        if (filtroOperadora.compare(QLatin1String("todos"), Qt::CaseInsensitive) != 0)
            operadora = TCompetenciaEdit::PadRegistro(filtroOperadora);
    } else {
        const QString aberta = TSessao::Instance().Chave().operadora;
        for (const TItemFiltro &item : TSelOperadoraCompetencia::ItensOperadora(lista)) {
            if (!item.valor.isEmpty() && item.valor == aberta)
                operadora = aberta;
        }
    }
    ImprimirLista(context, selecao, TSelOperadoraCompetencia::Filtrar(lista, operadora, limite, filtroTrimestre));
    return Done;
}

// The registration named by the two positionals "R T", when it is in the list.
std::optional<TRegistroOperadora> Localizar(const std::vector<TRegistroOperadora> &lista, Args &args)
{
    // The list is expected to be loaded already. The two words are brought to the stored form
    // before the exact comparison, so "2014/02" finds the row whose quarter is "201402".
    const QStringList positionals = args.Positionals();
    if (positionals.size() != 2)
        throw UsageError(QStringLiteral("Informe o registro ANS e o trimestre (AAAA/TT)."));
    const QString operadora = TCompetenciaEdit::PadRegistro(positionals.at(0));
    const QString trimestre = TCompetenciaTrimestral::ExcluirBarra(positionals.at(1));
    for (const TRegistroOperadora &row : lista) {
        if (row.OperadoraID == operadora && row.Trimestre == trimestre)
            return row;
    }
    return std::nullopt;
}

int NaoEncontrado(const Context &context)
{
    context.Error(QStringLiteral("A Operadora e o Trimestre informados não existem."));
    return Refused;
}

int Selecionar(Context &context, Args &args)
{
    if (const int opened = context.OpenDataFile(); opened != Done)
        return opened;
    const TSelOperadoraCompetencia selecao(context.Conexao());
    const std::vector<TRegistroOperadora> lista = selecao.Listar();
    // The empty list is tested before Localizar, so in a data file without registrations the user
    // gets this notice even when the two arguments are missing.
    if (lista.empty()) {
        context.Error(QStringLiteral("Atenção: ") + TSelOperadoraCompetencia::AvisoSelecionarVazio());
        return Refused;
    }
    const std::optional<TRegistroOperadora> registro = Localizar(lista, args);
    if (!registro)
        return NaoEncontrado(context);
    // The key comes from the row found and not from the words typed, so the session gets the
    // values as stored.
    TSessao::Instance().Selecionar(registro->Chave());
    context.PrintJson(Registro(registro->OperadoraID, registro->Trimestre, registro->Nome));
    if (!context.silencioso)
        context.Print(QStringLiteral("Selecionado: ") + MaskRegistro(registro->OperadoraID) + QLatin1Char(' ') +
                      MaskTrimestre(registro->Trimestre) + QLatin1Char(' ') + registro->Nome);
    return Done;
}

int Excluir(Context &context, Args &args)
{
    const bool confirmar = args.TakeFlag(QStringLiteral("--confirmar"));
    if (const int opened = context.OpenDataFile(); opened != Done)
        return opened;
    // Puts the open registration in the session before the deletion, as its key is handed to
    // Excluir below for telling whether the open one was removed.
    DefinirRegistroAberto(context);
    TSelOperadoraCompetencia selecao(context.Conexao());
    const std::vector<TRegistroOperadora> lista = selecao.Listar();
    if (lista.empty()) {
        context.Error(QStringLiteral("Atenção: ") + TSelOperadoraCompetencia::AvisoExcluirVazio());
        return Refused;
    }
    const std::optional<TRegistroOperadora> registro = Localizar(lista, args);
    if (!registro)
        return NaoEncontrado(context);
    selecao.IniciarExclusao();
    // The registration has been found by now, so the question can name it. Without --confirmar the
    // command ends here and Excluir is not reached.
    if (!confirmar) {
        context.Error(QStringLiteral("Excluir: ") + TSelOperadoraCompetencia::PerguntaExcluir(*registro));
        context.Error(QStringLiteral("(use --confirmar para confirmar)"));
        return Refused;
    }
    selecao.Excluir(*registro, TSessao::Instance().Chave());
    // ExcluiuAtual is meaningful only after Excluir. The session is closed at once, so that it
    // does not go on holding the key of a registration that is gone.
    if (selecao.ExcluiuAtual())
        TSessao::Instance().Fechar();
    context.PrintJson(Registro(registro->OperadoraID, registro->Trimestre, registro->Nome));
    if (!context.silencioso) {
        context.Print(QStringLiteral("Excluído: ") + MaskRegistro(registro->OperadoraID) + QLatin1Char(' ') +
                      MaskTrimestre(registro->Trimestre) + QLatin1Char(' ') + registro->Nome);
        if (selecao.ExcluiuAtual())
            context.Print(QStringLiteral("A Operadora e o Trimestre abertos foram excluídos."));
    }
    return Done;
}

}  // namespace

// The first string is the command as typed, the second its usage text, the third the function that
// runs it. The usage text is written by hand, so an option added to AplicarOpcoes has to be added
// here as well.
VELA_CLI_COMMAND(
    QStringLiteral("operadora incluir"),
    QStringLiteral("operadora incluir --registro R --cnpj C --nome \"N\" --trimestre T --beneficiarios N "
                   "[--tipo-plano P] [--apontamento A] [--nao-comercializa] [--contratacao 1=SNNN]...   "
                   "P: \"Assistência médico-hospitalar\" (o padrão) ou \"Exclusivamente odontológica\"; "
                   "A: \"Agregada-nacional\" (o padrão) ou \"Por UF\"; --contratacao N=SNNN: N de 1 a 3 "
                   "(Individual ou Familiar, Coletivo Empresarial, Coletivo por Adesão), seguido de S ou N "
                   "para cada segmentação (Ambulatorial, Hospitalar, Hospitalar com Obstetrícia, "
                   "Odontológica); repita-a para cada forma de contratação."),
    Incluir);
VELA_CLI_COMMAND(
    QStringLiteral("operadora alterar"),
    QStringLiteral("operadora alterar [as opções de incluir; só muda o que for informado] [--comercializa] "
                   "[--contratacao N=NNNN desmarca N] [--confirmar]"),
    Alterar);
// The handlers live in the unnamed namespace above and cannot be seen from other source files, so
// their registrations have to stay in this one.
VELA_CLI_COMMAND(QStringLiteral("operadora listar"),
                 QStringLiteral("operadora listar [--filtro-operadora R|todos] [--ultimos 4|8|todos] "
                                "[--filtro-trimestre T]"),
                 Listar);
VELA_CLI_COMMAND(QStringLiteral("operadora selecionar"), QStringLiteral("operadora selecionar R T"), Selecionar);
VELA_CLI_COMMAND(QStringLiteral("operadora excluir"), QStringLiteral("operadora excluir R T [--confirmar]"), Excluir);

}  // namespace vela::cli
