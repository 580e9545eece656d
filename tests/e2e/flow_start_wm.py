"""The start under a window manager, on an empty folder: the splash covers none of the first
dialogs (the notice, the selection, the registration editor), the main window is maximised and
its title as the window manager shows it is the product and its version, once; the dialogs'
titles are their captions."""
import re

from harness import run_flow


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def splash_over(desk, title):
    """The splash windows stacked above the window of that title and overlapping it."""
    windows = desk.x_windows()
    target = [w for w in windows if w["title"] == title and "_NET_WM_WINDOW_TYPE_SPLASH" not in w["type"]]
    if not target:
        return ["no window titled %r: %s" % (title, [w["title"] for w in windows])]
    return [w for w in windows if "_NET_WM_WINDOW_TYPE_SPLASH" in w["type"] and w["stacked"] > target[0]["stacked"]
            and overlaps(w["box"], target[0]["box"])]


def no_splash_over(desk, title, step):
    desk.shot(step)
    desk.hold(1.5, lambda: not splash_over(desk, title), "no splash over %r (%s)" % (title, splash_over(desk, title)))


def flow(desk):
    version = desk.vela("--versao").stdout.split()[-1]
    desk.start()
    main = desk.main_window()
    product = main.name[:-len(" (%s)" % version)]
    desk.check_equal(main.name, "%s (%s)" % (product, version), "the main window's caption")

    desk.window(role="alert")
    no_splash_over(desk, product, "notice")
    desk.key("Return")
    desk.window("Selecionar Operadora e Trimestre")
    no_splash_over(desk, "Selecionar Operadora e Trimestre", "selection")
    desk.key("alt+n")
    desk.window("Nova Operadora e Trimestre")
    no_splash_over(desk, "Nova Operadora e Trimestre", "editor")
    desk.key("Escape")
    desk.absent("dialog", "Nova Operadora e Trimestre")
    desk.key("Escape")
    desk.absent("dialog", "Selecionar Operadora e Trimestre")

    shown = desk.wait(lambda: [w for w in desk.x_windows() if w["title"] and w["title"].startswith(product)],
                      what="the main window on screen")
    desk.check_equal([w["title"] for w in shown], ["%s (%s)" % (product, version)],
                     "the title the window manager shows")
    desk.check({"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= set(shown[0]["states"]),
               "the main window is maximised: %s" % shown[0]["states"])
    desk.check(not [w for w in desk.x_windows() if "_NET_WM_WINDOW_TYPE_SPLASH" in w["type"]],
               "the splash is gone")
    desk.shot("main-window")


run_flow(flow)
