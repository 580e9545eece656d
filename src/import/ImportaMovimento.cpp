/*
 * Reads a delimited movement file and carries its rows into assistencial_uf in two stages that
 * share the members of the object. Ler leaves either summed rows in FMovimento, with FDireto set,
 * or staged rows in tmp_assistencial_uf with their copies in FLinhas. Transferir picks the writer
 * from FDireto, so it has to follow a Ler on the same object, which is also what obtains
 * FConnection. FSubjectInfo carries progress out and the user's cancel back in; a step that finds
 * the cancel returns false before its commit.
 */
#include "import/ImportaMovimento.h"

#include "db/DBConnection.h"
#include "db/MarcaMovimento.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNDelimitedTextFile.h"
#include "framework/ZNString.h"
#include "import/LayoutImportacao.h"
#include "db/OpcaoDAL.h"

#include <QHash>

namespace vela {
namespace {

// CONTEUDO_ORIGINAL holds this many characters; the whole line is still checked.
constexpr int kConteudoMaximo = 120;
constexpr int kEtapas = 4;
// The progress text of the beneficiary check changes once per this many rows, while its position
// moves once per group.
constexpr int kIntervaloConferencia = 200;

QString Numero(qint64 value) { return ZNNumber::FormatInteger(QStringLiteral("###,###,###,##0"), value); }

// An empty optional becomes a null QVariant, so a value that could not be read from the line is
// stored as NULL in the work table and not as zero.
QVariant Opcional(const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(); }
QVariant Opcional(const std::optional<qint64> &v) { return v ? QVariant(*v) : QVariant(); }
QVariant Opcional(const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(); }

// Opens a transaction unless the connection is already inside the caller's.
class TTransacaoPropria {
public:
    // With no transaction open, this object owns one and Commit ends it. Inside the caller's
    // transaction FTransaction stays null and Commit does nothing, so the rows remain pending
    // until the caller decides. Leaving the scope without Commit gives up only a transaction owned
    // here.
    explicit TTransacaoPropria(TZNConnection &connection)
    {
        if (!connection.InTransaction())
            FTransaction = std::make_unique<TZNTransaction>(connection);
    }
    void Commit()
    {
        if (FTransaction)
            FTransaction->Commit();
    }

private:
    std::unique_ptr<TZNTransaction> FTransaction;
};

}  // namespace

TImportaMovimento::TImportaMovimento(const TChaveRegistro &chave) : FChave(chave) {}
TImportaMovimento::~TImportaMovimento() = default;

// Tells the observers first and then returns the cancel flag, so a cancel made during the
// notification is seen at once. True means stop, the reverse of the success results of the other
// methods.
bool TImportaMovimento::Notificar()
{
    NotifyObservers();
    return FSubjectInfo.UserCanceled;
}

// Runs once per object, on the first Ler. FJaCarregou is set last, so a load that raises is tried
// again by the next Ler.
void TImportaMovimento::Carregar()
{
    FConnection = TZNDBConnection::GetInstance().GetConnection();
    FValidacao.Carregar(*FConnection, FChave);
    FMovimento.Carregar(*FConnection);
    FJaCarregou = true;
}

// The && keeps Transferir from running when the reading failed, was cancelled or found refused
// lines.
bool TImportaMovimento::Importar(const QString &nomeArquivo) { return Ler(nomeArquivo) && Transferir(); }

// The column count, blank line and header settings are made before Open. On failure the reader's
// text goes to FErroAbertura and the result is null, which both callers in Ler turn into false.
std::unique_ptr<TZNDelimitedTextFile> TImportaMovimento::Abrir(const QString &nomeArquivo)
{
    auto arquivo = std::make_unique<TZNDelimitedTextFile>(nomeArquivo, TModeFile::tmfOpenRead);
    arquivo->SetFieldsCount(TLayoutImportacao::QuantidadeColunas());
    arquivo->SetSkipBlankLines(true);
    arquivo->SetFirstLineIsHeader(FPrimeiraLinhaCabecalho);
    if (!arquivo->Open()) {
        FErroAbertura = arquivo->GetOpenError();
        return nullptr;
    }
    return arquivo;
}

bool TImportaMovimento::Ler(const QString &nomeArquivo)
{
    if (!FJaCarregou)
        Carregar();
    // Everything a previous run left behind is cleared, so one object can import several files.
    // Replacing FSubjectInfo also clears an old cancel, which would otherwise stop the new run at
    // its first notification.
    FTotalErros = 0;
    FErroAbertura.clear();
    FLinhas.clear();
    FMovimento.Limpar();
    FDireto = false;
    FValidacao.Reiniciar();
    FSubjectInfo = TSubjectInfo();
    FSubjectInfo.GlobalMax = kEtapas;

    auto arquivo = Abrir(nomeArquivo);
    if (!arquivo)
        return false;
    // Rows can be summed in memory only when the stored movement is to be replaced. With
    // FNaoExcluirMovimento set, this block is passed over and the lines are staged for the merge.
    if (!FNaoExcluirMovimento) {
        int linhas = 0;
        const TLeitura leitura = LerEmMemoria(*arquivo, linhas);
        if (leitura == TLeitura::Cancelada)
            return false;
        if (leitura == TLeitura::Aceita) {
            // The work table keeps the rows of the last import: this one has none to review.
            TZNTransaction transaction(*FConnection);
            ZNData::Execute(QStringLiteral("delete from tmp_assistencial_uf"), {}, FConnection);
            transaction.Commit();
            // The count is of lines read, not of rows kept. Returning here leaves the stored
            // movement alone, since the deletion belongs to the transfer.
            if (linhas == 0) {
                FErroAbertura = MensagemArquivoVazio();
                return false;
            }
            FDireto = true;
            FSubjectInfo.GlobalPosition = 1;
            NotifyObservers();
            return !FSubjectInfo.UserCanceled;
        }
        // A line was refused: the file again, every line into the work table for the review.
        FMovimento.Limpar();
        // The second pass starts again at the first line, so what the validation gathered in the
        // first pass has to go. Otherwise lines would be checked against their own earlier
        // reading.
        FValidacao.Reiniciar();
        arquivo = Abrir(nomeArquivo);
        if (!arquivo)
            return false;
    }
    return LerParaRevisao(*arquivo);
}

// Checks every line in memory and keeps the accepted ones summed per key; stops at the
// first refused line (or one that cannot be processed), which the review pass reports.
TImportaMovimento::TLeitura TImportaMovimento::LerEmMemoria(TZNDelimitedTextFile &arquivo, int &linhas)
{
    // Rows that carry only a beneficiary count go when asked (the XML route), unless the
    // option keeps them.
    const bool semValores = FExcluirLancamentoZerado && !TOpcaoDAL(FConnection).GetGerarExpostos();
    // The position comes from the reader as a percentage of the file, hence the maximum of 100 and
    // not a number of lines.
    FSubjectInfo.Max = 100;
    while (!arquivo.Eof()) {
        if (Notificar())
            return TLeitura::Cancelada;
        const QString texto = arquivo.ReadLine();
        // A line of spaces alone is passed over here, so it is neither counted as movement nor
        // refused.
        if (texto.trimmed().isEmpty())
            continue;
        TLinhaImportada linha;
        linha.Linha = arquivo.GetCurrentLineNumber();
        try {
            FValidacao.Verificar(arquivo.values(), linha);
        } catch (const TErroConversao &) {
            // The error text is dropped on purpose at this point: the review pass meets the same
            // line and raises it again with its number and content.
            return TLeitura::Recusada;
        }
        if (!linha.Erros.isEmpty())
            return TLeitura::Recusada;
        // Counted before the filter below, so a file whose rows are all dropped for lack of
        // amounts is not reported as empty.
        ++linhas;
        // With the filter on, events 0, expense 0 and 5 beneficiaries is dropped, while 0, 0 and 0
        // is kept, and so is 3, 0 and 5. The values are read without a test, which relies on a
        // line without messages having all three set.
        if (!semValores || *linha.Eventos != 0 || *linha.Despesa != 0 || *linha.Beneficiarios <= 0)
            FMovimento.Adicionar(linha);
        FSubjectInfo.Position = arquivo.GetReadParcent();
        FSubjectInfo.VarText = Numero(linha.Linha);
    }
    return TLeitura::Aceita;
}

// Stages the file in one transaction that also empties the table, so a cancel brings back the rows
// of the previous import. With 10 lines of which 2 are refused, all 10 are stored, FTotalErros is
// 2 and the result is false.
bool TImportaMovimento::LerParaRevisao(TZNDelimitedTextFile &arquivo)
{
    TZNTransaction transaction(*FConnection);
    ZNData::Execute(QStringLiteral("delete from tmp_assistencial_uf"), {}, FConnection);
    // Prepared inside the transaction, so that the driver runs it there.
    FQryTMPAssistencialUF = std::make_unique<TZNQuery>(FConnection);
    FQryTMPAssistencialUF->SetSQL(QStringLiteral(
        "insert into tmp_assistencial_uf (tmp_assistencial_ufid, linha, conteudo_original, id_tipo_contratacao, "
        "id_segmentacao, id_item, id_uf, id_trimestre_ocorrencia, total_evento_ocorrido, "
        "total_beneficiario_fora_perio, total_despesa_liquida, erro, id_imagem) values (:pid, :plinha, :pconteudo, "
        ":ptipo, :pseg, :pitem, :puf, :pocor, :peventos, :pbenef, :pdespesa, :perro, :pimagem)"));
    try {
        LerLinhas(arquivo);
    } catch (const TErroConversao &) {
        // The lines before the one that stopped stay for the review.
        transaction.Commit();
        throw;
    }
    // LerLinhas returns normally on a cancel, so the flag has to be tested before the commit
    // below.
    if (FSubjectInfo.UserCanceled)
        return false;
    transaction.Commit();
    // A file without a single movement line would only wipe the stored movement.
    if (FLinhas.empty()) {
        FErroAbertura = MensagemArquivoVazio();
        return false;
    }
    FSubjectInfo.GlobalPosition = 1;
    NotifyObservers();
    return FTotalErros == 0 && !FSubjectInfo.UserCanceled;
}

void TImportaMovimento::LerLinhas(TZNDelimitedTextFile &arquivo)
{
    // The first id is asked for once, after the table was emptied, and then counted up locally.
    // This saves a query per line and lets ConferirBeneficiarios find a stored row again by the Id
    // kept in FLinhas.
    int id = static_cast<int>(
        ZNData::GetNextId(QStringLiteral("tmp_assistencial_uf"), QStringLiteral("tmp_assistencial_ufid"), FConnection));
    FSubjectInfo.Max = 100;
    while (!arquivo.Eof()) {
        if (Notificar())
            return;
        const QString texto = arquivo.ReadLine();
        if (texto.trimmed().isEmpty())
            continue;
        TLinhaImportada linha;
        linha.Id = id++;
        linha.Linha = arquivo.GetCurrentLineNumber();
        linha.ConteudoOriginal = arquivo.Line().left(kConteudoMaximo);
        try {
            FValidacao.Verificar(arquivo.values(), linha);
        } catch (const TErroConversao &erro) {
            // The line number and the uncut content are added to the message before it goes on.
            // The line that raised is not stored, because Gravar comes after the check.
            throw TErroConversao(QStringLiteral("Erro na Linha: ") + QString::number(linha.Linha) + kLineBreak +
                                 QStringLiteral("Conteúdo:") + arquivo.Line() + kLineBreak + kLineBreak +
                                 QStringLiteral("Erro: ") + erro.message());
        }
        // Counts refused lines, not messages: a line with three messages adds one.
        if (!linha.Erros.isEmpty())
            ++FTotalErros;
        Gravar(linha);
        // Gravar must come first, because the move empties the local line. The progress text below
        // therefore reads the number from the stored copy.
        FLinhas.push_back(std::move(linha));
        FSubjectInfo.Position = arquivo.GetReadParcent();
        FSubjectInfo.VarText = Numero(FLinhas.back().Linha);
    }
}

void TImportaMovimento::Gravar(const TLinhaImportada &linha)
{
    TZNQuery &q = *FQryTMPAssistencialUF;
    q.Bind(QStringLiteral("pid"), linha.Id);
    q.Bind(QStringLiteral("plinha"), linha.Linha);
    q.Bind(QStringLiteral("pconteudo"), linha.ConteudoOriginal);
    q.Bind(QStringLiteral("ptipo"), Opcional(linha.TipoContratacao));
    q.Bind(QStringLiteral("pseg"), Opcional(linha.Segmentacao));
    q.Bind(QStringLiteral("pitem"), Opcional(linha.Item));
    q.Bind(QStringLiteral("puf"), Opcional(linha.UF));
    q.Bind(QStringLiteral("pocor"), Opcional(linha.TrimestreOcorrencia));
    q.Bind(QStringLiteral("peventos"), Opcional(linha.Eventos));
    q.Bind(QStringLiteral("pbenef"), Opcional(linha.Beneficiarios));
    // The expense has its own binding call for cents, so it cannot go through Opcional; a missing
    // one still becomes NULL like the other values.
    if (linha.Despesa)
        q.BindCents(QStringLiteral("pdespesa"), *linha.Despesa);
    else
        q.BindNull(QStringLiteral("pdespesa"));
    if (linha.Erros.isEmpty())
        q.BindNull(QStringLiteral("perro"));
    else
        q.Bind(QStringLiteral("perro"), linha.Erros.join(kLineBreak).toUtf8());
    // The image number follows the error column: 2 for a line that passed and 1 for a refused one.
    // ConferirBeneficiarios sets the same 1 when it refuses a row later.
    q.Bind(QStringLiteral("pimagem"), linha.Erros.isEmpty() ? 2 : 1);
    q.ExecSQL();
}

bool TImportaMovimento::Transferir()
{
    // Refused lines or a cancel left by Ler end the transfer before the database is touched.
    if (FTotalErros > 0 || FSubjectInfo.UserCanceled)
        return false;
    if (FDireto)
        return TransferirDireto();
    TTransacaoPropria transaction(*FConnection);
    // Done before the beneficiary check, so the dropped rows are neither compared nor able to
    // serve as the reference of a group.
    if (FExcluirLancamentoZerado && !TOpcaoDAL(FConnection).GetGerarExpostos())
        ExcluirSemValores();
    const bool consistente = ConferirBeneficiarios();
    // A cancelled check also returns false, so the cancel is tested before the result. Without
    // this order a half-finished check would be committed as if it had found differences.
    if (FSubjectInfo.UserCanceled)
        return false;
    if (!consistente) {
        // The messages written by the check are committed so that the review can show them;
        // nothing has reached the movement yet. Inside a caller's transaction they stay pending.
        transaction.Commit();
        return false;
    }
    FSubjectInfo.GlobalPosition = 2;
    if (Notificar())
        return false;
    // Runs before GravarMovimento, so if it raises, the old movement has not yet been deleted.
    ConferirSomasDasLinhas(FLinhas);
    if (!GravarMovimento())
        return false;
    // The mark is made inside the same transaction as the rows, so a rollback takes back both.
    TMarcaMovimento::Alterou(FChave, FConnection);
    FSubjectInfo.GlobalPosition = 3;
    FSubjectInfo.Position = FSubjectInfo.Max;
    FSubjectInfo.VarText = Numero(static_cast<qint64>(FLinhas.size()));
    // The last point at which a cancel is heard: the rows are written but not committed, and
    // returning here leaves the commit undone.
    if (Notificar())
        return false;
    transaction.Commit();
    return true;
}

// Removes the same rows from the work table and from FLinhas. The two must stay in step, because
// the merge reads the table while the check and the progress maximum come from the vector. A row
// of 0 events, 0 expense and 5 beneficiaries goes; one of three zeros stays.
void TImportaMovimento::ExcluirSemValores()
{
    ZNData::Execute(QStringLiteral("delete from tmp_assistencial_uf where total_evento_ocorrido = 0 and "
                                   "total_despesa_liquida = 0 and total_beneficiario_fora_perio > 0"),
                    {}, FConnection);
    std::erase_if(FLinhas, [](const TLinhaImportada &l) {
        return l.Eventos.value_or(0) == 0 && l.Despesa.value_or(0) == 0 && l.Beneficiarios.value_or(0) > 0;
    });
}

// The beneficiary count is one figure per contract type, segmentation, quarter of
// occurrence and item: the first row of each group is the reference.
bool TImportaMovimento::ConferirBeneficiarios()
{
    // The groups hold pointers into FLinhas, so the vector must not grow, shrink or be reordered
    // while they are in use. The UF is not part of the key: rows of different UFs in a group must
    // agree too.
    QHash<QString, std::vector<const TLinhaImportada *>> grupos;
    for (const TLinhaImportada &l : FLinhas)
        grupos[QString::number(*l.TipoContratacao) + QLatin1Char('|') + QString::number(*l.Segmentacao) +
               QLatin1Char('|') + *l.TrimestreOcorrencia + QLatin1Char('|') + *l.Item]
            .push_back(&l);
    FSubjectInfo.Max = static_cast<qint32>(grupos.size());
    FSubjectInfo.Position = 0;
    TZNQuery marcar(FConnection);
    marcar.SetSQL(QStringLiteral("update tmp_assistencial_uf set erro = :perro, id_imagem = 1 where "
                                 "tmp_assistencial_ufid = :pid"));
    int conferidas = 0;
    for (const auto &linhas : std::as_const(grupos)) {
        if (Notificar())
            return false;
        ++FSubjectInfo.Position;
        for (const TLinhaImportada *l : linhas) {
            if (++conferidas % kIntervaloConferencia == 0)
                FSubjectInfo.VarText = Numero(conferidas);
            // Rows were added in file order, so front() is the earliest line of the group. With
            // counts 50, 50 and 48 the third row is marked; with 48, 50 and 50 the second and
            // third are.
            if (*l->Beneficiarios == *linhas.front()->Beneficiarios)
                continue;
            const QString erro = QStringLiteral("O Ítem") + *l->Item +
                                 QStringLiteral(" recebeu lançamentos de Quantidade de Beneficiários diferentes para o "
                                                "mesmo Trimestre de Ocorrência.Linha: ") +
                                 ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), l->Linha) +
                                 QStringLiteral("  Trimestre Ocorrência: ") + l->TrimestreOcorrencia->left(4) +
                                 QLatin1Char('/') + l->TrimestreOcorrencia->mid(4);
            marcar.Bind(QStringLiteral("perro"), erro.toUtf8());
            marcar.Bind(QStringLiteral("pid"), l->Id);
            marcar.ExecSQL();
            ++FTotalErros;
        }
    }
    // Transferir enters with FTotalErros at zero, so a count above zero here comes from this check
    // alone.
    return FTotalErros == 0;
}

