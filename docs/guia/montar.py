#!/usr/bin/env python3
"""Builds the user guide: the pages of this folder wrapped in one frame, the pictures of the
screens taken by the end-to-end flows, and the command line pages from the manual pages that
`vela` writes (rendered by mandoc).

    montar.py --saida build/guia --fotos build/screens/e2e --vela build/src/cli/vela

A page names a picture with a line
    <!-- figura: nome = fluxo:passo | legenda -->
which becomes the picture build/screens/e2e/<fluxo>-NN-<passo>.png, copied as imagens/<nome>.png.
A picture the flows have not taken yet (a build before the tests) leaves a note in its place.
"""
import argparse
import glob
import html
import os
import re
import shutil
import subprocess
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))

# The pages in the order of the guide's menu: file, title in the menu.
PAGINAS = [
    ("index.html", "Início: o caminho de um trimestre"),
    ("janela-principal.html", "A janela principal"),
    ("operadora-trimestre.html", "Operadora e trimestre"),
    ("lancamentos.html", "Lançamentos"),
    ("importacao.html", "Importar e excluir movimento"),
    ("recalculo.html", "Recalcular totais"),
    ("validacao.html", "Validar o movimento"),
    ("arquivo-xml.html", "Gerar e validar o arquivo XML"),
    ("relatorios.html", "Relatórios"),
    ("opcoes.html", "Opções"),
    ("backup.html", "Backup e manutenção"),
    ("linha-de-comando.html", "A linha de comando"),
]

FIGURA = re.compile(r"<!--\s*figura:\s*([a-z0-9-]+)\s*=\s*([a-z0-9_-]+):([^|\s]+)\s*\|\s*(.*?)\s*-->")
TITULO = re.compile(r"<!--\s*titulo:\s*(.*?)\s*-->")


def moldura(titulo, corpo, atual):
    menu = []
    for arquivo, nome in PAGINAS:
        classe = ' class="atual"' if arquivo == atual else ""
        menu.append('<li><a href="%s"%s>%s</a></li>' % (arquivo, classe, html.escape(nome)))
    return """<!DOCTYPE html>
<html lang="pt-BR">
<head>
<meta charset="utf-8">
<title>%s — Guia do MERIDA SIP</title>
<link rel="stylesheet" href="estilo.css">
</head>
<body>
<nav><p class="marca">Guia do MERIDA SIP</p><ul>%s</ul></nav>
<main>
<h1>%s</h1>
%s
</main>
</body>
</html>
""" % (html.escape(titulo), "".join(menu), html.escape(titulo), corpo)


def foto(fotos, fluxo, passo):
    """The newest picture of that step of that flow, whatever its number."""
    achadas = glob.glob(os.path.join(glob.escape(fotos), "%s-[0-9][0-9]-%s.png" % (fluxo, glob.escape(passo))))
    return max(achadas, key=os.path.getmtime) if achadas else None


def figuras(texto, fotos, imagens, usadas, faltam):
    def trocar(m):
        nome, fluxo, passo, legenda = m.groups()
        origem = foto(fotos, fluxo, passo)
        if origem is None:
            faltam.append("%s (%s:%s)" % (nome, fluxo, passo))
            return ('<p class="sem-figura">A figura “%s” ainda não foi tirada: ela vem dos testes de ponta a ponta '
                    '(<code>scripts/test</code>), que fotografam esta tela; depois deles o guia é montado de novo '
                    'com ela.</p>' % html.escape(legenda))
        destino = os.path.join(imagens, nome + ".png")
        shutil.copyfile(origem, destino)
        usadas.add(nome + ".png")
        return ('<figure><img src="imagens/%s.png" alt="%s"><figcaption>%s</figcaption></figure>'
                % (nome, html.escape(legenda, quote=True), html.escape(legenda)))
    return FIGURA.sub(trocar, texto)


def manual(vela, programa):
    """The manual page that the package installs, as HTML."""
    roff = subprocess.run([vela, "--pagina-manual", programa], capture_output=True, check=True).stdout
    mandoc = shutil.which("mandoc")
    if mandoc:
        saida = subprocess.run([mandoc, "-Thtml", "-Ofragment", "-Kutf-8"], input=roff, capture_output=True, check=True)
        return saida.stdout.decode("utf-8")
    # Without mandoc: the page as the terminal shows it.
    texto = subprocess.run(["man", "-l", "-"], input=roff, capture_output=True, env=dict(os.environ, MANWIDTH="90"))
    return "<pre>%s</pre>" % html.escape(texto.stdout.decode("utf-8", "replace"))


def main():
    args = argparse.ArgumentParser()
    args.add_argument("--saida", required=True)
    args.add_argument("--fotos", required=True)
    args.add_argument("--vela", required=True)
    opcoes = args.parse_args()

    imagens = os.path.join(opcoes.saida, "imagens")
    os.makedirs(imagens, exist_ok=True)
    shutil.copyfile(os.path.join(AQUI, "estilo.css"), os.path.join(opcoes.saida, "estilo.css"))
    usadas, faltam = set(), []
    for arquivo, nome in PAGINAS:
        if arquivo == "linha-de-comando.html":
            texto = open(os.path.join(AQUI, arquivo), encoding="utf-8").read()
            texto = texto.replace("<!-- manual: vela -->", manual(opcoes.vela, "vela"))
            texto = texto.replace("<!-- manual: veladesk -->", manual(opcoes.vela, "veladesk"))
        else:
            texto = open(os.path.join(AQUI, arquivo), encoding="utf-8").read()
        achado = TITULO.search(texto)
        titulo = achado.group(1) if achado else nome
        corpo = figuras(TITULO.sub("", texto, count=1).lstrip("\n"), opcoes.fotos, imagens, usadas, faltam)
        novo = moldura(titulo, corpo, arquivo)
        destino = os.path.join(opcoes.saida, arquivo)
        # Unchanged pages keep their date, so that a build that changes nothing installs nothing new.
        if not os.path.exists(destino) or open(destino, encoding="utf-8").read() != novo:
            with open(destino, "w", encoding="utf-8") as saida:
                saida.write(novo)
    for velha in os.listdir(imagens):
        if velha not in usadas:
            os.remove(os.path.join(imagens, velha))
    if faltam:
        print("guia: %d figura(s) ainda sem foto dos testes de ponta a ponta: %s" % (len(faltam), ", ".join(faltam)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
