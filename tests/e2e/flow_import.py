"""Import through the wizard: a good movement file replaces the quarter's movement and the
overview counts it; a file with line errors opens the error view with every refused line and
leaves the movement as it was."""
import re

from harness import run_flow
from steps import movement_lines, movement_snapshot, open_import_wizard

ERRORS = ["1;1;itemInexistente;NC;201404;5;;", "1;1;alergiaImunologia;XX;201404;5;;",
          "1;1;alergiaImunologia;NC;201501;5;;", "1;1;alergiaImunologia;NC;201404;abc;;"]


def flow(desk):
    desk.prepare_quarter()
    good = desk.movement_file()
    with open(good, encoding="latin-1") as source:
        head = source.read().splitlines()[:5]
    bad = desk.path("com-erros.txt")
    with open(bad, "w", encoding="latin-1", newline="") as out:
        out.write("".join(line + "\r\n" for line in head + ERRORS))

    desk.start()
    wizard = open_import_wizard(desk, good)
    desk.shot("wizard-last-page")
    desk.press("push button", "Concluir", within=wizard)
    done = desk.window("Importação Concluída", timeout=60)
    desk.check_equal(desk.text(desk.find("label", within=done)), "Importação do movimento concluída com sucesso",
                     "the message at the end of the import")
    desk.shot("imported")
    desk.key("Return")
    desk.absent("dialog", "Importar Movimento")
    main = desk.main_window()
    desk.find("label", "1.125 linhas de movimento", within=main)
    desk.shot("overview-after-import")
    desk.close_program()
    imported = movement_snapshot(desk)

    desk.start()
    wizard = open_import_wizard(desk, bad)
    desk.press("push button", "Concluir", within=wizard)
    view = desk.window("Erros de Importação", timeout=60)
    desk.find("label", "Foram encontrados erros durante o processo de Importação.", within=view)
    grid = desk.find("table", within=view)
    desk.wait(lambda: len(desk.rows(grid)) == len(head) + len(ERRORS), what="every line of the file in the view")
    desk.shot("error-view-all")
    desk.press("radio button", "Somente Erros", within=view)
    desk.wait(lambda: len(desk.rows(grid)) == len(ERRORS), what="only the refused lines")
    refused = [cells for cells in desk.rows(grid)]
    for line_number, line in enumerate(ERRORS, start=len(head) + 1):
        desk.check(any(line in cells and str(line_number) in cells for cells in refused),
                   "line %d (%s) among the refused: %s" % (line_number, line, refused))
    desk.click(desk.find("table cell", "6", within=grid))
    desk.wait(lambda: "O ítem informado 'itemInexistente' não existe para o SIP XML." in
              desk.text(desk.find("text", "Erro:", within=view)), what="the error of line 6")
    desk.shot("error-view-errors-only")
    desk.press("push button", "Fechar", within=view)
    desk.absent("dialog", "Erros de Importação")
    wizard = desk.window("Importar Movimento")
    desk.press("push button", "Cancelar", within=wizard)
    desk.absent("dialog", "Importar Movimento")
    desk.check(desk.alive(), "veladesk runs after the refused import")

    desk.close_program()
    desk.check_equal(movement_lines(desk), 1125, "movement rows after the refused file")
    desk.check_equal(movement_snapshot(desk), imported, "the movement after the refused file")


run_flow(flow)
