"""Files dragged from another program onto the main window: a data file opens as "Abrir"
opens it, a SIP file goes to "Validar Arquivo XML..." already chosen, a backup to the restore
wizard with its file filled in."""
import re
from harness import run_flow
import nativo


def flow(desk):
    primeiro = nativo.data_file(desk, "primeiro.sipd")
    segundo = nativo.data_file(desk, "segundo.sipd", nome="SEGUNDA OPERADORA LTDA")
    backup = desk.path("copia.sipk")
    desk.vela("--banco", segundo, "backup", "--saida", backup)
    envio = desk.path("envio.xsip")
    with open(envio, "w") as out:
        out.write('<?xml version="1.0" encoding="ISO-8859-1"?><mensagemSIP/>')

    desk.start(data_file=primeiro)
    main = desk.main_window()
    desk.find("label", primeiro.lower(), within=main)

    nativo.drag_file(desk, segundo, desk.find("tree", "Navegação", within=main))
    desk.find("label", segundo.lower(), within=main)
    desk.find("text", "Operadora", within=main)
    desk.shot("sipd-aberto")

    nativo.drag_file(desk, envio, desk.find("tree", "Navegação", within=main))
    dialog = desk.window("Validar arquivo XML gerado")
    option = desk.find("radio button", "envio.xsip", within=dialog)
    desk.check(desk.checked(option), "the dropped file is the one chosen")
    desk.shot("xsip-validar")
    desk.press("push button", "Cancelar", within=dialog)
    desk.absent("dialog", "Validar arquivo XML gerado")

    nativo.drag_file(desk, backup, desk.find("tree", "Navegação", within=main))
    wizard = desk.window("Restaurar Backup")
    desk.wait(lambda: any(desk.text(node) == backup for node in desk.find_all("text", within=wizard)),
              what="the backup file filled in")
    desk.shot("sipk-restaurar")
    desk.press("push button", "Cancelar", within=wizard)
    desk.absent("dialog", "Restaurar Backup")
    desk.find("label", segundo.lower(), within=main)
    desk.close_program()


run_flow(flow)