// The lines were compared as they were read (every group of contract type, segmentation,
// quarter of occurrence and item carries one beneficiary count), so the accepted rows go
// straight into the movement.
bool TImportaMovimento::TransferirDireto()
{
    TTransacaoPropria transaction(*FConnection);
    FSubjectInfo.GlobalPosition = 2;
    if (Notificar())
        return false;
    // The old rows go first, in the same transaction as the new ones. A cancel further down leaves
    // both steps uncommitted.
    ExcluirMovimentoAnterior();
    FSubjectInfo.Max = static_cast<qint32>(FMovimento.Linhas());
    FSubjectInfo.Position = 0;
    // The callback receives the number of rows done and answers true to stop, as Notificar does.
    // Gravar then returns false, and the commit is skipped.
    const bool completo = FMovimento.Gravar(*FConnection, FChave, [this](qsizetype feitas) {
        FSubjectInfo.Position = static_cast<qint32>(feitas);
        FSubjectInfo.VarText = Numero(feitas);
        return Notificar();
    });
    if (!completo)
        return false;
    FSubjectInfo.GlobalPosition = 3;
    FSubjectInfo.Position = FSubjectInfo.Max;
    if (Notificar())
        return false;
    transaction.Commit();
    return true;
}

// Shared by both writers. It deletes the quarter's rows by UF and sets the totals in assistencial
// to zero, keeping those rows. In a continuation it does nothing, so the merge adds to what is
// stored. It opens no transaction and relies on the caller's.
void TImportaMovimento::ExcluirMovimentoAnterior()
{
    if (FNaoExcluirMovimento)
        return;
    const QVariantMap chave = FChave.Parametros();
    ZNData::Execute(QStringLiteral("delete from assistencial_uf where id_operadora = :pid_operadora and "
                                   "id_trimestre = :pid_trimestre"),
                    chave, FConnection);
    ZNData::Execute(QStringLiteral("update assistencial set total_evento_ocorrido = 0, "
                                   "total_beneficiario_fora_periodo = 0, total_despesa_liquida = 0 where "
                                   "id_operadora = :pid_operadora and id_trimestre = :pid_trimestre"),
                    chave, FConnection);
}

