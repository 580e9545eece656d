"""Steps that several flows take: the import wizard up to its last page, movement files and a
snapshot of the whole movement of the open quarter."""
import hashlib
import json
import re

WIZARD = "Importar Movimento"
FILE_FIELD = "Informe o local e nome do arquivo"
CONTINUATION = "Não Excluir Movimento, é continuação"


def open_import_wizard(desk, path, continuation=False):
    """Opens the wizard from the tool bar, picks a text file and goes to the last page."""
    main = desk.main_window()
    desk.press("push button", "Importar", within=main)
    wizard = desk.window(WIZARD)
    desk.press("push button", "Próximo >", within=wizard)
    desk.focus_on(desk.find("text", FILE_FIELD, within=wizard))
    desk.type(path)
    if continuation:
        box = desk.press("check box", CONTINUATION, within=wizard)
        desk.wait(lambda: desk.checked(box), what="the continuation box to be checked")
    desk.press("push button", "Próximo >", within=wizard)
    desk.find("label", "Clique em Concluir", within=wizard)
    return wizard


def continuation_file(desk, base, name="continuacao.txt"):
    """The base file's lines of 2014/04 again for every quarter of occurrence from 2002/01 to
    2014/01: about 18,000 lines that a continuation import adds to the base movement."""
    with open(base, encoding="latin-1") as source:
        last = [line for line in source.read().splitlines() if line.split(";")[4] == "201404"]
    quarters = ["%d%02d" % (year, quarter) for year in range(2002, 2015) for quarter in range(1, 5)]
    path = desk.path(name)
    with open(path, "w", encoding="latin-1", newline="") as out:
        for quarter in (q for q in quarters if q < "201402"):
            for line in last:
                fields = line.split(";")
                fields[4] = quarter
                out.write(";".join(fields) + "\r\n")
    return path


def movement_snapshot(desk):
    """The analytic listing of every movement row of the open quarter (vela, with the program
    closed), without its print time: equal snapshots mean the movement is byte for byte the same."""
    report = desk.path("analitico.html")
    desk.vela("--banco", desk.data_file, "relatorio", "analitico", "--formato", "html", "--saida", report)
    with open(report, "rb") as listing:
        content = re.sub(rb"\d\d/\d\d/\d{4} \d\d:\d\d:\d\d", b"", listing.read())
    return hashlib.sha256(content).hexdigest(), len(content)


def movement_lines(desk):
    """The number of movement rows of the open quarter, as `vela resumo` counts them."""
    return json.loads(desk.vela("--banco", desk.data_file, "--json", "resumo").stdout)["linhas"]


def start_and_ask_to_cancel(desk, wizard):
    """Starts the import and presses the progress panel's Cancelar at once; returns the question
    and the label with the line the run has reached."""
    desk.press("push button", "Concluir", within=wizard)
    panel = desk.find("dialog", None, within=wizard, timeout=30)
    cancel = desk.find("push button", "Cancelar", within=panel)
    reached = desk.find("label", re.compile(r"^[0-9.]+$|Totais"), within=panel)
    desk.click(cancel)
    question = desk.window("Cancelar", role="alert")
    desk.check_equal(desk.text(desk.find("label", within=question)), "Deseja cancelar o processo ?",
                     "the question of the progress panel")
    return question, reached
