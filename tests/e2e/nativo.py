"""What the flows of the desktop-program features share: a data file with one registration
open, what the window system holds of a window (its caption, class and icon), a browser of our
own on the PATH, and a drag of a file from another program onto a window."""
import os
import re
import subprocess
import sys
import time

REGISTRO = "999997"


def data_file(desk, name="vela.sipd", nome="OPERADORA NATIVA LTDA"):
    """A data file with a registration, remembered as the open one."""
    path = desk.path(name)
    desk.vela("banco", "criar", path)
    desk.vela("--banco", path, "--trimestre", "2014/04", "operadora", "incluir", "--registro", REGISTRO,
              "--cnpj", "11222333000181", "--nome", nome, "--beneficiarios", "1000", "--contratacao", "1=SNNN")
    desk.vela("--banco", path, "operadora", "selecionar", REGISTRO, "2014/04")
    return path


def x_window(desk, caption):
    """The X window id of the program's top-level window whose title contains `caption`."""
    def look():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", re.escape(caption)], env=desk.env,
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None
    return desk.wait(look, 20, "an X window named %r" % caption)


def x_property(desk, window, name):
    return subprocess.run(["xprop", "-id", window, name], env=desk.env, capture_output=True, text=True,
                          timeout=20).stdout.strip()


def browser(desk, status=0):
    """Puts an xdg-open of our own first on the PATH of the program: it notes each page it is
    asked to open in <world>/aberto.txt and ends with `status` (non-zero: no browser found)."""
    folder = desk.path("bin")
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(folder, "xdg-open")
    with open(script, "w") as out:
        out.write("#!/bin/sh\necho \"$1\" >> '%s'\nexit %d\n" % (desk.path("aberto.txt"), status))
    os.chmod(script, 0o755)
    desk.env["PATH"] = folder + os.pathsep + desk.env.get("PATH", "/usr/bin:/bin")
    return desk.path("aberto.txt")


def opened_pages(desk):
    try:
        with open(desk.path("aberto.txt")) as pages:
            return [line.strip() for line in pages if line.strip()]
    except FileNotFoundError:
        return []


# A small GTK window offering one file, as a file manager does (text/uri-list).
_DRAG_SOURCE = r'''
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, Gdk
uri = sys.argv[1]
window = Gtk.Window(title=sys.argv[2])
window.move(0, 0)
button = Gtk.Button(label="arraste-me")
button.set_size_request(160, 60)
button.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
button.drag_source_add_uri_targets()
button.connect("drag-data-get", lambda w, ctx, data, info, time: data.set_uris([uri]))
window.add(button)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
'''


def drag_file(desk, path, target):
    """Drags `path` from another program's window and drops it on the accessible `target`,
    with real mouse events."""
    # One source at a time: the one of the previous drag goes first.
    for old in getattr(desk, "drag_sources", []):
        if old.poll() is None:
            old.terminate()
            old.wait(10)
    script = desk.path("origem_arraste.py")
    with open(script, "w") as out:
        out.write(_DRAG_SOURCE)
    uri = "file://" + os.path.abspath(path)
    title = "origem-do-arraste-%d" % len(getattr(desk, "drag_sources", []))
    source = desk._spawn(title, ["/usr/bin/python3", script, uri, title])
    desk.drag_sources = getattr(desk, "drag_sources", []) + [source]
    window = x_window(desk, title)
    desk.xdotool("windowactivate", "--sync", window)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=desk.env,
                              capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    sx, sy = int(values["X"]) + int(values["WIDTH"]) // 2, int(values["Y"]) + int(values["HEIGHT"]) // 2
    tx, ty, tw, th = desk.extents(target)
    desk.xdotool("mousemove", "--sync", sx, sy)
    desk.xdotool("mousedown", 1)
    # Several steps: the drag starts after a few pixels, the target is told on each move.
    for step in range(1, 11):
        desk.xdotool("mousemove", "--sync", sx + (tx + tw // 2 - sx) * step // 10, sy + (ty + th // 2 - sy) * step // 10)
        time.sleep(0.05)
    desk.xdotool("mouseup", 1)
    return source
