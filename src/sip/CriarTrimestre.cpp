/*
 * Rebuilds the Assistencial rows of one operator and quarter from the catalogue table
 * tb_assistencial. CriarTrimestre deletes the old rows, inserts one row for each combination of
 * contract type, segmentation and catalogue item, and then reports the change to TMarcaMovimento,
 * committing only if it opened the transaction itself. The delete must come before the insert,
 * since the insert does not look for existing rows. Progress travels through a TSubject that the
 * insert loop updates, and errors leave as exceptions.
 */
#include "sip/CriarTrimestre.h"

#include "db/MarcaMovimento.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/Subject.h"
#include "framework/ZNString.h"
#include "sip/ItemCatalogo.h"

#include <QSqlRecord>
#include <optional>
#include <vector>

namespace vela::TVELALib {
namespace {

// Each name is used twice: as the column read from the catalogue record and, with "p" in front, as
// the placeholder bound in the insert. The list and the insert statement must therefore change
// together.
const QStringList kCopiedColumns = {QStringLiteral("id_item"),
                                    QStringLiteral("id_sequencia"),
                                    QStringLiteral("id_grupo"),
                                    QStringLiteral("descricao"),
                                    QStringLiteral("Preenche_Evento_Ocorrido"),
                                    QStringLiteral("Preenche_Beneficiario"),
                                    QStringLiteral("Preenche_Despesa_Liquida"),
                                    QStringLiteral("Aceita_Apontamento"),
                                    QStringLiteral("id_ajuda")};

using TCatalogo = std::vector<QSqlRecord>;

// The catalogue rows of a segmentation's groups, in sequence order. The group names are
// our own constants and are bound all the same.
TCatalogo LerCatalogo(int idSegmentacao)
{
    const QStringList grupos = GruposDaSegmentacao(idSegmentacao);
    QStringList filtro;
    // One numbered placeholder per group, joined with "or"; segmentation 4 has a single group and
    // yields just "id_grupo = :pgrupo0". The code must be 1 to 4, because an empty group list
    // would leave nothing between the parentheses of the where clause.
    for (int i = 0; i < grupos.size(); ++i)
        filtro << QStringLiteral("id_grupo = :pgrupo%1").arg(i);
    TZNQuery query;
    query.SetSQL(QStringLiteral("select * from tb_assistencial where (") + filtro.join(QStringLiteral(" or ")) +
                 QStringLiteral(") order by id_sequencia"));
    for (int i = 0; i < grupos.size(); ++i)
        query.Bind(QStringLiteral("pgrupo%1").arg(i), grupos[i]);
    query.Open();
    TCatalogo rows;
    while (query.Next())
        rows.push_back(query.Raw().record());
    return rows;
}

std::vector<int> TiposContratacao()
{
    TZNQuery query;
    query.SetSQL(QStringLiteral("select id_tipo_contratacao from TB_tipo_contratacao order by id_tipo_contratacao"));
    query.Open();
    std::vector<int> tipos;
    while (query.Next())
        tipos.push_back(static_cast<int>(query.AsInteger(QStringLiteral("id_tipo_contratacao"))));
    return tipos;
}

void ExcluirEstrutura(const TChaveRegistro &chave)
{
    try {
        ZNData::Execute(QStringLiteral("delete from Assistencial where id_operadora = :pid_operadora and "
                                       "id_trimestre = :pid_trimestre"),
                        chave.Parametros());
    } catch (const std::exception &error) {
        // The error is raised again with the operator and quarter in their display masks, so the
        // message tells which registration failed while keeping the original text at the end.
        throw Error(QStringLiteral("Erro ao tentar excluir o registro da tabela Assistencial") + kLineBreak +
                    kLineBreak + QStringLiteral("Operadora: ") +
                    ZNString::FormatMask(chave.operadora, TFormatMask::fmRegistroANS) + kLineBreak +
                    QStringLiteral("Trimestre: ") + ZNString::FormatMask(chave.trimestre, TFormatMask::fmTrimestre) +
                    kLineBreak + kLineBreak + QStringLiteral("Erro: ") + ErrorMessage(error));
    }
    ZNData::Execute(QStringLiteral("delete from Assistencial_uf where id_operadora = :pid_operadora and "
                                   "id_trimestre = :pid_trimestre"),
                    chave.Parametros());
}

void InserirEstrutura(const TChaveRegistro &chave, TSubject &progresso)
{
    // The four catalogues are read once, before the loops, and reused for every contract type, so
    // the number of catalogue queries does not grow with the number of types.
    std::vector<TCatalogo> catalogos;
    for (int segmentacao = 1; segmentacao <= 4; ++segmentacao)
        catalogos.push_back(LerCatalogo(segmentacao));

    // The statement is set once; the loops below only bind new values and execute it again.
    TZNQuery insert;
    insert.SetSQL(QStringLiteral(
        "insert into Assistencial (id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, id_item, "
        "id_sequencia, id_grupo, descricao, Preenche_Evento_Ocorrido, Preenche_Beneficiario, "
        "Preenche_Despesa_Liquida, Aceita_Apontamento, id_ajuda) values (:pid_operadora, :pId_trimestre, "
        ":pId_tipo_contratacao, :pid_segmentacao, :pid_item, :pid_sequencia, :pid_grupo, :pdescricao, "
        ":pPreenche_Evento_Ocorrido, :pPreenche_Beneficiario, :pPreenche_Despesa_Liquida, :pAceita_Apontamento, "
        ":pid_ajuda)"));
    for (int tipo : TiposContratacao()) {
        for (int segmentacao = 1; segmentacao <= 4; ++segmentacao) {
            // The position runs from 1 to 4 within each contract type, so it returns to 1 when the
            // next type starts.
            progresso.FSubjectInfo.Position = segmentacao;
            progresso.NotifyObservers();
            // The vector counts from zero: segmentation 1 is at index 0 and segmentation 4 at
            // index 3.
            for (const QSqlRecord &item : catalogos[static_cast<size_t>(segmentacao - 1)]) {
                // This statement names its quarter :pId_trimestre, so the key is bound part by part.
                insert.Bind(QStringLiteral("pid_operadora"), chave.operadora);
                insert.Bind(QStringLiteral("pId_trimestre"), chave.trimestre);
                insert.Bind(QStringLiteral("pId_tipo_contratacao"), tipo);
                insert.Bind(QStringLiteral("pid_segmentacao"), segmentacao);
                for (const QString &column : kCopiedColumns)
                    insert.Bind(QStringLiteral("p") + column, item.value(column));
                insert.ExecSQL();
            }
        }
    }
}

}  // namespace

bool CriarTrimestre(const QString &cIdOperadora, const QString &cIdTrimestre, IObserver *observer)
{
    TSubject progresso;
    if (observer)
        progresso.AddObserver(observer);
    progresso.FSubjectInfo.VarText = QStringLiteral("Criando estrutura de dados");
    progresso.FSubjectInfo.Max = 4;
    progresso.FSubjectInfo.Position = 0;
    progresso.NotifyObservers();

    const TChaveRegistro chave{cIdOperadora, cIdTrimestre};
    TZNConnection &connection = *TZNDBConnection::GetInstance().GetConnection();
    // Joins the caller's transaction (saving a registration and its structure together).
    std::optional<TZNTransaction> transaction;
    // A transaction is opened here only when the connection has none. The optional stays empty
    // otherwise, and that is what the commit further down tests.
    if (!connection.InTransaction())
        transaction.emplace(connection);
    ExcluirEstrutura(chave);
    InserirEstrutura(chave, progresso);
    // Runs after the rebuild and before the commit, so an exception raised here also keeps this
    // function from committing.
    TMarcaMovimento::Alterou(chave);
    // A joined transaction is left open; committing it remains the caller's decision.
    if (transaction)
        transaction->Commit();
    return true;
}

}  // namespace vela::TVELALib
