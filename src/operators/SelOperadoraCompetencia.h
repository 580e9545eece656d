#pragma once
// Listing, filtering, choosing and deleting registrations (operator and quarter): the
// rules of the selection dialog, also run by the command line.
#include "framework/ColunaLista.h"
#include "operators/KRTBOperadoraInfo.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vela {

struct TRegistroOperadora {
    QString OperadoraID;
    QString Nome;
    QString Trimestre;
    QString CNPJ;
};

// A filter choice: the value (empty for "Todos") and the text shown.
struct TItemFiltro {
    QString valor;
    QString descricao;
};

enum class TLimiteLista { Ultimos4, Ultimos8, Todos, Especificar };

class TSelOperadoraCompetencia {
public:
    explicit TSelOperadoraCompetencia(TKRAppKey appKey = TKRAppKey::krkSIP);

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

    // Records the choice through the session: the options row remembers it and it becomes
    // the key to open.
    void Selecionar(const TRegistroOperadora &registro) const;
    static QString AvisoSelecionarVazio();

    static QString AvisoExcluirVazio();
    // The deletion question, titled "Excluir".
    static QString PerguntaExcluir(const TRegistroOperadora &registro);
    // Clears ExcluiuAtual; the dialog calls it before asking.
    void IniciarExclusao() { FExcluiuAtual = false; }
    // Deletes the registration; its item rows, movement and generated files go with it.
    // Sets ExcluiuAtual when it was the open one. Returns false when there was no such row.
    bool Excluir(const TRegistroOperadora &registro);
    bool ExcluiuAtual() const { return FExcluiuAtual; }

private:
    TKRTBOperadoraInfo FKRTBOperadoraInfo;
    QString FDescricaoTrimestre;
    bool FExcluiuAtual = false;
};

}  // namespace vela
