"""A report from its dialog to the preview, saved as PDF: the quarter summary with its additional
data, the preview's "Salvar para Arquivo...", and the PDF holds the figures and the additional
data the dialog showed."""
import os
import subprocess

from harness import run_flow



def flow(desk):
    desk.prepare_quarter(contratacoes=("1=SNNN",))
    desk.vela("--banco", desk.data_file, "lancamento", "gravar", "--contratacao", "1", "--segmentacao", "1",
              "--item", "consultasMedicasAmb", "--uf", "NC", "--ocorrencia", "2014/04", "--eventos", "120",
              "--beneficiarios", "80", "--despesa", "4500,25")
    desk.start()
    desk.menu("Relatórios", "Resumo do Trimestre...")
    dialog = desk.window("Relatório - Resumo do Trimestre")
    desk.find("label", "Trimestre Reconhecimento: 2014/04", within=dialog)
    desk.press("check box", "Mostrar dados Adicionais", within=dialog)
    extra = desk.find("text", "Dados adicionais", within=dialog)
    desk.wait(lambda: desk.enabled(extra) and "Quantidade de Bebeficiários" in desk.text(extra),
              what="the additional data filled in")
    desk.shot("dialog")
    desk.press("push button", "OK", within=dialog)

    preview = desk.window("Visualizar Relatório", timeout=60)
    desk.find("label", "Pronto", within=preview, timeout=60)
    desk.shot("preview")
    desk.press("push button", "Salvar para Arquivo...", within=preview)
    save = desk.window("Salvar Relatório para Arquivo")
    name = desk.find("text", "Nome do arquivo:", within=save)
    desk.check_equal(desk.text(name), "Resumo_Trimestre_999997_201404", "the proposed name")
    desk.find("combo box", "PDF (*.PDF)", within=save)
    desk.wait_focus("text", "Nome do arquivo:")
    desk.key("ctrl+a")
    desk.type(desk.path("Resumo_Trimestre_999997_201404"))
    desk.key("Return")
    target = desk.path("Resumo_Trimestre_999997_201404.PDF")
    saved = desk.window("Arquivo Salvo", role="alert", timeout=60)
    desk.check_equal(desk.text(desk.find("label", within=saved)),
                     "Arquivo %s gerado com sucesso.\n\nDeseja abrir o arquivo agora ?" % target, "the message")
    desk.shot("saved")
    desk.press("push button", "Não", within=saved)
    desk.absent("alert", "Arquivo Salvo")

    with open(target, "rb") as pdf:
        desk.check(pdf.read(5) == b"%PDF-", "the file is a PDF")
    text = subprocess.run(["pdftotext", "-layout", target, "-"], capture_output=True, text=True, timeout=60,
                          check=True).stdout
    for expected in ("Resumo do Trimestre - Trimestre de Reconhecimento: 2014/04", "OPERADORA DE TESTE",
                     "CONSULTAS MÉDICAS", "4.500,25", "Tipo de Apontamento : Agregada-nacional",
                     "2014/04 - NC"):
        desk.check(expected in text, "%r in the PDF" % expected)
    desk.press("push button", "Sair", within=preview)
    desk.absent("dialog", "Visualizar Relatório")
    desk.check(desk.alive(), "veladesk runs after the report")


run_flow(flow)
