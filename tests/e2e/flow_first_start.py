"""First start on an empty folder: the notice, the selection, a registration typed with the
keyboard only, the overview of the new quarter; then the program ends from its menu and the
registration is in the data file it created."""
import json

from harness import run_flow

NOTICE = ("Não existe nenhuma Operadora/Trimestre cadastrados para este banco de dados.\n\n"
          "O formulário para selecionar a Operadora/Trimestre será aberto automaticamente.")


def flow(desk):
    desk.start()
    notice = desk.window(role="alert")
    desk.check_equal(desk.text(desk.find("label", within=notice)), NOTICE, "the first-start notice")
    desk.shot("notice")
    desk.key("Return")

    selection = desk.window("Selecionar Operadora e Trimestre")
    desk.check(not desk.find_all("table cell", within=selection), "the selection of an empty file lists nothing")
    desk.shot("selection-empty")
    desk.key("alt+n")

    editor = desk.window("Nova Operadora e Trimestre")
    desk.wait_focus("text", "Registro na ANS:")
    desk.type("999997")
    desk.key("Tab", "Tab")  # past the look-up button
    desk.wait_focus("text", "CNPJ:")
    desk.type("11222333000181")
    desk.key("Tab")
    desk.type("OPERADORA PRIMEIRO USO LTDA")
    desk.key("Tab", "ctrl+a")
    desk.type("1500")
    desk.key("Tab", "Tab", "Tab")  # the plan and the entry mode keep their defaults
    desk.wait_focus("combo box")
    desk.type("2014/04")
    desk.key("Tab", "Tab")  # past "not selling plans"
    desk.wait_focus("check box", "Individual e Familiar")
    desk.key("space", "Tab")
    desk.wait_focus("check box", "Individual e Familiar - Ambulatorial")
    desk.key("space")
    desk.wait(lambda: desk.checked(desk.find("check box", "Individual e Familiar - Ambulatorial", within=editor)),
              what="the ambulatory segmentation to be checked")
    for role, name, shown in (("text", "Registro na ANS:", "99999-7"), ("text", "CNPJ:", "11.222.333/0001-81"),
                              ("spin button", "Quantidade Beneficiários:", "1.500")):
        desk.check_equal(desk.text(desk.find(role, name, within=editor)), shown, name)
    desk.shot("registration-typed")
    desk.key("alt+o")

    desk.absent("dialog", "Nova Operadora e Trimestre")
    selection = desk.window("Selecionar Operadora e Trimestre")
    desk.find("table cell", "OPERADORA PRIMEIRO USO LTDA", within=selection)
    desk.shot("selection-with-registration")
    desk.key("alt+s")

    desk.absent("dialog", "Selecionar Operadora e Trimestre")
    main = desk.main_window()
    desk.find("label", "OPERADORA PRIMEIRO USO LTDA\nTrimestre 2014/04 · Registro ANS 99999-7", within=main)
    desk.find("label", lambda text: text and "1.500 beneficiários" in text, within=main)
    desk.find("label", "nenhuma linha de movimento", within=main)
    desk.find("push button", "Próximo passo: Importar o movimento", within=main)
    desk.shot("overview")

    desk.key("alt+a")
    desk.find("menu item", "Sair")
    desk.key("r")
    desk.check_equal(desk.wait_exit(), 0, "exit status of veladesk")

    listed = json.loads(desk.vela("--json", "--banco", desk.home + "/vela.sipd", "operadora", "listar",
                                  "--ultimos", "todos").stdout)["registros"]
    desk.check_equal([(row["operadora"], row["trimestre"], row["nome"], row["cnpj"]) for row in listed],
                     [("999997", "201404", "OPERADORA PRIMEIRO USO LTDA", "11222333000181")],
                     "the registrations in the data file")

run_flow(flow)
