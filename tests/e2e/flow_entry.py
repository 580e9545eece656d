"""Entry of a per-UF operator: the item list of a contract type, the editor of one item, two rows
typed with the keyboard, a row under UF NC refused with exactly one alert, the totals in the
editor, in the list afterwards and in the data file."""
import json
import re

from harness import run_flow

ITEM = "1. Consultas médicas ambulatoriais"
REFUSAL = "Foram encontradados Erros, por favor corrija !\n\nA UF 'NC' informada, não é válida.\n"


def prepare(desk):
    data = desk.home + "/vela.sipd"
    desk.vela("banco", "criar", data)
    desk.vela("--banco", data, "--trimestre", "2014/04", "operadora", "incluir", "--registro", "999997",
              "--cnpj", "11222333000181", "--nome", "OPERADORA POR UF", "--beneficiarios", "1000",
              "--apontamento", "Por UF", "--contratacao", "1=SNNN")
    return data


def item_totals(desk, editor):
    panel = desk.find("panel", "Totais do Ítem", within=editor)
    return (desk.text(desk.find("text", "Eventos Ocorridos:", within=panel)),
            desk.text(desk.find("text", "Despesa Líquida:", within=panel)))


def next_cell(desk, *keys):
    """Moves on and waits until the keyboard is on a cell, as a person looks before typing."""
    desk.key(*keys)
    desk.wait_focus("table cell")


def alerts(desk):
    return [node for role, _, node in desk.windows() if role == "alert"]


def flow(desk):
    data = prepare(desk)
    desk.start()
    main = desk.main_window()
    desk.click(desk.find("table cell", "Individual ou Familiar", within=main))
    items = desk.find("table", "Itens assistenciais", within=main)
    desk.click(desk.find("table cell", re.compile(re.escape(ITEM) + "$"), within=items))
    desk.shot("list")
    desk.press("push button", "Apontamento de Ocorrências", within=main)

    editor = desk.window("Apontamento de Ocorrências")
    grid = desk.find("table", "Ocorrências", within=editor)
    desk.wait_focus("table cell", "2014/04")  # the new row's quarter of occurrence
    next_cell(desk, "Tab")
    desk.type("SP")
    next_cell(desk, "Tab")
    desk.type("12")
    next_cell(desk, "Tab")
    desk.type("40")
    # Typed straight on, as fast as the keyboard goes: the save the 40 asks for runs between these
    # keys and leaves them in their cell.
    desk.key("Tab")
    desk.type("1500,50")
    desk.key("Tab")
    desk.wait(lambda: item_totals(desk, editor) == ("12", "1.500,50"), what="the item totals 12 / 1.500,50")

    desk.press("push button", "Incluir", within=editor)
    desk.wait_focus("table cell", "2014/04")
    next_cell(desk, "Tab")
    desk.type("RJ")
    next_cell(desk, "Tab")
    desk.type("3")
    next_cell(desk, "Tab", "Tab")  # the beneficiaries are national: the cell takes the 40 already given
    desk.type("250")
    desk.key("Tab")
    desk.wait(lambda: item_totals(desk, editor) == ("15", "1.750,50"), what="the item totals 15 / 1.750,50")
    desk.check_equal(desk.row(grid, "RJ", column=1)[5], "40", "beneficiaries of the RJ row")
    desk.shot("two-rows")

    # A per-UF operator may not enter under NC: one alert with the whole refusal.
    desk.press("push button", "Incluir", within=editor)
    desk.wait_focus("table cell", "2014/04")
    next_cell(desk, "Tab")
    desk.type("NC")
    next_cell(desk, "Tab")
    desk.type("5")
    desk.key("Tab")
    first = desk.window(role="alert")
    desk.check_equal(desk.text(desk.find("label", within=first)), REFUSAL, "the refusal")
    desk.hold(2, lambda: len(alerts(desk)) == 1, "one alert on screen for the refused row")
    desk.shot("refusal")
    desk.key("Return")
    desk.hold(3, lambda: not alerts(desk), "no second alert after the refusal was answered")

    desk.press("push button", "Desfazer", within=editor)
    desk.wait(lambda: sorted(cells[1] for cells in desk.rows(grid)) == ["RJ", "SP"],
              what="the rows SP and RJ only")
    desk.check_equal(item_totals(desk, editor), ("15", "1.750,50"), "item totals after the refusal")
    desk.shot("after-refusal")
    desk.press("push button", "Fechar", within=editor)

    desk.absent("dialog", "Apontamento de Ocorrências")
    items = desk.find("table", "Itens assistenciais", within=main)
    desk.wait(lambda: desk.row(items, re.compile(re.escape(ITEM) + "$"))[1:4:2] == ["15", "1.750,50"],
              what="the item's totals in the list")
    desk.check_equal(desk.row(items, re.compile(r"A\. CONSULTAS MÉDICAS$"))[1:4:2], ["15", "1.750,50"],
                     "group A's totals in the list")
    desk.shot("list-with-totals")

    desk.close_program()
    listed = json.loads(desk.vela("--json", "--banco", data, "lancamento", "listar", "--contratacao", "1",
                                  "--segmentacao", "1", "--item", "consultasMedicasAmb").stdout)
    desk.check_equal(sorted((row["uf"], row["eventos"], row["beneficiarios"], row["despesa"])
                            for row in listed["lancamentos"]),
                     [("RJ", 3, 40, "250.00"), ("SP", 12, 40, "1500.50")], "the rows in the data file")


run_flow(flow)
