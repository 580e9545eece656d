"""Since the last file: a quarter whose file was generated gets one entry changed; the overview
says "Alterado desde o último arquivo gerado: 1 item", its link opens "Comparar com o Arquivo
Gerado" on the changed item with the file's and the current figures and the total line, the group
filter narrows the grid, and `vela comparar` agrees (exit 1) once the program is closed."""
import os
import re

from harness import run_flow

MOVIMENTO = ["1;1;consultasMedicasAmb;NC;201404;10;5;1000,50", "1;1;angiologia;NC;201404;4;;",
             "1;1;exames;NC;201403;2;1;30,00"]
WINDOW = re.compile(r"^Comparar com o Arquivo Gerado")


def flow(desk):
    data = desk.prepare_quarter()
    movimento = desk.path("movimento.txt")
    with open(movimento, "w", encoding="latin-1", newline="") as out:
        out.write("".join(line + "\r\n" for line in MOVIMENTO))
    desk.vela("--banco", data, "importar", movimento)
    pasta = desk.path("xml")
    os.makedirs(pasta, exist_ok=True)
    desk.vela("--banco", data, "gerar-xml", "--pasta", pasta, "--sem-validar")
    desk.check_equal(desk.vela("--banco", data, "comparar", check=False).returncode, 0,
                     "vela comparar right after the generation")
    desk.vela("--banco", data, "lancamento", "gravar", "--contratacao", "1", "--segmentacao", "1", "--item",
              "angiologia", "--uf", "NC", "--ocorrencia", "2014/04", "--eventos", "1250")

    desk.start()
    main = desk.main_window()
    # The line is read as it shows (its link's markup left out).
    line = desk.find("label", re.compile(r"^(<[^>]*>)?Alterado desde o último arquivo gerado: 1 item(<[^>]*>)?$"),
                     within=main, timeout=60)
    desk.shot("overview-line")
    # The line is a link: a real click on its text.
    x, y, width, height = desk.extents(line)
    desk.xdotool("mousemove", x + 12, y + height // 2, "click", 1)
    window = desk.window(WINDOW, timeout=60)
    grid = desk.find("table", "Itens que diferem", within=window)
    desk.wait(lambda: len(desk.rows(grid)) == 2, timeout=60, what="the changed item and the total line")
    changed, total = desk.rows(grid)
    desk.check("Alterado" in changed and "2014/04" in changed and "NC" in changed,
               "the changed row names its quadro: %s" % changed)
    desk.check(any("Angiologia" in cell for cell in changed), "the changed row is angiologia: %s" % changed)
    desk.check("4" in changed and "1.250" in changed and "+1.246" in changed,
               "the file's events, the current ones and the difference: %s" % changed)
    desk.check_equal(total[0], "Total (1 item)", "the total line")
    desk.check("+1.246" in total, "the total line's difference: %s" % total)
    summary = desk.texts(window, role=("label",))
    desk.check(any("1 item difere do arquivo." in text for text in summary), "the summary: %s" % summary)
    desk.shot("comparison")

    # Group H: nothing of it changed, only the total line stays.
    # A combo box reads as its current choice.
    group = desk.find("combo box", "Todos", within=window)
    # Chosen with the keyboard: the label's mnemonic, then the group's letter.
    desk.key("alt+g")
    desk.wait(lambda: desk.focused(group), what="the focus on the group filter")
    desk.key("H")
    desk.wait(lambda: len(desk.rows(grid)) == 1, what="only the total line under group H")
    desk.check_equal(desk.rows(grid)[0][0], "Total (0 itens)", "the total line under group H")
    desk.check("—" not in desk.rows(grid)[0], "an empty total is zero: %s" % desk.rows(grid)[0])
    desk.shot("group-filter")
    desk.press("push button", "Fechar", within=window)
    desk.absent("dialog", WINDOW)
    desk.assert_alive()

    desk.close_program()
    result = desk.vela("--banco", data, "comparar", check=False)
    desk.check_equal(result.returncode, 1, "vela comparar after the change")
    desk.check("1 item difere do arquivo." in result.stdout, "vela comparar's summary: %s" % result.stdout)


run_flow(flow)
