"""A double click in the file manager: a SIP file given on the command line opens the last
data file and then "Validar Arquivo XML..." with it chosen; a backup opens the restore wizard
with its file filled in."""
from harness import run_flow
import nativo


def flow(desk):
    data = nativo.data_file(desk)
    # The program opens the last data file named in the settings file.
    desk.vela("--banco", data, "banco", "info")
    envio = desk.path("envio.xsip")
    with open(envio, "w") as out:
        out.write('<?xml version="1.0" encoding="ISO-8859-1"?><mensagemSIP/>')
    backup = desk.path("copia.sipk")
    desk.vela("--banco", data, "backup", "--saida", backup)

    desk.start(envio, wait_window=False)
    dialog = desk.window("Validar arquivo XML gerado")
    desk.check(desk.checked(desk.find("radio button", "envio.xsip", within=dialog)), "the SIP file is chosen")
    main = desk.main_window()
    desk.find("label", data.lower(), within=main)
    desk.shot("xsip")
    desk.press("push button", "Cancelar", within=dialog)
    desk.close_program()

    desk.start_program(backup)
    wizard = desk.window("Restaurar Backup")
    desk.wait(lambda: any(desk.text(node) == backup for node in desk.find_all("text", within=wizard)),
              what="the backup file filled in")
    desk.shot("sipk")
    desk.press("push button", "Cancelar", within=wizard)
    desk.main_window()
    desk.close_program()


run_flow(flow)
