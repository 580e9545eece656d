#pragma once
// The session: the open data file and the open registration (operator and quarter). One
// owner for both, and the only writer of the application variables that mirror them
// ("nome_banco_dados", "id_operadora", "id_trimestre", "nome_operadora",
// "cnpj_operadora"). Engines never read those variables: they take the key.
#include "db/ChaveRegistro.h"

#include <QString>

namespace vela {

// What the information bar and the report headings show of the open registration.
struct TDadosRegistro {
    QString nome;
    QString cnpj;
    QString tipoApontamento;
};

class TSessao {
public:
    static TSessao &Instance();

    // The data file to open or opened (full path).
    const QString &NomeBancoDados() const { return FNomeBancoDados; }
    void DefinirBancoDados(const QString &path);
    // Whether `path` names the data file (under any name: a link, another spelling); a file
    // the program writes for the user must never replace it.
    bool EBancoDados(const QString &path) const;

    // True while a registration that exists in the data file is open.
    bool Aberto() const { return FAberto; }
    // The open registration's key; while none is open, the one last chosen or tried.
    const TChaveRegistro &Chave() const { return FChave; }
    const TDadosRegistro &Dados() const { return FDados; }

    // The registration remembered in the options row (empty parts when there is none).
    static TChaveRegistro ChaveLembrada();
    // Why the registration cannot be opened, as the notice the desktop shows before it offers
    // the selection; empty when it exists.
    static QString AvisoAbertura(const TChaveRegistro &chave);

    // Opens the registration when its row exists; otherwise nothing is open and the key is
    // kept as the one tried. Returns whether it opened.
    bool Abrir(const TChaveRegistro &chave);
    // Opens the remembered registration; returns the notice when it cannot (empty: opened).
    QString AbrirLembrado();
    // Records a choice: the options row remembers it and it becomes the key (not yet open).
    void Selecionar(const TChaveRegistro &chave);
    // Re-reads the open registration's row after it was changed.
    bool Recarregar() { return Abrir(FChave); }
    // No registration open; the key is cleared.
    void Fechar();
    // The data file is closed: nothing is open any more.
    void FecharBancoDados();

private:
    TSessao() = default;
    void Espelhar() const;

    QString FNomeBancoDados;
    TChaveRegistro FChave;
    TDadosRegistro FDados;
    bool FAberto = false;
};

}  // namespace vela
