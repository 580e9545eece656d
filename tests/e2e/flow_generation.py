"""Generation of the SIP file through its dialog: the automatic validation, the file written in
the folder typed in, its name, its MD5 epilogue recomputed here from the file's own bytes, the
program's check against the project's schema, and the send on the overview."""
import glob
import hashlib
import os
import re

from harness import run_flow

SCHEMA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "submission", "data", "sipV1_02.xsd")


def flow(desk):
    desk.prepare_quarter(contratacoes=("1=SNNN",))
    desk.vela("--banco", desk.data_file, "lancamento", "gravar", "--contratacao", "1", "--segmentacao", "1",
              "--item", "consultasMedicasAmb", "--uf", "NC", "--ocorrencia", "2014/04", "--eventos", "120",
              "--beneficiarios", "80", "--despesa", "4500,25")
    with open(os.path.join(desk.home, "vela.ini"), "a") as settings:
        settings.write("\n[OPTIONS]\nSCHEMASIP=%s\n" % os.path.abspath(SCHEMA))
    folder = desk.path("envio")
    os.makedirs(folder)

    desk.start()
    main = desk.main_window()
    desk.press("push button", "Gerar XML", within=main)
    dialog = desk.window("Gerar o Arquivo XML")
    desk.check_equal(desk.text(desk.find("spin button", "Sequencial Transação:", within=dialog)), "1",
                     "the first sequence number")
    desk.wait_focus("text", "Pasta do arquivo XML")
    desk.type(folder)
    check = desk.press("check box", "Validar estrutura do XML gerado", within=dialog)
    desk.wait(lambda: desk.checked(check), what="the schema check to be chosen")
    desk.shot("dialog")
    desk.press("push button", "OK", within=dialog)

    validation = desk.window("Validar o Movimento")
    desk.press("push button", "Continuar >>", within=validation, timeout=60)
    done = desk.window("Concluído com sucesso", role="alert", timeout=60)
    written = glob.glob(os.path.join(folder, "*.xsip"))
    desk.check_equal(len(written), 1, "files in the folder")
    name = os.path.basename(written[0])
    desk.check(re.fullmatch(r"999997_01102014_\d{14}\.xsip", name), "the file's name: %s" % name)
    desk.check_equal(desk.text(desk.find("label", within=done)),
                     "O arquivo foi gerado com sucesso !\n\nArquivo: " + written[0], "the message after generation")
    desk.shot("generated")
    desk.key("Return")

    schema = desk.window("Validar arquivo XML gerado")
    desk.find("radio button", name, within=schema)
    desk.press("push button", "Validar", within=schema)
    valid = desk.window("XML Validado", role="alert", timeout=60)
    desk.check_equal(desk.text(desk.find("label", within=valid)), "O XML foi validado com sucesso!",
                     "the schema check")
    desk.shot("schema-valid")
    desk.key("Return")
    desk.absent("dialog", "Validar arquivo XML gerado")

    with open(written[0], "rb") as xml:
        content = xml.read()
    desk.check(content.startswith(b'<?xml version="1.0" encoding="ISO-8859-1"?>'), "the declaration")
    stated = re.search(rb"<epilogo><hash>([0-9a-f]{32})</hash></epilogo></mensagemSIP>\s*$", content)
    desk.check(stated is not None, "the file ends with its hash epilogue")
    body = content[content.index(b"<cabecalho>"):content.index(b"<epilogo>")]
    desk.check_equal(hashlib.md5(body).hexdigest(), stated.group(1).decode(), "MD5 of header and message")
    desk.check(b"<sequencialTransacao>1</sequencialTransacao>" in body, "sequence number 1 in the header")

    dialog = desk.window("Gerar o Arquivo XML")
    desk.check_equal(desk.text(desk.find("spin button", "Sequencial Transação:", within=dialog)), "2",
                     "the next sequence number")
    desk.press("push button", "Cancelar", within=dialog)
    desk.absent("dialog", "Gerar o Arquivo XML")
    desk.find("label", lambda text: text and name in text and stated.group(1).decode() in text, within=main)
    desk.shot("overview-last-file")


run_flow(flow)
