// The entry screens' benchmark, offscreen, on the loaded quarter of a profile (the movement
// imported and recalculated, untimed): opening the entry list of one contract type,
// opening the entry editor on the item with the most rows, and one save from the editor
// with its roll-up and the refreshed item totals. Prints medians and maxima.
//
// usage: vela_bench_telas [--perfil referencia|pequeno] [--repeticoes N]
#include "Argumentos.h"
#include "Medidas.h"
#include "BenchFile.h"
#include "MovementProfile.h"

#include "db/Sessao.h"
#include "db/ZNData.h"
#include "entry/ui/LancamentoEditModel.h"
#include "entry/ui/LancamentoEditView.h"
#include "entry/ui/LancamentoListModel.h"
#include "entry/ui/LancamentoListView.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vela;
using bench::Elapsed;
using bench::Figures;

namespace {

// The item of the contract type and segmentation with the most movement rows.
QString LargestItem(int tipo, int segmentacao, qint64 *rows)
{
    // The count is taken per item inside the open operator and quarter and sorted from high to
    // low, so the first row is the largest item. Items that tie are not ordered further, and any
    // one of them may come back.
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select first 1 id_item, count(*) from assistencial_uf where id_operadora = :pid_operadora and "
        "id_trimestre = :pid_trimestre and id_tipo_contratacao = :ptipo and id_segmentacao = :pseg group by "
        "id_item order by 2 desc"));
    const TChaveRegistro &chave = TSessao::Instance().Chave();
    query->Bind(QStringLiteral("pid_operadora"), chave.operadora);
    query->Bind(QStringLiteral("pid_trimestre"), chave.trimestre);
    query->Bind(QStringLiteral("ptipo"), tipo);
    query->Bind(QStringLiteral("pseg"), segmentacao);
    query->Open();
    // Grouping an empty selection gives no row at all, not a row with a zero count, so a missing
    // row means the quarter has no movement for this type and segmentation.
    if (!query->Next())
        throw Error(QStringLiteral("Trimestre sem movimento"));
    *rows = query->Value(1).toLongLong();
    return query->Value(0).toString().trimmed();
}

}  // namespace

int main(int argc, char *argv[])
{
    // Qt chooses its platform plugin while the application object is built, so this must come
    // before QApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegionalFormats::Apply();
    InitialiseProductIdentity();
    const bench::Argumentos argumentos = bench::LerArgumentos(app.arguments(), 20);
    const QString perfil = argumentos.perfil;
    const int repetitions = argumentos.repeticoes;
    try {
        QTemporaryDir temp;
        qputenv("VELA_HOME", QFile::encodeName(temp.path()));
        const bench::Profile profile = bench::ProfileByName(perfil);
        std::fprintf(stderr, "carregando o trimestre (%s)...\n", qPrintable(perfil));
        bench::CreateLoadedDataFile(temp.filePath(QStringLiteral("telas.sipd")), profile);
        // Message boxes would wait for a person; none is expected here.
        TZNDialogSeam::Install();
        // value(0) gives 0 when the list is empty, instead of failing.
        const int tipo = profile.tipos.value(0);
        const int segmentacao = profile.segmentacoes.value(0);

        Figures list;
        for (int i = 0; i < repetitions; ++i) {
            // The view is built, filled, shown and destroyed inside the timed call, so each figure
            // is a full opening with nothing kept from the previous one.
            list.ms.push_back(Elapsed([&] {
                TLancamentoListView view;
                view.resize(1100, 700);
                view.SetTipoContratacao(tipo);
                view.show();
                // show() leaves part of its work as pending events. Handling them here keeps that
                // work inside the measured time.
                QCoreApplication::processEvents();
                if (view.Model().rowCount() == 0)
                    throw Error(QStringLiteral("Lista vazia"));
            }));
        }

        qint64 rows = 0;
        // Looked up once and outside the timing; rows is then the number of lines that every
        // opening of the editor must show.
        const QString largest = LargestItem(tipo, segmentacao, &rows);
        Figures editor;
        for (int i = 0; i < repetitions; ++i) {
            editor.ms.push_back(Elapsed([&] {
                TLancamentoEditView view;
                view.Abrir(tipo, segmentacao, largest);
                view.show();
                QCoreApplication::processEvents();
                if (view.Model().rowCount() != rows)
                    throw Error(QStringLiteral("Editor sem as linhas do item"));
            }));
        }

        // Saves of one row of a leaf deep in the tree, typed into the open editor.
        TLancamentoEditView view;
        // This editor is opened once, untimed, and stays open for all the saves, so the save
        // figures hold no opening cost.
        view.Abrir(tipo, segmentacao, QStringLiteral("angiologia"));
        view.show();
        QCoreApplication::processEvents();
        TLancamentoEditModel &model = view.Model();
        Figures saves;
        // At least 100 saves are made: 20 repetitions give 100, 250 repetitions give 250.
        for (int i = 0; i < std::max(100, repetitions); ++i) {
            // The row is looked up again before each save and outside the timing, so no row number
            // is carried over from before the previous save. A negative result becomes row 0.
            const int row = std::max(0, model.LinhaDaChave(profile.trimestre, profile.ufs.value(0)));
            // Even turns add one and odd turns take one away, so each save changes the value and
            // the total does not drift: 10 becomes 11, then 10, then 11. A missing value counts as
            // 0 and goes to 1 and back.
            const qint64 eventos = model.Linha(row).eventos.value_or(0) + (i % 2 ? -1 : 1);
            // The timed part is the typed change and its save. A save counts only if Salvar
            // accepts it and the model has also left its editing state.
            saves.ms.push_back(Elapsed([&] {
                model.setData(model.index(row, TLancamentoEditModel::Eventos), QString::number(eventos));
                if (!view.Salvar() || model.Editando())
                    throw Error(QStringLiteral("Gravação recusada"));
            }));
        }
        view.hide();
        // The seam records message boxes instead of waiting on them, so one raised during the runs
        // is noticed only here. It ends the benchmark before figures are printed.
        if (!TZNDialogSeam::Messages().isEmpty())
            throw Error(TZNDialogSeam::Messages().first().text);

        std::printf("perfil %s: item com mais linhas %s (%lld linhas), gravação em angiologia %s %s\n\n",
                    qPrintable(perfil), qPrintable(largest), static_cast<long long>(rows),
                    qPrintable(profile.ufs.value(0)), qPrintable(profile.trimestre));
        std::printf("| tela | mediana (ms) | máximo (ms) | vezes |\n|---|---|---|---|\n");
        bench::ImprimirLinha("abrir a lista de lançamentos", list);
        bench::ImprimirLinha("abrir o editor no item com mais linhas", editor);
        bench::ImprimirLinha("uma gravação pelo editor (com os totais)", saves);
        bench::CloseDataFile();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}
