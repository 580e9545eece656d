"""Validation from the tool bar to a finding and on to the entry editor: the findings the
command line counts, filtered by kind, and a double click on one finding opens the editor of
its item on the row of its quarter of occurrence and UF."""
import json

from harness import run_flow

# A finding of the benchmarks' small movement: beneficiaries of C.14 above those of group C.
FINDING = ["Erro", "Coletivo empresarial", "Ambulatorial", "2014/03", "NC",
           "C.14. Pesquisa de sangue oculto nas fezes", "pesqSangueOculto"]


def flow(desk):
    desk.prepare_quarter()
    desk.vela("--banco", desk.data_file, "importar", desk.movement_file())
    expected = json.loads(desk.vela("--banco", desk.data_file, "--json", "validar", check=False).stdout)
    expected["achados"] = len(expected["achados"])
    desk.check(expected["erros"] > 0 and expected["avisos"] > 0, "the small movement has errors and warnings")

    desk.start()
    main = desk.main_window()
    desk.press("push button", "Validar", within=main)
    view = desk.window("Validar o Movimento")
    desk.press("push button", "Validar", within=view)
    findings = desk.find("table", "Erros e Avisos", within=view)
    desk.wait(lambda: len(desk.rows(findings)) == expected["achados"], 90,
              "the %d findings of the command line" % expected["achados"])
    desk.check_equal(desk.rows(findings)[0][0], "Erro", "errors come first")
    desk.shot("findings")
    for kind, count in (("Somente Erros", expected["erros"]), ("Somente Avisos", expected["avisos"])):
        desk.press("radio button", kind, within=view)
        desk.wait(lambda: len(desk.rows(findings)) == count, what="%d findings under %s" % (count, kind))
    desk.press("radio button", "Mostrar Tudo", within=view)
    desk.wait(lambda: len(desk.rows(findings)) == expected["achados"], what="every finding again")

    target = desk.cell(findings, lambda cells: cells == FINDING, column=5)
    desk.click(target)
    desk.find("label", "Formulário Apontamento", within=view)  # the finding names an entry
    desk.shot("finding-selected")
    desk.click(target, double=True)

    editor = desk.window("Apontamento de Ocorrências")
    desk.find("label", lambda text: text and "Item XML: pesqSangueOculto\nColetivo empresarial - Ambulatorial" in text,
              within=editor)
    grid = desk.find("table", "Ocorrências", within=editor)
    desk.wait(lambda: (desk.focused_row(grid) or [])[:2] == ["2014/03", "NC"],
              what="the editor on the row 2014/03 NC")
    desk.shot("editor-on-the-finding")
    desk.press("push button", "Fechar", within=editor)
    desk.absent("dialog", "Apontamento de Ocorrências")
    view = desk.window("Validar o Movimento")
    desk.press("push button", "Cancelar", within=view)
    desk.absent("dialog", "Validar o Movimento")
    desk.check(desk.alive(), "veladesk runs after the validation")


run_flow(flow)
