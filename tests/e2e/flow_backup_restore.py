"""Backup then restore through the wizards: the backup of the open data file (a zlib stream of it),
a change made afterwards, and the restore brings the data file back to the backup: the overview
and the data file show the movement as it was when the backup was made."""
import json
import zlib

from harness import run_flow
from steps import movement_lines

ROW = ["--contratacao", "1", "--segmentacao", "1", "--item", "consultasMedicasAmb", "--uf", "NC"]


def quarters(desk):
    listed = json.loads(desk.vela("--banco", desk.data_file, "--json", "lancamento", "listar", *ROW[:6]).stdout)
    return sorted(row["trimestreOcorrencia"] for row in listed["lancamentos"])


def backup_menu(desk, command):
    desk.menu("Ferramentas", "Backup", command)


def flow(desk):
    desk.prepare_quarter(contratacoes=("1=SNNN",))
    desk.vela("--banco", desk.data_file, "lancamento", "gravar", *ROW, "--ocorrencia", "2014/04", "--eventos", "120",
              "--beneficiarios", "80", "--despesa", "4500,25")
    backup = desk.path("copia.sipk")

    desk.start()
    backup_menu(desk, "Fazer Backup...")
    wizard = desk.window("Fazer Backup")
    desk.wait_focus("text", "Informe o nome do arquivo de Backup a ser gerado")
    desk.key("ctrl+a")
    desk.type(backup)
    desk.press("push button", "Avançar >", within=wizard)
    desk.press("push button", "Concluir", within=wizard)
    result = desk.window("Backup Concluído", timeout=60)
    desk.find("label", "O Arquivo de backup foi gerado com sucesso", within=result)
    desk.check(desk.text(desk.find("text", "Nome do arquivo Backup", within=result)).startswith(backup + " ("),
               "the result names the backup")
    desk.shot("backup-done")
    desk.press("push button", "OK", within=result)
    desk.absent("dialog", "Backup Concluído")
    main = desk.main_window()
    desk.find("label", "2 linhas de movimento", within=main)
    with open(backup, "rb") as packed:
        copy = zlib.decompress(packed.read())
    desk.check(len(copy) > 1_000_000, "the backup holds the whole data file (%d bytes)" % len(copy))

    # A change after the backup, which the restore must undo.
    desk.close_program()
    desk.vela("--banco", desk.data_file, "lancamento", "gravar", *ROW, "--ocorrencia", "2014/03", "--eventos", "7",
              "--beneficiarios", "5", "--despesa", "100")
    desk.check_equal(quarters(desk), ["201403", "201404"], "the movement after the change")
    changed = movement_lines(desk)
    desk.check(changed > 2, "the change added rows")

    desk.start()
    main = desk.main_window()
    desk.find("label", "%d linhas de movimento" % changed, within=main)
    backup_menu(desk, "Restaurar Backup...")
    wizard = desk.window("Restaurar Backup")
    desk.wait_focus("text", "Nome do arquivo")
    desk.type(backup)
    desk.press("push button", "Avançar >", within=wizard)
    desk.press("push button", "Concluir", within=wizard)
    restored = desk.window("Backup Restaurado", role="alert", timeout=60)
    desk.check_equal(desk.text(desk.find("label", within=restored)),
                     "O arquivo de backup foi restaurado com sucesso.\n\nBackup: %s\n\nRestaurado: %s"
                     % (backup, desk.data_file), "the message of the restore")
    desk.shot("restored")
    desk.key("Return")
    desk.absent("dialog", "Restaurar Backup")
    main = desk.main_window()
    desk.find("label", "2 linhas de movimento", within=main)
    desk.shot("overview-after-restore")

    desk.close_program()
    desk.check_equal(quarters(desk), ["201404"], "the movement after the restore")


run_flow(flow)
