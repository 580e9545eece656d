// A short, bounded fuzz run inside the test suite: seeds of well-formed input, mutated by a
// fixed-seed generator (flips, insertions, deletions, splices, truncations), fed to the
// readers of outside files. The property under test is that every input ends without a
// crash or a hang (a crash fails the run; a hang trips the test timeout).
#include "FuzzTargets.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <random>

namespace {

// Works on its own copy of the seed, while the generator comes by reference so that its state
// moves on and the next call gives another mutation. One call applies 1 to 8 steps, each on the
// result of the one before.
QByteArray Mutate(QByteArray input, std::mt19937 &random)
{
    static const char interesting[] = ";\"\r\n\t ,.-/0123456789<>&\xEF\xBB\xBF\xC3\xA9\xE9\xFF";
    const int steps = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < steps; ++i) {
        // Drawn again at each step because the size changes. An empty input gives 0, which avoids
        // a remainder by zero.
        const qsizetype at = input.isEmpty() ? 0 : static_cast<qsizetype>(random() % input.size());
        switch (random() % 6) {
        case 0:
            if (!input.isEmpty())
                input[at] = static_cast<char>(input.at(at) ^ (1 << (random() % 8)));
            break;
        case 1:
            // The size of the array counts the terminating NUL, and the minus one keeps it out of
            // the draw.
            input.insert(at, interesting[random() % (sizeof interesting - 1)]);
            break;
        case 2:
            // Removes 1 to 16 bytes; near the end QByteArray removes just what is left.
            input.remove(at, static_cast<qsizetype>(1 + random() % 16));
            break;
        case 3:
            // Copies up to 64 bytes of the input to another place. The plus one allows an empty
            // input and a start at the very end, which copies nothing.
            input.insert(at, input.mid(static_cast<qsizetype>(random() % (input.size() + 1)), 64));
            break;
        case 4:
            input.truncate(at);
            break;
        default:
            // A run of 0 to 2999 equal bytes, drawn from the first ten characters of the table:
            // separators, quote, line breaks and blanks, but no digits.
            input.insert(at, QByteArray(static_cast<qsizetype>(random() % 3000), interesting[random() % 10]));
            break;
        }
    }
    return input;
}

// The list of seeds must not be empty, since the loop takes a remainder by its size.
void Feed(void (*target)(const uint8_t *, size_t), const std::vector<QByteArray> &seeds, int iterations)
{
    // The fixed start value repeats the same inputs on the next run, so a failure can be
    // reproduced.
    std::mt19937 random(20141231);
    // The seeds go in unchanged first, so that well-formed input is covered as well.
    for (const QByteArray &seed : seeds)
        target(reinterpret_cast<const uint8_t *>(seed.constData()), static_cast<size_t>(seed.size()));
    for (int i = 0; i < iterations; ++i) {
        // Seeds take turns, and each mutation starts from the untouched seed: with four seeds, i =
        // 0, 4 and 8 all use the first.
        const QByteArray input = Mutate(seeds[static_cast<size_t>(i) % seeds.size()], random);
        target(reinterpret_cast<const uint8_t *>(input.constData()), static_cast<size_t>(input.size()));
    }
}

}  // namespace

TEST(FuzzReaders, DelimitedReaderSurvivesMutatedInput)
{
    // The seeds differ in line ends, quoting and a leading byte order mark, with an unclosed quote
    // in the third and no bytes at all in the last. The 400 iterations give each seed 100
    // mutations.
    const std::vector<QByteArray> seeds = {
        QByteArrayLiteral("1;1;exames;SP;201404;10;5;1.234,56\r\n2;3;partoNormal;RJ;31/12/2014;3;;\r\n"),
        QByteArrayLiteral("\xEF\xBB\xBF\"1\";\"1\";\"exames\";\"NC\";\"201401\";\"1\";\"2\";\"3,00\"\n\n;;;;;;;;\n"),
        QByteArrayLiteral("1;1;consultasMedicasAmb;MG;201402;(10);R$ 10,00;-5\r1;1;a;b\n\"aberto;1;2\n"),
        QByteArray(),
    };
    Feed(&vela::fuzz::DelimitedReader, seeds, 400);
    // There is no result to compare: getting here is the proof.
    SUCCEED();
}

TEST(FuzzReaders, SubmissionConverterSurvivesMutatedInput)
{
    // A whole message with its epilogue, a short one with an element per line, and text that is no
    // XML; 300 iterations give 100 mutations to each.
    const std::vector<QByteArray> seeds = {
        QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><mensagemSIP><cabecalho><identificacaoTransacao>"
            "<tipoTransacao>ENVIO_SIP</tipoTransacao></identificacaoTransacao></cabecalho><mensagem>"
            "<formaContratacao><individualFamiliar><ambulatorial><quadro><trimestreOcorrencia>2014-04"
            "</trimestreOcorrencia><uf>SP</uf><exames><eventos>3</eventos><beneficiarios>2"
            "</beneficiarios><despesas>10,50</despesas></exames></quadro></ambulatorial>"
            "</individualFamiliar></formaContratacao></mensagem></mensagemSIP>\r\n"
            "<epilogo><hash>0</hash></epilogo>\r\n"),
        QByteArrayLiteral("<mensagemSIP>\n<quadro>\n<uf>NC</uf>\n<hospitalar>\n<eventos>1</eventos>\n</hospitalar>\n"
                          "</quadro>\n</mensagemSIP>\n"),
        QByteArrayLiteral("nao e xml"),
    };
    Feed(&vela::fuzz::SubmissionConverter, seeds, 300);
    SUCCEED();
}
