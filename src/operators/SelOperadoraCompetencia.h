#pragma once
// Listing, filtering and deleting registrations (operator and quarter): the rules of the
// selection dialog, also run by the command line. It works on the connection it is given; the
// choice itself is the caller's to record in the session.
#include "db/ChaveRegistro.h"
#include "framework/ColunaLista.h"
#include "operators/KRTBOperadoraInfo.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vela {

class TZNConnection;

struct TRegistroOperadora {
    QString OperadoraID;
    QString Nome;
    QString Trimestre;
    QString CNPJ;

    TChaveRegistro Chave() const { return {OperadoraID, Trimestre}; }
};

// A filter choice: the value (empty for "Todos") and the text shown.
struct TItemFiltro {
    QString valor;
    QString descricao;
};

enum class TLimiteLista { Ultimos4, Ultimos8, Todos, Especificar };

class TSelOperadoraCompetencia {
public:
    explicit TSelOperadoraCompetencia(TZNConnection &connection, TKRAppKey appKey = TKRAppKey::krkSIP);

    // The kind's word for the period ("Trimestre") and the texts it goes into.
    const QString &DescricaoTrimestre() const { return FDescricaoTrimestre; }
    QString Titulo() const;
    QStringList Cabecalho() const;
    QString TextoBotaoNovo() const;
    std::vector<TColunaLista> Colunas() const;

    // Every registration: by operator, latest quarter first.
    std::vector<TRegistroOperadora> Listar() const;
    // "Todos" first, then each operator once ("<NNNNN-N> name") in the list's order.
    static std::vector<TItemFiltro> ItensOperadora(const std::vector<TRegistroOperadora> &lista);
    // "Todos" first, then each quarter once (AAAA/TT) in the order it first occurs.
    static std::vector<TItemFiltro> ItensTrimestre(const std::vector<TRegistroOperadora> &lista);
    // The rows the list shows: operator filter (empty for all), the quarter filter only with
    // Especificar, then the first 4 or 8 rows of what passes.
    static std::vector<TRegistroOperadora> Filtrar(const std::vector<TRegistroOperadora> &lista,
                                                   const QString &operadora, TLimiteLista limite,
                                                   const QString &trimestre = QString());

    static QString AvisoSelecionarVazio();

    static QString AvisoExcluirVazio();
    // The deletion question, titled "Excluir".
    static QString PerguntaExcluir(const TRegistroOperadora &registro);
    // Clears ExcluiuAtual; the dialog calls it before asking.
    void IniciarExclusao() { FExcluiuAtual = false; }
    // Deletes the registration; its item rows, movement and generated files go with it.
    // Sets ExcluiuAtual when it was `aberta`, the registration open now (the caller then
    // closes it). Returns false when there was no such row.
    bool Excluir(const TRegistroOperadora &registro, const TChaveRegistro &aberta);
    bool ExcluiuAtual() const { return FExcluiuAtual; }

private:
    TZNConnection &FConnection;
    TKRTBOperadoraInfo FKRTBOperadoraInfo;
    QString FDescricaoTrimestre;
    bool FExcluiuAtual = false;
};

}  // namespace vela
