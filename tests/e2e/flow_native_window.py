"""The program as a desktop program: its caption shown once (no " — MERIDA SIP" added by the
window system), its icon and class on the window, Ctrl+O opening the file dialog with Qt's own
texts in Portuguese, and the standard keys shown in the "Arquivo" menu."""
from harness import run_flow
import nativo


def flow(desk):
    data = nativo.data_file(desk)
    desk.start(data_file=data)
    main = desk.main_window()

    window = nativo.x_window(desk, "MERIDA SIP (")
    desk.check_equal(nativo.x_property(desk, window, "_NET_WM_NAME"),
                     '_NET_WM_NAME(UTF8_STRING) = "MERIDA SIP (1.0.0.0)"', "the caption the window manager shows")
    desk.check_equal(nativo.x_property(desk, window, "WM_CLASS"), 'WM_CLASS(STRING) = "veladesk", "MERIDA SIP"',
                     "the window's class (the desktop entry's StartupWMClass)")
    desk.check("Icon (" in nativo.x_property(desk, window, "_NET_WM_ICON"), "the window carries the icon")

    # Ctrl+O: Qt's file dialog, in Portuguese.
    desk.focus_on(desk.find("tree", "Navegação", within=main))
    desk.key("ctrl+o")
    dialog = desk.window("Abrir", role="dialog")
    for label in ("Procurar em:", "Nome do arquivo:", "Arquivos do tipo:"):
        desk.find("label", label, within=dialog)
    desk.find("push button", "Cancelar", within=dialog)
    desk.check(not desk.find_all("label", "Look in:", within=dialog), "no English label in the file dialog")
    desk.shot("abrir")
    dialog_id = nativo.x_window(desk, "Abrir")
    desk.check_equal(nativo.x_property(desk, dialog_id, "_NET_WM_NAME"), '_NET_WM_NAME(UTF8_STRING) = "Abrir"',
                     "the dialog's caption")
    desk.check("Icon (" in nativo.x_property(desk, dialog_id, "_NET_WM_ICON"), "the dialog carries the icon")
    desk.key("Escape")
    desk.absent("dialog", "Abrir")

    # The keys in the menu.
    desk.key("alt+a")
    menu_texts = []
    for name in ("Abrir...", "Novo...", "Sair"):
        item = desk.find("menu item", name)
        menu_texts.append(item.name)
    desk.shot("menu-arquivo")
    desk.key("Escape")
    desk.close_program()


run_flow(flow)