// Set-based: the engine groups the work rows and merges them into the movement. Rows with
// the same seven keys add their events and expenses; the beneficiary count of a key is one
// figure (checked above), so it is taken once. A stored row keeps its count; one without a
// count (the row the recalculation made for sub-items in that UF, which the user never
// entered) takes the file's, as a new row does. One statement per contract type and
// segmentation (a key never spans two; the work table's index leads with them), so that the
// progress follows the rows done and a cancel is heard between two; finer parts made the
// merge slower. False when cancelled.
bool TImportaMovimento::GravarMovimento()
{
    ExcluirMovimentoAnterior();
    FSubjectInfo.Max = static_cast<qint32>(FLinhas.size());
    FSubjectInfo.Position = 0;
    FSubjectInfo.VarText = Numero(0);
    struct TParte {
        QVariant tipo, segmentacao;
        qint64 linhas;
    };
    // The groups are read to the end and their query is destroyed before the first merge runs. The
    // row count of each part is kept only for the progress.
    std::vector<TParte> partes;
    {
        TZNQuery grupos(FConnection);
        grupos.SetSQL(QStringLiteral("select id_tipo_contratacao, id_segmentacao, count(*) "
                                     "from tmp_assistencial_uf group by id_tipo_contratacao, id_segmentacao"));
        grupos.Open();
        while (grupos.Next())
            partes.push_back({grupos.Value(0), grupos.Value(1), grupos.Value(2).toLongLong()});
    }
    TZNQuery merge(FConnection);
    // For one key, file rows with 3 and 4 events over a stored 10 give 17. If both rows carry 50
    // beneficiaries, min gives 50, not 100; a stored count of 40 stays 40, and a stored 0 or null
    // becomes 50.
    merge.SetSQL(QStringLiteral(
        "merge into assistencial_uf d using (select t.id_tipo_contratacao, t.id_segmentacao, "
        "t.id_trimestre_ocorrencia, t.id_uf, i.id_item, i.id_sequencia, sum(t.total_evento_ocorrido) as eventos, "
        "min(t.total_beneficiario_fora_perio) as beneficiarios, sum(t.total_despesa_liquida) as despesa from "
        "tmp_assistencial_uf t join tb_item i on i.id_item = t.id_item where t.id_tipo_contratacao = :ptipo and "
        "t.id_segmentacao = :psegmentacao and upper(i.id_item) not in "
        "(\"CONSULTASMEDICAS\", \"TIPOINTERNACAO\", \"REGIMEINTERNACAO\") group by t.id_tipo_contratacao, "
        "t.id_segmentacao, t.id_trimestre_ocorrencia, t.id_uf, i.id_item, i.id_sequencia) s on "
        "d.id_operadora = :pid_operadora and d.id_trimestre = :pid_trimestre and "
        "d.id_tipo_contratacao = s.id_tipo_contratacao and d.id_segmentacao = s.id_segmentacao and "
        "d.id_trimestre_ocorrencia = s.id_trimestre_ocorrencia and d.id_uf = s.id_uf and d.id_item = s.id_item "
        "when matched then update set total_evento_ocorrido = coalesce(d.total_evento_ocorrido, 0) + s.eventos, "
        "total_despesa_liquida = coalesce(d.total_despesa_liquida, 0) + s.despesa, "
        "total_beneficiario_fora_perio = iif(coalesce(d.total_beneficiario_fora_perio, 0) = 0, "
        "s.beneficiarios, d.total_beneficiario_fora_perio) "
        "when not matched then insert (id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, "
        "id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, total_evento_ocorrido, "
        "total_beneficiario_fora_perio, total_despesa_liquida) values (:pid_operadora, :pid_trimestre, "
        "s.id_tipo_contratacao, s.id_segmentacao, s.id_trimestre_ocorrencia, s.id_uf, s.id_item, "
        "s.id_sequencia, s.eventos, s.beneficiarios, s.despesa)"));
    // Operator and quarter are bound once for the whole loop; the contract type and segmentation
    // are bound again for each part.
    merge.Bind(FChave.Parametros());
    qint64 feitas = 0;
    for (const TParte &parte : partes) {
        if (Notificar())
            return false;
        merge.Bind(QStringLiteral("ptipo"), parte.tipo);
        merge.Bind(QStringLiteral("psegmentacao"), parte.segmentacao);
        merge.ExecSQL();
        // Parts of 100 and 50 rows move the position to 100 and then 150, which is the maximum
        // taken from FLinhas.
        feitas += parte.linhas;
        FSubjectInfo.Position = static_cast<qint32>(feitas);
        FSubjectInfo.VarText = Numero(feitas);
    }
    return true;
}

}  // namespace vela
