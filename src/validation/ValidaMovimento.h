#pragma once
// The validation run: checks the stored movement of one registration (operator and quarter) with
// fourteen rules in a fixed order and writes what it finds into the caller's findings
// table. Progress and cancel go through the observer; the automatic clean-up of empty
// consultation entries is kept only when the run completes.
#include "db/ChaveRegistro.h"
#include "framework/Subject.h"
#include "validation/ApontamentosTrimestre.h"
#include "validation/TabelaErros.h"

#include <QString>
#include <functional>

namespace vela {

class TValidaMovimento : public TSubject {
public:
    // The run checks the registration `chave` and writes into `tabela`, which the caller
    // owns and reads afterwards.
    TValidaMovimento(const TChaveRegistro &chave, TTabelaErros &tabela);

    // Runs every rule. Raises nothing: an unexpected error sets OcorreuErro and its text.
    void Validar();

    // Adds one finding; 0 and empty texts mean that the finding has no such detail.
    void AdicionaErro2(const QString &Tipo, int ContratacaoID, int SegmentacaoID, const QString &TrimestreOcorrencia,
                       const QString &UFID, const QString &CId_item, const QString &CErro, const QString &CSolucao);
    // "A.1.2. Angiologia"; empty for an unknown item.
    QString RotuloItem(const QString &CId_item) const;
    // The value with the mask ("###,###,###,###,##0.00" when empty); 0 for a value too small
    // or too large to be written without an exponent.
    static QString FormatN(double Value, const QString &Mask = QString());
    TTotaisSequencias ObterTotaisSequencias(int ContratacaoID, int SegmentacaoID, const QStringList &sequencias,
                                            const QString &UFID, const QString &TrimestreOcorrencia) const;

    bool Cancelar() const { return FCancelar; }
    void SetCancelar(bool value) { FCancelar = value; }
    bool OcorreuErro() const { return FOcorreuErro; }
    // The text shown for an unexpected error (empty when none).
    const QString &MensagemErro() const { return FMensagemErro; }
    int QtdErros() const { return FQtdErros; }
    int QtdAvisos() const { return FQtdAvisos; }
    qint64 TotalApontamentos() const { return FTotalApontamentos; }
    // "Total de Apontamentos" as the run shows it ("###,###,##0").
    QString TextoTotalApontamentos() const;
    // Tests replace a rule to reach the error path; index 0 is rule 01.
    void SubstituirRegra(int indice, std::function<void()> regra);

    // numerador / denominador (denominador > 0) to a whole number, halves to the even neighbour.
    static qint64 ArredondaMetadePar(qint64 numerador, qint64 denominador);

    static constexpr int kQuantidadeRegras = 14;
    static inline const QString kMensagemCancelado = QStringLiteral("O processo de validação foi cancelado !");

    bool FGerarExpostos = false;

private:
    void Executar();
    void CorrigirConsultasVazias();
    void LimparTabela();
    // Notifies the observer with the step reached and answers whether to stop.
    bool Interromper(const QString &texto, int posicao);
    // The same every `intervalo` calls inside a long rule.
    bool InterromperACada(int &contador, int intervalo);
    QString CabecalhoTrimestre(const QString &trimestre) const;
    QString DescricaoCodigo(const QString &tabela, int codigo) const;

    void Regra01();
    void Regra02();
    void Regra03();
    void Regra04();
    void Regra04Campos();
    void Regra04Neoplasias();
    void Regra04Odontologia();
    void Regra05();
    void Regra06();
    void Regra07();
    void Regra08() {}
    void Regra09();
    void Regra10();
    void Regra10GrupoA(const TCelula &c);
    void Regra10GrupoC(const TCelula &c);
    void Regra10GrupoE(const TCelula &c);
    void Regra10GrupoF(const TCelula &c);
    void Regra10GrupoI(const TCelula &c);
    void RegraA01();
    void RegraA02();
    void RegraE01();
    void RegraG01();

    const TChaveRegistro FChave;
    TTabelaErros &FTabela;
    mutable TApontamentosTrimestre FDados;  // the catalogue is read on first use
    std::function<void()> FRegras[kQuantidadeRegras];
    QHash<QString, QString> FDescricoes;
    bool FCancelar = false;
    bool FOcorreuErro = false;
    QString FMensagemErro;
    int FQtdErros = 0;
    int FQtdAvisos = 0;
    qint64 FTotalApontamentos = 0;
    QString FTrimestre;
};

}  // namespace vela
