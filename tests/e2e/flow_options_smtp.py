"""The mail settings of "Opções" tested against a mail server on 127.0.0.1: the test message
reaches the support mailbox with the program's subject and without the password; the settings
are kept with OK and the password is never stored or shown in clear."""
import re

from harness import run_flow

PASSWORD = "s3nha-do-teste-SMTP"
SUPPORT = "suporte@teste.local"


def flow(desk):
    desk.prepare_quarter(contratacoes=("1=SNNN",))
    port, messages = desk.start_smtp()
    with open(desk.home + "/vela.ini", "a") as settings:
        settings.write("\n[OPTIONS]\nEMAILSUPORTE=%s\n" % SUPPORT)
    desk.start()
    desk.menu("Ferramentas", "Opções...")
    options = desk.window(re.compile(r"^Opções do "))
    desk.click(desk.find("list item", "Servidor SMTP", within=options))
    enable = desk.press("check box", "Habilitar SMTP", within=options)
    desk.wait(lambda: desk.checked(enable), what="SMTP to be enabled")
    fields = (("text", "Servidor", "127.0.0.1"), ("text", "Porta", str(port)),
              ("text", "Usuário", "sip@operadora.com.br"), ("password text", "Senha", PASSWORD),
              ("text", "Nome:", "Setor SIP"), ("text", "Endereço de Email:", "sip@operadora.com.br"))
    for role, field, value in fields:
        node = desk.find(role, field, within=options)
        desk.focus_on(node)
        desk.type(value)
        if role == "text":
            desk.wait(lambda: desk.text(node) == value, what="%s to read %r" % (field, value))
        if field == "Senha":
            desk.key("Tab")  # the kind of connection, chosen with the keyboard
            desk.wait_focus("combo box", "Nenhum")
            desk.type("S")
            desk.find("combo box", "SSL", within=options)
    desk.shot("smtp-settings")
    desk.press("push button", "Testar Configurações da Conta...", within=options)

    result = desk.window("Testar configurações da conta", role="alert", timeout=60)
    desk.check_equal(desk.text(desk.find("label", within=result)),
                     "Parabéns! Todos os testes foram concluídos com êxito.", "the result of the test")
    desk.shot("smtp-test-passed")
    desk.key("Return")
    received = desk.wait(messages, 20, "the test message at the server")
    desk.check_equal(len(received), 1, "messages received")
    desk.check(("To: " + SUPPORT).encode() in received[0] or SUPPORT.encode() in received[0],
               "the message goes to the support mailbox")
    desk.check(b"Subject:" in received[0] and PASSWORD.encode() not in received[0],
               "a subject, and no password in the message")
    desk.press("push button", "OK", within=options)
    desk.absent("dialog", re.compile(r"^Opções do "))

    desk.close_program()
    shown = desk.vela("--banco", desk.data_file, "opcoes").stdout
    desk.check("127.0.0.1" in shown and str(port) in shown, "the SMTP settings kept: %s" % shown)
    desk.check(PASSWORD not in shown, "the password is shown masked")
    with open(desk.data_file, "rb") as data:
        desk.check(PASSWORD.encode() not in data.read(), "the password is not stored in clear")


run_flow(flow)
