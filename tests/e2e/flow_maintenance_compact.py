"""Maintenance: a copy of the data file compacted from "Manutenção de Banco de Dados...": the
tool's messages in the dialog, the end of the process, and the copy afterwards a data file with
every row it had, while the open data file is left alone."""
import hashlib
import json
import re
import shutil

from harness import run_flow
from steps import movement_snapshot


def tables(desk, path):
    # Another settings folder: the program must still open its own data file first.
    info = json.loads(desk.vela("--json", "banco", "info", path, home=desk.path("cli")).stdout)
    return {row["tabela"]: row["registros"] for row in info["tabelas"]}


def digest(path):
    with open(path, "rb") as data:
        return hashlib.sha256(data.read()).hexdigest()


def flow(desk):
    desk.prepare_quarter()
    desk.vela("--banco", desk.data_file, "importar", desk.movement_file())
    copy = desk.path("copia.sipd")
    shutil.copyfile(desk.data_file, copy)
    rows = tables(desk, copy)
    copied = digest(copy)
    desk.check(rows["ASSISTENCIAL_UF"] > 1000, "the copy holds the movement")
    before = movement_snapshot(desk)

    desk.start()
    desk.menu("Ferramentas", "Manutenção de Banco de Dados...")
    dialog = desk.window(re.compile(r"^Manutenção de Banco de Dados"))
    name = desk.find("text", "Nome do Banco de Dados", within=dialog)
    desk.check_equal(desk.text(name), desk.data_file, "the data file proposed")
    desk.focus_on(name)
    desk.key("ctrl+a")
    desk.type(copy)
    desk.check(desk.checked(desk.find("radio button", "Compactar", within=dialog)), "compacting is chosen")
    desk.shot("dialog")
    desk.press("push button", "OK", within=dialog)

    desk.window("Processo concluído", role="alert", timeout=120)
    log = desk.text(desk.find("text", "Mensagens de acompanhamento", within=dialog))
    desk.check(log.startswith("Compactando banco de dados...") and "gbak:finishing, closing, and going home" in log,
               "the tool's messages in the dialog: %r" % log[-400:])
    desk.shot("done")
    desk.key("Return")
    desk.absent("alert", "Processo concluído")
    desk.absent("dialog", re.compile(r"^Manutenção de Banco de Dados"))
    desk.check(desk.alive(), "veladesk runs after the maintenance")
    main = desk.main_window()
    desk.find("label", "1.125 linhas de movimento", within=main)

    desk.close_program()
    desk.check(digest(copy) != copied, "the copy was rewritten")
    desk.check_equal(tables(desk, copy), rows, "the rows of every table of the compacted copy")
    desk.check_equal(movement_snapshot(desk), before, "the movement of the open data file")


run_flow(flow)
