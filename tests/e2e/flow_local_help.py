"""The local user guide: "Ajuda do MERIDA SIP" opens its first page, F1 opens the page of the
window in front (the screen docked in the main window, then a dialog), and with no browser the
program says so and names the file. The browser is an xdg-open of our own that notes the pages."""
import os
import re
from harness import run_flow
import nativo


def wait_page(desk, count, page):
    desk.wait(lambda: len(nativo.opened_pages(desk)) >= count, what="page %d (%s) to be opened" % (count, page))
    opened = nativo.opened_pages(desk)[count - 1]
    desk.check(opened.startswith("file:///") and opened.endswith("/guia/" + page),
               "opened %r, expected the local page %s" % (opened, page))
    desk.check(os.path.isfile(opened[len("file://"):]), "the page %s exists" % opened)


def flow(desk):
    data = nativo.data_file(desk)
    nativo.browser(desk, status=0)
    desk.start(data_file=data)
    main = desk.main_window()

    desk.press("menu item", "Ajuda", within=main)
    desk.press("menu item", "Ajuda do MERIDA SIP")
    wait_page(desk, 1, "index.html")

    navigation = desk.find("tree", "Navegação", within=main)
    desk.click(desk.find("table cell", "Individual ou Familiar", within=navigation))
    desk.find("table", None, within=main)
    desk.key("F1")
    wait_page(desk, 2, "lancamentos.html")

    desk.press("menu item", "Ferramentas", within=main)
    desk.press("menu item", "Opções...")
    dialog = desk.window("Opções do MERIDA SIP")
    desk.key("F1")
    wait_page(desk, 3, "opcoes.html")
    desk.key("Escape")
    desk.absent("dialog", "Opções do MERIDA SIP")

    # No browser to be found: the program says so and names the page's file.
    with open(desk.path("bin", "xdg-open"), "w") as out:
        out.write("#!/bin/sh\nexit 3\n")
    desk.click(desk.find("table cell", "Individual ou Familiar", within=navigation))
    desk.key("F1")
    alert = desk.window("Ajuda do MERIDA SIP", role="alert")
    texts = " ".join(desk.texts(alert))
    desk.check("Não foi possível abrir um navegador" in texts, "the alert says no browser opened: %r" % texts)
    desk.check(re.search(r"/guia/lancamentos\.html", texts) is not None, "the alert names the file: %r" % texts)
    desk.shot("sem-navegador")
    desk.key("Return")
    desk.absent("alert", "Ajuda do MERIDA SIP")
    desk.close_program()


run_flow(flow)
