// Every file the generator writes must import back: small quarters imported through `vela`,
// written as SIP files, imported as XML into a fresh registration (with and without the
// subtraction of sub-item totals) and written again to the same message.
#include "submission/RegistroCli.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>

using namespace vela::test;

namespace {

struct Quarter {
    const char *nome;
    const char *apontamento;
    QStringList linhas;
};

// The message between the header and the epilogue: what a second generation must repeat.
QByteArray Mensagem(const QByteArray &arquivo)
{
    const qsizetype inicio = arquivo.indexOf("<mensagem>");
    const qsizetype fim = arquivo.indexOf("</mensagem>");
    return inicio < 0 || fim < 0 ? QByteArray() : arquivo.mid(inicio, fim - inicio);
}

// Every beneficiary count of the file by contract type, segmentation, quarter of occurrence and
// item, each with the UFs that carry it; a national figure has one count per key.
std::map<QString, std::map<QString, QStringList>> Beneficiarios(const QByteArray &arquivo)
{
    std::map<QString, std::map<QString, QStringList>> contagens;
    QXmlStreamReader xml(arquivo);
    QStringList caminho;
    QString data;
    QString uf;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            caminho << xml.name().toString();
        } else if (xml.isEndElement()) {
            caminho.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace() && caminho.size() > 3) {
            const QString elemento = caminho.last();
            const QString pai = caminho.at(caminho.size() - 2);
            if (pai == QLatin1String("dataTrimestreOcorrencia"))
                data = elemento == QLatin1String("dia") ? xml.text().toString() : data + xml.text().toString();
            else if (elemento == QLatin1String("uf"))
                uf = xml.text().toString();
            else if (elemento == QLatin1String("beneficiarios")) {
                const qsizetype formas = caminho.indexOf(QStringLiteral("formaContratacao"));
                const QString chave = caminho.at(formas + 1) + QLatin1Char('/') + caminho.at(formas + 3) +
                                      QLatin1Char('/') + data + QLatin1Char('/') + pai;
                contagens[chave][xml.text().toString()] << uf;
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return contagens;
}

class IdaEVoltaTest : public RegistroCliTest {};

TEST_F(IdaEVoltaTest, GeneratedFilesImportBackAndGenerateTheSameMessage)
{
    const Quarter quarters[] = {
        // The three lines of the report: A.02 in two UFs, a sub-item of A.01 in one of them.
        {"A.02 em duas UFs e A.01 em uma",
         "Por UF",
         {QStringLiteral("1;1;consultaMedProntSoc;SP;201401;10;4;1.234,56"),
          QStringLiteral("1;1;consultaMedProntSoc;RJ;201401;3;4;0,50"),
          QStringLiteral("1;1;cardiologia;SP;15/02/2014;2;0;0")}},
        {"A.01 somente, sub-item em outra UF",
         "Por UF",
         {QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;100,00"),
          QStringLiteral("1;1;angiologia;SP;201401;4;0;0"), QStringLiteral("1;1;angiologia;RJ;201401;2;0;0")}},
        {"A.02 somente",
         "Por UF",
         {QStringLiteral("1;1;consultaMedProntSoc;SP;201401;10;4;1.234,56"),
          QStringLiteral("1;1;consultaMedProntSoc;RJ;201401;3;4;0,50")}},
        {"A.01 e A.02, várias UFs e trimestres",
         "Por UF",
         {QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;100,00"),
          QStringLiteral("1;1;consultaMedProntSoc;RJ;201401;3;4;0,50"),
          QStringLiteral("1;1;consultaMedProntSoc;SP;201401;1;4;9,90"),
          QStringLiteral("1;1;cardiologia;MG;201402;2;0;0"),
          QStringLiteral("2;4;consultasOdontoInic;BA;201401;5;4;150,00"),
          QStringLiteral("2;4;atividadeEduIndividual;MG;201401;3;0;0")}},
        {"NC",
         "Agregada-nacional",
         {QStringLiteral("1;1;consultaMedProntSoc;NC;201401;10;4;1.234,56"),
          QStringLiteral("1;1;cardiologia;NC;15/02/2014;2;0;0"),
          QStringLiteral("2;4;consultasOdontoInic;NC;201401;5;4;150,00")}},
    };
    int n = 0;
    for (const Quarter &quarter : quarters) {
        SCOPED_TRACE(quarter.nome);
        const QString caso = QStringLiteral("caso%1_").arg(++n);
        const QStringList origem = Registro(caso + QStringLiteral("origem"), quarter.apontamento);
        const QString movimento =
            Escrever(caso + QStringLiteral("movimento.txt"), quarter.linhas.join(QStringLiteral("\r\n")).toUtf8());
        const CliRun importado = Importar(origem, movimento);
        ASSERT_EQ(importado.status, 0) << importado.out.toStdString() << importado.err.toStdString();
        const QByteArray primeiro = Gerar(origem, caso + QStringLiteral("primeiro"));
        ASSERT_FALSE(Mensagem(primeiro).isEmpty());

        // One count per item and quarter of occurrence, whatever the UF.
        for (const auto &[chave, contagens] : Beneficiarios(primeiro))
            EXPECT_EQ(contagens.size(), 1u) << chave.toStdString() << ": " << contagens.begin()->first.toStdString()
                                            << " e " << contagens.rbegin()->first.toStdString();

        const QString xsip = Escrever(caso + QStringLiteral("envio.xsip"), primeiro);
        for (const bool subtrair : {true, false}) {
            SCOPED_TRACE(subtrair ? "--subtrair" : "sem --subtrair");
            const QStringList destino =
                Registro(caso + (subtrair ? QStringLiteral("sub") : QStringLiteral("soma")), quarter.apontamento);
            const QStringList opcoes = subtrair ? QStringList{QStringLiteral("--xml"), QStringLiteral("--subtrair")}
                                                : QStringList{QStringLiteral("--xml")};
            const CliRun volta = Importar(destino, xsip, opcoes);
            ASSERT_EQ(volta.status, 0) << volta.out.toStdString() << volta.err.toStdString();
            // With the sub-item totals taken out of the totalising items the movement is the same.
            if (subtrair) {
                EXPECT_EQ(Mensagem(Gerar(destino, caso + QStringLiteral("segundo"))), Mensagem(primeiro));
            }
        }
    }
}

TEST_F(IdaEVoltaTest, ConsultationCountIsNotBorrowedBesideRowsThatHoldTheirOwn)
{
    // consultasMedicasAmb has a row in SP (for cardiologia) and none in RJ: both quadros carry
    // the same count for it, its own.
    const QStringList origem = Registro(QStringLiteral("tres"), "Por UF");
    const QString movimento = Escrever(QStringLiteral("tres.txt"), "1;1;consultaMedProntSoc;SP;201401;10;4;1.234,56\r\n"
                                                                   "1;1;consultaMedProntSoc;RJ;201401;3;4;0,50\r\n"
                                                                   "1;1;cardiologia;SP;15/02/2014;2;0;0\r\n");
    ASSERT_EQ(Importar(origem, movimento).status, 0);
    const QString texto = QString::fromLatin1(Gerar(origem, QStringLiteral("tres")));
    const QRegularExpression amb(QStringLiteral("<uf>(..)</uf>.*?<consultasMedicasAmb><eventos>(\\d+)</eventos>"
                                                "<beneficiarios>(\\d+)</beneficiarios>"));
    QStringList vistos;
    for (auto it = amb.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        vistos << m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3);
    }
    EXPECT_EQ(vistos.join(QStringLiteral(", ")).toStdString(), "RJ 0 0, SP 2 0");
    // The consultations total keeps the count of A.02 in both.
    EXPECT_EQ(texto.count(QStringLiteral("<consultasMedicas><eventos>3</eventos><beneficiarios>4</beneficiarios>")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("<consultasMedicas><eventos>12</eventos><beneficiarios>4</beneficiarios>")),
              1);
}

}  // namespace
