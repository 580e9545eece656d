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

// A block without figures of the item's own takes the item's count from its other UFs; only an item
// with none in that quarter borrows the consultations count.
TEST_F(IdaEVoltaTest, FilesCarryTheStoredBeneficiaryCounts)
{
    const struct {
        const char *nome;
        QByteArray linhas;
        const char *item;
        const char *esperado;  // UF, events and beneficiaries of the item in each quadro
    } casos[] = {
        // consultasMedicasAmb only carries cardiologia (SP): with no count of its own it is the
        // consultations' count in both quadros.
        {"ambulatorial sem contagem",
         "1;1;consultaMedProntSoc;SP;201401;10;4;1.234,56\r\n"
         "1;1;consultaMedProntSoc;RJ;201401;3;4;0,50\r\n"
         "1;1;cardiologia;SP;15/02/2014;2;0;0\r\n",
         "consultasMedicasAmb", "RJ 0 4, SP 2 4"},
        // Its own count in SP: RJ, where only angiologia is, takes that count, not the consultations'.
        {"ambulatorial com contagem",
         "1;1;consultasMedicasAmb;SP;201401;10;5;100,00\r\n"
         "1;1;angiologia;RJ;201401;2;0;0\r\n"
         "1;1;consultaMedProntSoc;RJ;201401;3;9;0,50\r\n",
         "consultasMedicasAmb", "RJ 2 5, SP 10 5"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QString::fromUtf8(caso.nome).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QStringList origem = Registro(nome, "Por UF");
        ASSERT_EQ(Importar(origem, Escrever(nome + QStringLiteral(".txt"), caso.linhas)).status, 0);
        const QString texto = QString::fromLatin1(Gerar(origem, nome));
        const QRegularExpression item(
            QStringLiteral("<uf>(..)</uf>(?:(?!</quadro>).)*?<") + QString::fromLatin1(caso.item) +
                QStringLiteral("><eventos>(\\d+)</eventos><beneficiarios>(\\d+)</beneficiarios>"),
            QRegularExpression::DotMatchesEverythingOption);
        QStringList vistos;
        for (auto it = item.globalMatch(texto); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            vistos << m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3);
        }
        EXPECT_EQ(vistos.join(QStringLiteral(", ")).toStdString(), caso.esperado);
    }
}

}  // namespace
