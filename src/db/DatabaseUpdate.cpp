/*
 * Brings a data file up to date by running, in order, the steps whose version is above the file's
 * own. Execute takes the version from DBINFO, or from the older versao table when DBINFO gives
 * none, refuses versions below the minimum, checks the ownership key, and then runs the steps on
 * the separate connection of TZNDBUpdate. Each step writes its version into DBINFO after its
 * statements, so a later run starts after the last step recorded. Definitions are committed one by
 * one, so a step as a whole cannot be rolled back.
 */
#include "db/DatabaseUpdate.h"

#include "db/DBConnection.h"
#include "db/DBUpdate.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"

namespace vela {

// Equals the last entry of Steps(), the version a fully upgraded file ends on; the two must change
// together.
const QString TDatabaseUpdate::CurrentVersion = QStringLiteral("1.2.5.0");
const QString TDatabaseUpdate::TemplateVersion = QStringLiteral("1.1.6.0");

namespace {

// RunStatement swallows a DatabaseError from these and goes on, so a column or index that already
// exists does not stop the step.
TUpgradeStatement Ignored(const char *sql) { return {QString::fromUtf8(sql), true}; }

bool IsDefinition(const QString &sql)
{
    // Only a space ends the keyword, so one must follow it, not a tab or line break. Upper-casing
    // makes "Alter table" count as a definition; "update opcao" does not.
    const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return head == QLatin1String("ALTER") || head == QLatin1String("CREATE") || head == QLatin1String("DROP");
}

// Runs one statement inside the step's transaction. Firebird applies metadata changes
// at commit, so a definition is committed on its own before the step goes on.
void RunStatement(TZNConnection &connection, const TUpgradeStatement &statement)
{
    const bool definition = IsDefinition(statement.sql);
    if (definition) {
        // Data changes made earlier in the step become permanent here, before the definition is
        // tried, so a failed definition cannot undo them.
        connection.Commit();
        connection.StartTransaction();
    }
    try {
        ZNData::Execute(statement.sql, {}, &connection);
        if (definition) {
            connection.Commit();
            connection.StartTransaction();
        }
    } catch (const DatabaseError &) {
        if (definition) {
            // The rollback ends the transaction, and a new one must be opened, because the next
            // statement and the caller's TZNTransaction count on it.
            connection.Rollback();
            connection.StartTransaction();
        }
        if (!statement.ignoreErrors)
            throw;
    }
}

QString LegacyVersion(TZNConnection &connection)
{
    try {
        auto query = ZNData::CreateQuery(QStringLiteral("select * from versao"), &connection, true);
        if (query->Next())
            return query->Value(0).toString().trimmed();
    } catch (const DatabaseError &) {
    }
    return QStringLiteral("0.0.0");
}

}  // namespace

const std::vector<TUpgradeStep> &TDatabaseUpdate::Steps()
{
    // Keep the entries in ascending order and add new ones at the end: Execute runs them as
    // listed, and each one run overwrites the version in DBINFO.
    static const std::vector<TUpgradeStep> steps = {
        {QStringLiteral("1.0.9.0"),
         {Ignored("ALTER TABLE OPCAO ADD     SMTPUSUARIO VARCHAR(50),   ADD SMTPTIPOCONEXAO VARCHAR(3), "
                  "ADD SMTPSENHA VARCHAR(50), ADD HABILITARSMTP VARCHAR(3)")}},
        {QStringLiteral("1.1.0.0"),
         {Ignored("ALTER TABLE OPCAO ADD SMTPNOME VARCHAR(60), ADD SMTPEMAIL VARCHAR(255)")}},
        {QStringLiteral("1.1.1.0"),
         {Ignored("create INDEX IDX_TMP_ASSISTENCIAL_UF ON TMP_ASSISTENCIAL_UF(ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, "
                  "ID_TRIMESTRE_OCORRENCIA, ID_ITEM)")}},
        {QStringLiteral("1.1.2.0"), {Ignored("ALTER TABLE OPCAO ADD        SUBTRAIRTOTAL VARCHAR(1)")}},
        {QStringLiteral("1.1.3.0"),
         {Ignored("CREATE INDEX IDX_ASSISTENCIAL_UF ON ASSISTENCIAL_UF (ID_OPERADORA, ID_TIPO_CONTRATACAO, "
                  "ID_SEGMENTACAO, ID_TRIMESTRE_OCORRENCIA, ID_UF)")}},
        {QStringLiteral("1.1.4.0"),
         {Ignored("CREATE INDEX IDX_ASSISTENCIAL_UF1 ON ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE, "
                  "ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, ID_TRIMESTRE_OCORRENCIA, ID_UF, ID_SEQUENCIA)"),
          Ignored("CREATE INDEX IDX_ASSISTENCIAL_UF2 ON ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE, "
                  "ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, ID_ITEM)"),
          Ignored("CREATE INDEX IDX_ASSISTENCIAL_UF3 ON ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE)"),
          Ignored("CREATE INDEX IDX_ASSISTENCIAL_UF4 ON ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE, "
                  "ID_TIPO_CONTRATACAO, ID_SEGMENTACAO)"),
          Ignored("CREATE INDEX IDX_ASSISTENCIAL_UF5 ON ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE, ID_ITEM)"),
          Ignored("CREATE INDEX IDX_ASSISTENCIAL ON ASSISTENCIAL (ID_OPERADORA, ID_TRIMESTRE, ID_TIPO_CONTRATACAO, "
                  "ID_SEGMENTACAO, ID_ITEM)"),
          Ignored("CREATE INDEX IDX_ASSISTENCIAL1 ON ASSISTENCIAL (ID_OPERADORA, ID_TRIMESTRE, ID_TIPO_CONTRATACAO, "
                  "ID_SEGMENTACAO)")}},
        {QStringLiteral("1.1.8.0"),
         {Ignored("Alter table opcao ADD OpcaoID integer NOT NULL   "),
          Ignored("update opcao set opcaoid = 1                     "),
          Ignored("ALTER TABLE OPCAO ADD PRIMARY KEY (OPCAOID)      "),
          Ignored("Delete From TMP_Assistencial_UF                                                "),
          Ignored("Alter Table TMP_Assistencial_UF add TMP_Assistencial_UFID integer NOT NULL     "),
          Ignored("ALTER TABLE TMP_Assistencial_UF ADD PRIMARY KEY (TMP_Assistencial_UFID)        ")}},
        {QStringLiteral("1.1.9.0"), {Ignored("ALTER TABLE OPCAO ADD GerarExpostos varchar(1)     ")}},
        {QStringLiteral("1.2.0.0"),
         {Ignored("Delete From TMP_Assistencial_UF                                                "),
          Ignored("Alter Table TMP_Assistencial_UF add TMP_Assistencial_UFID integer NOT NULL     "),
          Ignored("ALTER TABLE TMP_Assistencial_UF ADD PRIMARY KEY (TMP_Assistencial_UFID)        ")}},
        {QStringLiteral("1.2.1.0"),
         {Ignored("ALTER TABLE OPCAO ADD VALIDAXMLGERACAO VARCHAR(1)"),
          Ignored("UPDATE OPCAO SET VALIDAXMLGERACAO = 'N'")}},
        // The application key of this kind, in lower case.
        {QStringLiteral("1.2.2.0"), {{QStringLiteral("UPDATE DBInfo SET APPKEY = 'vela'"), false}}},
        {QStringLiteral("1.2.4.0"), {Ignored("UPDATE OPCAO SET OpcaoID = 1")}},
        // The change marker of each registration's movement and the record of its last
        // validation run; the threshold of the overview's comparison with the previous quarter.
        {QStringLiteral("1.2.5.0"),
         {{QStringLiteral("CREATE TABLE SITUACAO_MOVIMENTO (ID_OPERADORA VARCHAR(6) NOT NULL, ID_TRIMESTRE "
                          "VARCHAR(6) NOT NULL, ALTERACAO BIGINT DEFAULT 0 NOT NULL, ALTERADO_EM TIMESTAMP, "
                          "VALIDADO_ALTERACAO BIGINT, VALIDADO_EM TIMESTAMP, VALIDACAO_ERROS INTEGER, "
                          "VALIDACAO_AVISOS INTEGER, CONSTRAINT PK_SITUACAO_MOVIMENTO PRIMARY KEY (ID_OPERADORA, "
                          "ID_TRIMESTRE))"),
           false},
          Ignored("ALTER TABLE SITUACAO_MOVIMENTO ADD CONSTRAINT FK_SITUACAO_MOVIMENTO_1 FOREIGN KEY (ID_OPERADORA, "
                  "ID_TRIMESTRE) REFERENCES OPERADORA (ID_OPERADORA, ID_TRIMESTRE) ON UPDATE CASCADE ON DELETE "
                  "CASCADE"),
          Ignored("ALTER TABLE OPCAO ADD LIMITE_VARIACAO_RESUMO INTEGER DEFAULT 50"),
          Ignored("UPDATE OPCAO SET LIMITE_VARIACAO_RESUMO = 50 WHERE LIMITE_VARIACAO_RESUMO IS NULL")}},
    };
    return steps;
}

QString TDatabaseUpdate::NormaliseVersion(const QString &version)
{
    if (version.count(QLatin1Char('.')) < 3)
        return version + QStringLiteral(".0");
    return version;
}

void TDatabaseUpdate::Execute(TZNConnection &connection)
{
    TZNDBUpdate update(connection);

    // Read the version first, so that a file we refuse is left as it was.
    QString version = update.GetDBVersion();
    const bool fromLegacy = version.isEmpty();
    if (fromLegacy)
        version = LegacyVersion(connection);
    version = NormaliseVersion(version);
    // Versions compare as text, so the order holds while each part keeps to one digit.
    if (version < TemplateVersion) {
        throw Error(QStringLiteral("Este banco de dados está na versão ") + version +
                    QStringLiteral(" e não pode ser atualizado por este programa: a versão mínima aceita é ") +
                    TemplateVersion + QStringLiteral("."));
    }

    // Legacy version table: every upgraded file has one.
    try {
        ZNData::CreateQuery(QStringLiteral("select * from versao"), &connection, true);
    } catch (const DatabaseError &) {
        ZNData::Execute(QStringLiteral("CREATE TABLE Versao(Versao varchar(10))"), {}, &connection);
    }
    // With the version now in DBINFO, the next run does not need versao to find it.
    if (fromLegacy)
        update.UpdateDBVersion(version);

    // Ownership guard.
    QString key = TZNApplication::GetInstance().ProductKey();
    // With no product key the tables decide: when both exist, the key is written to DBINFO and
    // read back; otherwise it stays empty for the comparison below.
    if (key.isEmpty() && ZNData::ExistTable(connection, QStringLiteral("ASSISTENCIAL")) &&
        ZNData::ExistTable(connection, QStringLiteral("ASSISTENCIAL_UF"))) {
        update.UpdateAPPKey(QStringLiteral("VELA"));
        key = update.GetAppKey();
    }
    if (!ZNString::Equals(key, QStringLiteral("VELA")))
        throw Error(QStringLiteral("Este banco de dados não pertence ao VelaDesk."));

    // RunStatement commits and rolls back as it goes, so the steps run here and not on the
    // caller's connection, where that would end a transaction of the caller's.
    TZNConnection &own = update.Connection();
    for (const TUpgradeStep &step : Steps()) {
        if (!(step.version > version))
            continue;
        TZNTransaction transaction(own);
        // If a required statement raises, the step's version is not written and the transaction's
        // destructor rolls back what is pending; definitions already committed stay.
        for (const TUpgradeStatement &statement : step.statements)
            RunStatement(own, statement);
        // Written last and committed with the step's remaining changes, so DBINFO does not name a
        // step before its statements have been run.
        update.UpdateDBVersion(step.version);
        transaction.Commit();
    }
}

}  // namespace vela
