#pragma once
// Checks an XML file or text against a W3C XML Schema 1.0 and collects the errors as
// lines of text. Observers follow the elements as they are checked and can cancel.
#include "framework/Subject.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <future>

namespace vela {

class TZNXMLValid : public TSubject {
public:
    TZNXMLValid();

    // Validate a file or a text against the schema at XSDFileName (a path or an address).
    // ValidAll false stops at the first error. True when no error was collected and the
    // check was not cancelled. Failures of the parser or the schema raise an Error whose
    // text begins "Erro ao tentar validar a estrutura do xml: ".
    bool ValidFromFileXML(const QString &XMLFileName, const QString &XSDFileName, bool ValidAll,
                          const QString &URLSchemas = QString());
    bool ValidFromContentXML(const QString &ContentXML, const QString &XSDFileName, bool ValidAll,
                             const QString &URLSchemas = QString());
    // The same check of a file on a worker thread; the validator must outlive the result.
    std::future<bool> StartValidFromFileXML(const QString &XMLFileName, const QString &XSDFileName, bool ValidAll,
                                            const QString &URLSchemas = QString());

    // Each error is its reason, " Linha:" and the line, a line break, "Posição:" and the
    // column; the errors are joined with line breaks.
    QString ObterErro() const;
    const QStringList &Erros() const { return FslErros; }
    int ErrosCount() const { return FErrosCount; }
    int ErrosMax() const { return FErrosMax; }
    void SetErrosMax(int max) { FErrosMax = max; }
    bool ResolveExternals() const { return FResolveExternals; }
    void SetResolveExternals(bool resolve) { FResolveExternals = resolve; }
    QDateTime TimeIni() const { return FTimeIni; }
    QDateTime TimeEnd() const { return FTimeEnd; }
    // Asks a running check to stop at its next element; safe from any thread.
    void Cancel() { FCancel = true; }
    bool Canceled() const { return FCancel || FSubjectInfo.UserCanceled; }

private:
    struct Run;
    bool Validate(const QString &XMLFileName, const QByteArray *content);
    void AddError(const QString &reason, int line, int column);
    bool Stopped() const;
    void ElementChecked();

    bool FValidAll = true;
    QString FXSDFileName;
    QString FURLSchemas;
    int FErrosMax = 0;
    int FErrosCount = 0;
    bool FResolveExternals = true;
    QStringList FslErros;
    QString FLastReason;
    QDateTime FTimeIni;
    QDateTime FTimeEnd;
    std::atomic<bool> FCancel = false;
};

}  // namespace vela
