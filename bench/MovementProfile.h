#pragma once
// Deterministic movement of a benchmark operator, in the import layout.
#include "db/Money.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vela::bench {

struct MovementRow {
    int tipo = 0;
    int segmentacao = 0;
    QString item;
    QString sequencia;
    QString uf;
    QString ocorrencia;
    qint64 eventos = 0;  // 0 when the item takes no events
    qint64 beneficiarios = 0;
    Cents despesa = 0;
    bool preencheEventos = false;
    bool preencheBeneficiarios = false;
    bool preencheDespesa = false;
};

struct Profile {
    QString name;
    QString tipoApontamento;  // "Por UF" or "Agregada-nacional"
    QList<int> tipos;
    QList<int> segmentacoes;
    QStringList ufs;
    QString trimestre;  // quarter of recognition
    int trimestresOcorrencia = 0;
    quint64 seed = 20141204;
};

// "referencia": contract types 1-3, segmentations 1, 3 and 4, all 27 UFs, 10 quarters ending
// at 2014/04 (about 99,000 lines). "grande": segmentations 1-4, all UFs, 37 quarters (about
// 500,000 lines). "pequeno": the same items as the reference, national only, 3 quarters.
Profile ProfileByName(const QString &name);

// The quarters of occurrence, oldest first, ending at the quarter of recognition.
QStringList QuartersEndingAt(const QString &trimestre, int count);

// Builds the rows from the item structure of the open data file (ASSISTENCIAL of the
// benchmark operator): every item that accepts entries, figures that respect the item's
// flags, one beneficiary figure per contract type, segmentation, item and quarter across
// UFs, and totalising items at least the sum of their sub-items.
std::vector<MovementRow> GenerateMovement(const Profile &profile, const QString &operadora);

// One line of the import file: tipo;segmentação;item;UF;AAAATT;eventos;beneficiários;despesa.
QString ImportLine(const MovementRow &row);
// Writes the rows as an import file (CR LF line ends).
void WriteImportFile(const std::vector<MovementRow> &rows, const QString &path);

}  // namespace vela::bench
