#pragma once
// Reading and writing the options row. Passwords are protected on the way in and opened
// on the way out; an older clear-text password is read as it is and is protected at the
// next save.
#include "db/ChaveRegistro.h"
#include "db/OpcaoModel.h"
#include "framework/PasswordProtector.h"

#include <optional>

namespace vela {

class TZNConnection;

// Outgoing mail as the options row configures it.
struct TSMTPConfig {
    QString Servidor;
    int Porta = 0;
    QString Usuario;
    QString Senha;
    // The stored password could not be opened here (another OS user or computer saved it).
    bool SenhaIlegivel = false;
    bool SSL = false;
    QString Nome;
    QString Email;
    // Usable only with user, server and password filled and a port other than 0.
    bool Utilizavel() const;
};

struct TProxyConfig {
    bool Ativo = false;
    QString Servidor;
    int Porta = 0;
    QString Usuario;
    QString Senha;
};

class TOpcaoBaseDAL {
public:
    explicit TOpcaoBaseDAL(TZNConnection *connection = nullptr, TPasswordProtector protector = {});
    virtual ~TOpcaoBaseDAL() = default;

    // The row with OPCAOID 1, passwords in clear text; nothing when the table is empty. A
    // password this installation's key cannot open is empty and kept in SenhasIlegiveis.
    std::optional<TOpcaoModel> Get() const;
    // Writes the row (inserting it when missing), passwords protected; an empty password
    // kept in SenhasIlegiveis is written back as it was stored. Raises vela::Error when a
    // password does not fit its column.
    void Save(const TOpcaoModel &model) const;
    int Count() const;

protected:
    TZNConnection *FConnection;
    TPasswordProtector FProtector;
};

class TOpcaoDAL : public TOpcaoBaseDAL {
public:
    using TOpcaoBaseDAL::TOpcaoBaseDAL;

    // The row, created with the default values (naming `chave`) when the table is empty.
    TOpcaoModel GetOrCreate(const TChaveRegistro &chave) const;

    // SubtrairTotal of the row when it names the registration: true only for "S".
    bool GetSubtrairTotal(const TChaveRegistro &chave) const;
    // Writes "S"/"N" into that row; creates no row.
    void SetSubtrairTotal(const TChaveRegistro &chave, bool value) const;
    // GerarExpostos of the row with OPCAOID 1, read as a flag.
    bool GetGerarExpostos() const;
    // The overview's threshold in percent; the default when the row or the value is missing.
    int GetLimiteVariacaoResumo() const;

    TSMTPConfig GetConfiguracaoSMTP() const;
    TProxyConfig GetConfiguracaoProxy() const;

    // Maximum lengths of the password columns, in characters.
    static int ColumnChars(const QString &passwordProperty);
};

}  // namespace vela
