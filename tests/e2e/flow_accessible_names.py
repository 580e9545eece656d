"""Every window the main window's commands open, read through the accessibility tree as a
screen reader reads it: each control a person can operate (buttons, fields, lists, tables,
their column headers) has a name. The main window is read on each node of its navigation
tree, then every command of the "Ferramentas", "Dados" and "Relatórios" menus is opened from
its menu, read and closed with Esc."""
from harness import run_flow

DATA = "vela.sipd"
INTERACTIVE = {"push button", "toggle button", "check box", "radio button", "combo box", "text",
               "password text", "spin button", "slider", "table", "tree table", "tree", "list",
               "page tab", "table column header", "menu item"}
# The menu path of each command whose window is read (opened with a registration open).
COMMANDS = (
    ("Ferramentas", "Selecionar Operadora e Trimestre..."), ("Ferramentas", "Validar o Movimento..."),
    ("Ferramentas", "Gerar o Arquivo XML..."), ("Ferramentas", "Validar Arquivo XML..."),
    ("Ferramentas", "Comparar com o Arquivo Gerado..."),
    ("Ferramentas", "Opções..."), ("Ferramentas", "Backup", "Fazer Backup..."),
    ("Ferramentas", "Backup", "Restaurar Backup..."), ("Ferramentas", "Backup", "Configurar Backup..."),
    ("Ferramentas", "Manutenção de Banco de Dados..."), ("Dados", "Importar Movimento..."),
    ("Dados", "Excluir Movimentos..."), ("Dados", "Recalcular Totais..."), ("Relatórios", "Resumo do Trimestre..."),
    ("Relatórios", "Totais dos Itens Assistenciais..."), ("Relatórios", "Analítico de Movimentos..."),
    ("Relatórios", "Conferência SIP x DIOPS..."),
)


def unnamed(desk, window):
    """'role' of each showing interactive control under the window without an accessible name."""
    missing = []
    for node in desk.find_all(INTERACTIVE, within=window):
        role = node.getRoleName()
        if not (node.name or "").strip():
            missing.append(role)
    return missing


def flow(desk):
    data = desk.path(DATA)
    desk.vela("banco", "criar", data)
    desk.vela("--banco", data, "--trimestre", "2014/04", "operadora", "incluir", "--registro", "999997",
              "--cnpj", "11222333000181", "--nome", "OPERADORA ACESSIVEL LTDA", "--beneficiarios", "1000",
              "--contratacao", "1=SNNN")
    desk.vela("--banco", data, "operadora", "selecionar", "999997", "2014/04")
    desk.start(data_file=data)
    main = desk.main_window()
    findings = []
    navigation = desk.find("tree", "Navegação", within=main)
    for node_name in ("Página Inicial", "Operadora e Trimestre", "Individual ou Familiar"):
        desk.click(desk.find("table cell", node_name, within=navigation))
        desk.wait(lambda: desk.find_all("table cell", within=main) or node_name == "Página Inicial",
                  what="the screen of %r" % node_name)
        for role in unnamed(desk, main):
            findings.append("main window, %s: %s" % (node_name, role))
    desk.shot("main-window")

    for path in COMMANDS:
        item = path[-1]
        before = {name for _, name, _ in desk.windows()}
        desk.press("menu item", path[0], within=main)
        for step in path[1:]:
            desk.press("menu item", step)
        desk.wait(lambda: {name for _, name, _ in desk.windows()} - before, what="a window opened by %r" % item)
        opened = [(name, node) for _, name, node in desk.windows() if name not in before]
        for name, node in opened:
            for missing in unnamed(desk, node):
                findings.append("%s (%s): %s" % (name, item, missing))
        desk.shot(item.rstrip(".").replace(" ", "-").lower())
        for _ in opened:
            desk.key("Escape")
        desk.wait(lambda: not ({name for _, name, _ in desk.windows()} - before),
                  what="the windows of %r to close with Esc" % item)
        desk.assert_alive()
    desk.check_equal(findings, [], "controls without an accessible name")


run_flow(flow)
