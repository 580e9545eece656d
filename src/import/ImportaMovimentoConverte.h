#pragma once
// Turns the body of a submission file into a movement file of the import layout
// (contract;segmentation;item;UF;date;events;beneficiaries;expense), written beside it.
// Lines are recognised by their tags, so one element per line and a message on a single
// line both work.
#include "framework/Subject.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>

namespace vela {

class TImportaMovimentoConverte : public TSubject {
public:
    // `itemNames`: the item codes of the catalogue, in lower case.
    explicit TImportaMovimentoConverte(QSet<QString> itemNames);
    // The movement file written for a submission file: every "xsip" of its name becomes
    // "csv"; a name without it gets ".csv" added. The folder is kept.
    static QString OutputFileName(const QString &xmlFileName);

    // Converts FNomeArquivo; on success FNomeArquivo becomes the file written. False when
    // there was an error (SlErro says which) or the user cancelled (FCancelar).
    bool ConverterXML();
    // Asks a running conversion to stop; safe from any thread.
    void Cancel() { FCancel = true; }

    QString FNomeArquivo;
    bool FCancelar = false;
    bool FTemCabecalho = false;
    int FTotalErros = 0;
    QStringList SlErro;

    // The stage in FSubjectInfo.GlobalPosition: cutting a message written on one line into
    // lines, then converting the lines.
    static constexpr qint32 kEtapaCorte = 1;
    static constexpr qint32 kEtapaLinhas = 2;

    static QString LoadErrorCaption() { return QStringLiteral("Atenção"); }
    static QString CanceledCaption() { return QStringLiteral("Cancelado"); }
    static QString CanceledMessage() { return QStringLiteral("O Processo de importação foi Cancelado !"); }

private:
    struct State;
    bool LoadLines(QStringList &lines);
    bool Recut(QStringList &lines);
    void ConvertLine(const QStringList &lines, int index, State &state, QStringList &output) const;
    bool CheckCancel();
    void Fail(const QString &message);

    QSet<QString> FItems;
    std::atomic<bool> FCancel = false;
};

}  // namespace vela
