/*
 * Keeps the current data file and registration, and copies them to the application variables
 * whenever they change. Selecionar only stores a choice; Abrir must follow to load the
 * registration's data and mark it open. AbrirLembrado does this at once for the key kept in the
 * options row and returns a notice when it cannot. Key, data and open flag are set together before
 * Espelhar publishes them, so the variables do not keep an earlier operator's name.
 */
#include "db/Sessao.h"

#include "db/BancoServidor.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"

namespace vela {

TSessao &TSessao::Instance()
{
    static TSessao instance;
    return instance;
}

void TSessao::DefinirBancoDados(const QString &path)
{
    FNomeBancoDados = path;
    TZNApplication::GetInstance().SetVar(QStringLiteral("nome_banco_dados"), path);
}

bool TSessao::EBancoDados(const QString &path) const { return MesmoBanco(FNomeBancoDados, path); }

TChaveRegistro TSessao::ChaveLembrada()
{
    auto query = ZNData::CreateQuery(QStringLiteral("select id_operadora, id_trimestre from opcao"), nullptr, true);
    if (!query->Next())
        return {};
    // Trimming drops blanks around the stored parts, so they do not end up in the key used for
    // lookups and notices.
    return {query->Value(0).toString().trimmed(), query->Value(1).toString().trimmed()};
}

QString TSessao::AvisoAbertura(const TChaveRegistro &chave)
{
    const QString abertura =
        QStringLiteral("O formulário para selecionar a Operadora/Trimestre será aberto automaticamente.");
    // The empty table is tested first because it has its own message; otherwise the second check
    // would name a quarter and operator when there are none to choose from.
    if (ZNData::Scalar(QStringLiteral("select count(*) from operadora")).toLongLong() == 0)
        return QStringLiteral("Não existe nenhuma Operadora/Trimestre cadastrados para este banco de dados.") +
               kLineBreak + kLineBreak + abertura;
    if (ZNData::Scalar(QStringLiteral("select count(*) from operadora where id_operadora = :pid_operadora "
                                      "and id_trimestre = :pid_trimestre"),
                       chave.Parametros())
            .toLongLong() == 0)
        return QStringLiteral("Não foi possível abrir o Trimestre \"") +
               ZNString::FormatMask(chave.trimestre, TFormatMask::fmTrimestre) + QStringLiteral("\" da operadora \"") +
               chave.operadora + QStringLiteral("\".") + kLineBreak + abertura;
    return {};
}

bool TSessao::Abrir(const TChaveRegistro &chave)
{
    // The key is kept even if the opening fails. Recarregar passes FChave itself as the argument,
    // so clearing FChave before this assignment would lose the key.
    FChave = chave;
    // Cleared before the lookup, so that a failed attempt leaves no data of the registration
    // opened before.
    FDados = {};
    FAberto = false;
    if (!chave.operadora.isEmpty() && !chave.trimestre.isEmpty()) {
        auto query = ZNData::CreateQuery(
            QStringLiteral("select NOME, CNPJ, TIPO_APONTAMENTO from operadora where id_operadora = :pid_operadora "
                           "and id_trimestre = :pid_trimestre"));
        query->Bind(chave.Parametros());
        query->Open();
        if (query->Next()) {
            // The values are taken by position and must follow the column order of the select:
            // name, CNPJ, reporting type.
            FDados = {query->Value(0).toString(), query->Value(1).toString(), query->Value(2).toString()};
            FAberto = true;
        }
    }
    // Runs on success and on failure alike; after a failure the variables hold the tried key with
    // an empty name and CNPJ.
    Espelhar();
    return FAberto;
}

QString TSessao::AbrirLembrado()
{
    const TChaveRegistro chave = ChaveLembrada();
    QString aviso = AvisoAbertura(chave);
    // The notice is worked out before opening and again if Abrir still fails, for instance when
    // the row disappeared between the two queries.
    if (aviso.isEmpty() && !Abrir(chave))
        aviso = AvisoAbertura(chave);
    if (!aviso.isEmpty()) {
        // Nothing opens, but the remembered key stays the one the selection starts from.
        FChave = chave;
        FDados = {};
        FAberto = false;
        Espelhar();
    }
    return aviso;
}

void TSessao::Selecionar(const TChaveRegistro &chave)
{
    const qint64 total = ZNData::Scalar(QStringLiteral("select count(*) as totalregistros from opcao ")).toLongLong();
    // An empty options table gets a new row with OpcaoID 1, the id the options data access reads;
    // otherwise only the two key columns are changed and the other options stay as they are.
    const QString sql = total == 0 ? QStringLiteral("insert into opcao( id_operadora,id_trimestre, OpcaoID) "
                                                    "values(:pOperadoraID,:pTrimestreID, 1)")
                                   : QStringLiteral("update opcao set id_operadora = :pOperadoraID, id_trimestre = "
                                                    ":pTrimestreID ");
    ZNData::Execute(
        sql, {{QStringLiteral("pOperadoraID"), chave.operadora}, {QStringLiteral("pTrimestreID"), chave.trimestre}});
    FChave = chave;
    // The previous registration's data goes away here, since the new key has not been looked up
    // yet.
    FDados = {};
    FAberto = false;
    Espelhar();
}

void TSessao::Fechar()
{
    FChave = {};
    FDados = {};
    FAberto = false;
    Espelhar();
}

// Clears the registration only; FNomeBancoDados and its variable keep the path.
void TSessao::FecharBancoDados() { Fechar(); }

// Publishes the current members without checking them, so callers must finish updating all three
// first. The reporting type is not mirrored and is available only through Dados().
void TSessao::Espelhar() const
{
    TZNApplication &app = TZNApplication::GetInstance();
    app.SetVar(QStringLiteral("id_operadora"), FChave.operadora);
    app.SetVar(QStringLiteral("id_trimestre"), FChave.trimestre);
    app.SetVar(QStringLiteral("nome_operadora"), FDados.nome);
    app.SetVar(QStringLiteral("cnpj_operadora"), FDados.cnpj);
}

}  // namespace vela
