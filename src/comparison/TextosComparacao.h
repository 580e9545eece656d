#pragma once
// How a comparison is written for people, alike in the command line, the window and the
// printed report: Brazilian figures, differences with their sign, the titles.
#include "comparison/Comparacao.h"

namespace vela::TextosComparacao {

QString Inteiro(qint64 valor);
QString Valor(Cents valor);
// "+2", "-1.250", "0".
QString DiferencaInteiro(qint64 valor);
QString DiferencaValor(Cents valor);
// "Individual ou Familiar / Ambulatorial".
QString Quadro(int tipo, int segmentacao);
// "o arquivo do sequencial 3 (/caminho/x.xsip), gerado em 15/07/2014 09:05:30"
QString Arquivo(const TArquivoComparado &arquivo);
// The first line: what is compared with what.
QString Titulo(const TComparacao &comparacao);
// "Nenhuma diferença ..." or "3 itens diferem ...".
QString Resumo(const TComparacao &comparacao);
// The overview's line about the last file.
QString AlteradoDesdeUltimoArquivo(qint64 itens);

}  // namespace vela::TextosComparacao
