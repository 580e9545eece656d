"""Pictures for the user guide of the screens no other flow shows: the entry editor of an item
with one saved row, opened from the entry list as a person does, and the comparison with the
generated file."""
from harness import run_flow
import nativo


def flow(desk):
    data = nativo.data_file(desk)
    desk.vela("--banco", data, "lancamento", "gravar", "--contratacao", "1", "--segmentacao", "1", "--item",
              "angiologia", "--uf", "NC", "--ocorrencia", "2014/03", "--eventos", "12")
    desk.start(data_file=data)
    main = desk.main_window()
    navigation = desk.find("tree", "Navegação", within=main)
    desk.click(desk.find("table cell", "Individual ou Familiar", within=navigation))
    desk.click(desk.find("table cell", lambda name: (name or "").strip() == "1.2 Angiologia", within=main))
    desk.press("push button", "Apontamento de Ocorrências", within=main)
    editor = desk.window("Apontamento de Ocorrências", role="dialog")
    desk.find("push button", "Salvar", within=editor)
    desk.shot("editor-lancamentos")
    desk.press("push button", "Fechar", within=editor)
    desk.absent("dialog", "Apontamento de Ocorrências")

    desk.press("menu item", "Ferramentas", within=main)
    desk.press("menu item", "Comparar com o Arquivo Gerado...")
    comparison = desk.window("Comparar com o Arquivo Gerado")
    desk.shot("comparar")
    desk.press("push button", "Fechar", within=comparison)
    desk.absent("dialog", "Comparar com o Arquivo Gerado")
    desk.close_program()


run_flow(flow)
