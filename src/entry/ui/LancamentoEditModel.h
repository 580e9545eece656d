#pragma once
// The movement rows of the entry editor as a table, with the one row being edited (a new
// one or a stored one) held apart until it is saved or given up. Cells the item cannot
// take are silver with navy text and cannot be entered.
#include "entry/LancamentoEdit.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace vela {

class TLancamentoEditModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna {
        Ocorrencia,
        UF,
        Eventos,
        SiEventos,
        TtEventos,
        Beneficiarios,
        Despesa,
        SiDespesa,
        TtDespesa,
        Colunas
    };
    static constexpr int ValorRole = Qt::UserRole + 1;
    // The name of the button inside a quarter or UF cell (F4 presses it); empty elsewhere.
    static QString BotaoCelula(int column);

    TLancamentoEditModel(TLancamentoEdit &edit, QObject *parent = nullptr);

    // Reads the rows again; an edit in progress is given up.
    void Carregar();
    bool Editando() const { return FLinha >= 0; }
    bool Inserindo() const { return Editando() && !FAntiga; }
    // A value was changed since the edit began.
    bool Modificado() const { return FModificado; }
    int LinhaEditada() const { return FLinha; }
    // Some own figure of the edited row is above 0.
    bool TemValor() const;

    // Appends a new row with the defaults; returns it.
    int Incluir();
    // Gives the edit up.
    void Cancelar();
    // Saves the edited row; on success the rows are read again and `linha` is its row.
    std::optional<TRecusa> Gravar(int *linha = nullptr);
    std::optional<TRecusa> Excluir(int row);

    const TLancamentoLinha &Linha(int row) const;
    int LinhaDaChave(const QString &ocorrencia, const QString &uf) const;
    // The footer: sums of the total figures of the rows shown.
    qint64 SomaEventos() const;
    Cents SomaDespesa() const;
    // The rule of the item's flags (sub-item and total figures never; own figures the
    // item reports), and whether the item takes entries at all.
    bool ColunaHabilitada(int column) const;
    bool ColunaEditavel(int column) const;
    // Why the last value given to a cell was not taken; empty when it was.
    const QString &ErroValor() const { return FErroValor; }
    // The national beneficiaries figure already stored for the row's quarter of occurrence.
    qint64 BeneficiarioSugerido(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Editing began, was saved or given up.
    void EstadoAlterado();
    // A cell's value changed (the editor saves on figure changes).
    void ValorAlterado(int column);

private:
    QString Texto(const TLancamentoLinha &row, int column) const;
    bool Atribuir(TLancamentoLinha &row, int column, const QString &text);
    void Iniciar(int row);

    TLancamentoEdit &FEdit;
    std::vector<TLancamentoLinha> FLinhas;
    int FLinha = -1;
    TLancamentoLinha FBuffer;
    std::optional<TLancamentoLinha> FAntiga;
    bool FModificado = false;
    QString FErroValor;
};

}  // namespace vela
