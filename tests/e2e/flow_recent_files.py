"""Recent data files: a second file opened with Ctrl+O joins the "Arquivo" menu above the first,
the first is reopened from the menu, a file removed from the disk leaves the menu, and the list
is still there after the program starts again (it lives in the settings file)."""
import os
import re
from harness import run_flow
import nativo


def status_shows(desk, main, path):
    desk.find("label", path.lower(), within=main)


def open_menu(desk, main):
    # By the mouse: Alt+A is also the overview page's "Atualizar".
    desk.press("menu item", "Arquivo", within=main)


def flow(desk):
    primeiro = nativo.data_file(desk, "primeiro.sipd")
    segundo = nativo.data_file(desk, "segundo.sipd", nome="SEGUNDA OPERADORA LTDA")
    desk.start(data_file=primeiro)
    main = desk.main_window()
    status_shows(desk, main, primeiro)

    desk.focus_on(desk.find("tree", "Navegação", within=main))
    desk.key("ctrl+o")
    dialog = desk.window("Abrir", role="dialog")
    desk.wait_focus("text", None)
    desk.type(segundo)
    desk.key("Return")
    desk.absent("dialog", "Abrir")
    status_shows(desk, main, segundo)

    open_menu(desk, main)
    first = desk.find("menu item", re.compile(r"^1 .*segundo\.sipd$"))
    second = desk.find("menu item", re.compile(r"^2 .*primeiro\.sipd$"))
    desk.shot("menu")
    desk.click(second)
    status_shows(desk, main, primeiro)
    desk.find("text", "Operadora", within=main)

    # Gone from the disk: gone from the menu.
    os.remove(segundo)
    open_menu(desk, main)
    desk.find("menu item", re.compile(r"^1 .*primeiro\.sipd$"))
    desk.check(not desk.find_all("menu item", re.compile(r"segundo\.sipd")), "a removed file leaves the menu")
    desk.key("Escape")

    # Kept in the settings file.
    desk.close_program()
    desk.start_program(data_file=primeiro)
    main = desk.main_window()
    open_menu(desk, main)
    desk.find("menu item", re.compile(r"^1 .*primeiro\.sipd$"))
    desk.key("Escape")
    desk.close_program()


run_flow(flow)
