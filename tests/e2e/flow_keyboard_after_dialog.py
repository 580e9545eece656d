"""The keyboard right after a dialog closes: the first Alt mnemonic typed in the main window
opens its menu (after the About box and after the options dialog, each closed from the keyboard)."""
import re

from harness import FlowFailure, run_flow


def arquivo_opens(desk):
    desk.key("alt+a")
    try:
        desk.find("menu item", "Novo...", timeout=3)
    except FlowFailure:
        return False
    desk.key("Escape")
    desk.absent("menu item", "Novo...")
    return True


def flow(desk):
    desk.prepare_quarter(contratacoes=("1=SNNN",))
    desk.start()
    main = desk.main_window()
    product = re.sub(r" \([0-9.]+\)$", "", main.name)
    desk.check(arquivo_opens(desk), "Alt+A opens Arquivo once the program has started")
    for command, title, close in ((("Ajuda", "Sobre o " + product), "Sobre o " + product, "Return"),
                                  (("Ferramentas", "Opções..."), "Opções do " + product, "Escape")):
        desk.menu(*command)
        desk.window(title)
        desk.shot(title.split()[0].lower())
        desk.key(close)
        desk.absent(name=title)
        desk.settle()
        desk.check(arquivo_opens(desk), "the first Alt+A after %r closed opens Arquivo" % title)


run_flow(flow)
