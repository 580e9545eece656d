"""End-to-end harness: the real veladesk, driven as a person (or a screen reader) drives it.

Each flow gets a world of its own: an Xvfb display, the openbox window manager, a private
D-Bus session bus with the accessibility bus, and veladesk with its own VELA_HOME and
TMPDIR. Controls are found through the AT-SPI tree by role and accessible name; clicks and
keys are real X input events (xdotool). Every wait is bounded. When a step fails, the
screen and the accessible tree are saved beside the step pictures.

A flow is a small script:

    from harness import run_flow

    def flow(desk):
        desk.start()
        notice = desk.window("MERIDA SIP", role="alert")
        desk.shot("notice")
        desk.key("Return")
        ...

    run_flow(flow)

CTest runs it with --veladesk, --vela and --screens (see tests/e2e/CMakeLists.txt).
"""

import argparse
import ctypes
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import traceback

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36

# One flow's whole budget; CTest's own timeout is set above it so that the harness always
# gets to clean up and save its evidence first.
FLOW_BUDGET_SECONDS = int(os.environ.get("VELA_E2E_BUDGET", "150"))
DEFAULT_TIMEOUT = 15.0
POLL_SECONDS = 0.1


class FlowFailure(AssertionError):
    """A check of the flow that did not hold."""


class FlowTimeout(FlowFailure):
    """The flow ran past its whole budget."""


_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # A child the harness starts dies with it, even when the harness itself is killed.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _children_of(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def _descendants_of(pid):
    result = []
    pending = [pid]
    while pending:
        for child in _children_of(pending.pop()):
            result.append(child)
            pending.append(child)
    return result


def _signal(pid, sig):
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        pass


def _read_line_from(fd, timeout, what):
    """Reads one line from a pipe the child writes to (the display number, the bus address)."""
    deadline = time.monotonic() + timeout
    data = b""
    os.set_blocking(fd, False)
    while not data.endswith(b"\n"):
        if time.monotonic() > deadline:
            raise FlowFailure("%s did not answer within %.0f s" % (what, timeout))
        try:
            chunk = os.read(fd, 256)
        except BlockingIOError:
            time.sleep(0.02)
            continue
        if not chunk:
            raise FlowFailure("%s closed its pipe without answering" % what)
        data += chunk
    os.close(fd)
    return data.decode().strip()


def _matches(expected, actual):
    if expected is None:
        return True
    if callable(expected):
        return bool(expected(actual))
    if isinstance(expected, re.Pattern):
        return expected.search(actual or "") is not None
    return actual == expected


def _as_set(value):
    if value is None:
        return None
    if isinstance(value, str):
        return {value}
    return set(value)


class Desk:
    """One flow's display, window manager, buses and program."""

    def __init__(self, flow, veladesk, vela, screens, bench_gen=None, size="1280x800"):
        self.flow = flow
        self.bench_gen = bench_gen
        self.veladesk = veladesk
        self.vela_path = vela
        self.screens = screens
        self.size = size
        self.work = tempfile.mkdtemp(prefix="vela-e2e-%s-" % flow)
        self.home = os.path.join(self.work, "home")
        self.tmp = os.path.join(self.work, "tmp")
        self.files = os.path.join(self.work, "arquivos")
        self.user = os.path.join(self.work, "user")  # HOME: file dialogs and Qt's own settings
        self.runtime = os.path.join(self.work, "run")
        for folder in (self.home, self.tmp, self.files, self.user, screens):
            os.makedirs(folder, exist_ok=True)
        os.makedirs(self.runtime, mode=0o700)
        self._processes = []  # (name, Popen), in start order
        self.program = None
        self.program_log = os.path.join(self.work, "veladesk.log")
        self.display = None
        self.bus = None
        self._app = None
        self._step = 0
        self._atspi = None
        # Firebird's lock folder of this world only, shared by vela and veladesk.
        self.env = dict(os.environ)
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                     "XAUTHORITY", "SESSION_MANAGER"):
            self.env.pop(name, None)
        self.env.update({
            "VELA_HOME": self.home,
            "HOME": self.user,
            "TMPDIR": self.tmp,
            "FIREBIRD_LOCK": os.path.join(self.work, "firebird"),
            # The accessibility bus puts its socket here: private to this world.
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })
        self.env.pop("QT_QPA_PLATFORM", None)

    # ----- the world -------------------------------------------------------------------

    def _spawn(self, name, argv, env=None, stdout=None, pass_fds=()):
        log = stdout if stdout is not None else open(os.path.join(self.work, name + ".log"), "wb")
        process = subprocess.Popen(argv, env=env or self.env, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, pass_fds=pass_fds, preexec_fn=_die_with_parent)
        self._processes.append((name, process))
        return process

    def start_display(self):
        read_end, write_end = os.pipe()
        self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size + "x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        self.display = ":" + _read_line_from(read_end, 20, "Xvfb")
        self.env["DISPLAY"] = self.display
        os.environ["DISPLAY"] = self.display

    def start_window_manager(self):
        self._spawn("openbox", ["openbox", "--sm-disable"])
        self.wait(lambda: "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
            text=True).stdout, 20, "openbox to manage the display")

    def start_buses(self):
        read_end, write_end = os.pipe()
        self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                             "--address=unix:dir=" + self.work, "--print-address=%d" % write_end],
                    pass_fds=(write_end,))
        os.close(write_end)
        self.bus = _read_line_from(read_end, 20, "dbus-daemon")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        # The accessibility bus of this session, started by us (not by activation) so that
        # it is one of the processes the harness stops.
        self._spawn("at-spi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

        def a11y_address():
            answer = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                     "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env,
                                    capture_output=True, text=True, timeout=5)
            found = re.search(r'string "([^"]+)"', answer.stdout)
            return found.group(1) if found else None

        # Qt and pyatspi both find it through the session bus.
        self.wait(a11y_address, 20, "the accessibility bus")

    def start(self, *args, data_file=None, wait_window=True):
        """The display, the window manager, the buses, then veladesk (args as on its command line)."""
        if self.display is None:
            self.start_display()
            self.start_window_manager()
            self.start_buses()
        self.start_program(*args, data_file=data_file)
        if wait_window:
            self.main_window()
            self.settle()
        return self

    TRANSIENT = ("Recalculando Totais", "Processando")

    def settle(self, timeout=60):
        """Waits until a window of veladesk has the focus and no progress window of the start
        (the automatic recalculation, the structure creation) is on screen: keys typed before
        go nowhere."""
        def settled():
            if any(name in self.TRANSIENT for _, name, _ in self.windows()):
                return None
            return self.active_window()

        return self.wait(settled, timeout, "veladesk to settle with the focus in one of its windows")

    def menu(self, *path):
        """Opens a command of the menu bar with the mouse: menu("Ferramentas", "Backup", "Fazer Backup...")."""
        main = self.main_window()
        bar = self.find("menu bar", within=main)
        node = self.find("menu item", path[0], within=bar)
        self.click(node)
        try:
            self.find("menu item", path[1], within=node, timeout=3)
        except FlowFailure:  # a menu left open closes on that click: open it again
            self.click(node)
        for name in path[1:]:
            node = self.find("menu item", name, within=node)
            self.wait(lambda: self.extents(node)[2] > 0 and self.enabled(node), what="menu item %r" % name)
            self.click(node)
        return node

    def start_program(self, *args, data_file=None):
        argv = [self.veladesk] + ([data_file] if data_file else []) + list(args)
        env = dict(self.env)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1"})
        log = open(self.program_log, "ab")
        self.program = self._spawn("veladesk", argv, env=env, stdout=log)
        self._app = None
        return self.program

    # ----- accessibility ---------------------------------------------------------------

    @property
    def atspi(self):
        if self._atspi is None:
            import pyatspi  # after the buses are in the environment
            from gi.repository import Atspi, GLib
            # Events about objects that are already gone: noise, not a failure.
            GLib.log_set_handler("dbind", GLib.LogLevelFlags.LEVEL_WARNING, lambda *args: None)
            Atspi.set_timeout(8000, 30000)
            self._atspi = pyatspi
        return self._atspi

    def app(self, timeout=DEFAULT_TIMEOUT):
        """The program's application node in the accessibility tree."""
        if self._app is not None:
            return self._app
        pid = self.program.pid

        def find():
            self.assert_alive()
            desktop = self.atspi.Registry.getDesktop(0)
            for application in desktop:
                if application is not None and application.get_process_id() == pid:
                    return application
            return None

        self._app = self.wait(find, timeout, "veladesk on the accessibility bus")
        self._app.set_cache_mask(0)  # always read the program's live tree
        return self._app

    @staticmethod
    def _state(node, state):
        try:
            return node.getState().contains(state)
        except Exception:
            return False

    def showing(self, node):
        return self._state(node, self.atspi.STATE_SHOWING)

    def enabled(self, node):
        return self._state(node, self.atspi.STATE_ENABLED)

    def checked(self, node):
        return self._state(node, self.atspi.STATE_CHECKED)

    def focused(self, node):
        return self._state(node, self.atspi.STATE_FOCUSED)

    def windows(self):
        """The program's top-level windows on screen: (role, name, node)."""
        result = []
        for node in self.app():
            if node is not None and self.showing(node):
                result.append((node.getRoleName(), node.name, node))
        return result

    def _search(self, root, name, roles, showing, limit):
        found = []
        pending = [root]
        visited = 0
        while pending and len(found) < limit:
            node = pending.pop(0)
            visited += 1
            try:
                children = list(node)
            except Exception:
                continue
            for child in children:
                if child is None:
                    continue
                try:
                    role = child.getRoleName()
                    if showing and not self.showing(child):
                        continue
                    if (roles is None or role in roles) and _matches(name, child.name):
                        found.append(child)
                    # Cells of big tables are searched only when a cell is asked for.
                    if role in ("table", "tree table") and not (roles and roles & {"table cell", "tree item"}):
                        continue
                    pending.append(child)
                except Exception:
                    continue
        return found

    def find_all(self, role=None, name=None, within=None, showing=True, limit=1000):
        return self._search(within or self.app(), name, _as_set(role), showing, limit)

    def find(self, role=None, name=None, within=None, timeout=DEFAULT_TIMEOUT, showing=True):
        """The first control with that role (or roles) and accessible name (text, regex or test)."""
        what = "%s %r%s" % ("/".join(sorted(_as_set(role))) if role else "control", name,
                            " in %r" % within.name if within is not None else "")

        def look():
            self.assert_alive()
            hits = self._search(within or self.app(), name, _as_set(role), showing, 1)
            return hits[0] if hits else None

        return self.wait(look, timeout, what)

    def absent(self, role=None, name=None, within=None, timeout=DEFAULT_TIMEOUT):
        """Waits until no such control is on screen."""
        self.wait(lambda: not self._search(within or self.app(), name, _as_set(role), True, 1),
                  timeout, "%s %r to go away" % (role, name))

    def window(self, name=None, role=("dialog", "alert", "frame", "window"), timeout=DEFAULT_TIMEOUT):
        """A top-level window of the program on screen, by title."""

        def look():
            self.assert_alive()
            for window_role, window_name, node in self.windows():
                if window_role in _as_set(role) and _matches(name, window_name):
                    return node
            return None

        return self.wait(look, timeout, "window %r" % (name,))

    def main_window(self, timeout=30):
        return self.window(re.compile(r"\(\d+\.\d+\.\d+\.\d+\)"), role="frame", timeout=timeout)

    def text(self, node):
        """What a control shows: the text of a field or label, otherwise its accessible name."""
        try:
            return node.queryText().getText(0, -1)
        except Exception:
            return node.name or ""

    def texts(self, within, role=("label", "text", "table cell", "push button", "check box", "radio button")):
        return [self.text(node) for node in self.find_all(role, within=within)]

    def rows(self, table):
        """The texts of a table's cells, row by row (through its table interface)."""
        grid = table.queryTable()
        return [[(grid.getAccessibleAt(row, column).name or "") for column in range(grid.nColumns)]
                for row in range(grid.nRows)]

    def row(self, table, match, column=0, timeout=DEFAULT_TIMEOUT):
        """The cells of the first row whose cell in that column matches (text, regex or test)."""
        def look():
            for cells in self.rows(table):
                if len(cells) > column and _matches(match, cells[column]):
                    return cells
            return None

        return self.wait(look, timeout, "a row with %r in column %d of %r" % (match, column, table.name))

    def focused_row(self, table):
        """The cells of the row that holds the table's focused cell, or None."""
        grid = table.queryTable()
        state = self.atspi.STATE_FOCUSED
        for row in range(grid.nRows):
            cells = [grid.getAccessibleAt(row, column) for column in range(grid.nColumns)]
            if any(self._state(cell, state) for cell in cells):
                return [cell.name or "" for cell in cells]
        return None

    def cell(self, table, row_match, column=0, match_column=0):
        """The cell in that column of the first row whose match_column matches (a test of the row's
        texts when row_match is callable with one argument, else text or regex)."""
        grid = table.queryTable()

        def look():
            for row in range(grid.nRows):
                cells = [grid.getAccessibleAt(row, c).name or "" for c in range(grid.nColumns)]
                if _matches(row_match, cells if callable(row_match) else cells[match_column]):
                    return grid.getAccessibleAt(row, column)
            return None

        return self.wait(look, DEFAULT_TIMEOUT, "a row %r of %r" % (row_match, table.name))

    def extents(self, node):
        box = node.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    # ----- input -----------------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True, timeout=20,
                       stdout=subprocess.DEVNULL)

    def click(self, node, button=1, double=False):
        """A real mouse click in the middle of the control."""
        x, y, width, height = self.extents(node)
        if width <= 0 or height <= 0:
            raise FlowFailure("%s %r has no place on screen to click" % (node.getRoleName(), node.name))
        # One xdotool run: the move and the click reach the server in this order. (Its --sync
        # waits many seconds when the pointer is already there.)
        self.xdotool("mousemove", x + width // 2, y + height // 2, "click", "--repeat", 2 if double else 1,
                     "--delay", 80, button)

    def press(self, role, name, within=None, timeout=DEFAULT_TIMEOUT):
        """Finds an enabled control and clicks it."""
        node = self.find(role, name, within=within, timeout=timeout)
        self.wait(lambda: self.enabled(node), timeout, "%s %r to be enabled" % (role, name))
        self.click(node)
        return node

    def key(self, *keys):
        """Key presses in the focused window, e.g. key("Return"), key("alt+s"), key("Tab", "Tab")."""
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)

    def type(self, text, delay_ms=12):
        self.xdotool("type", "--clearmodifiers", "--delay", delay_ms, text)

    def focus_on(self, node, timeout=DEFAULT_TIMEOUT):
        """Clicks a field and waits until it has the keyboard focus."""
        self.click(node)
        self.wait(lambda: self.focused(node), timeout, "focus on %r" % node.name)

    def active_window(self):
        """The program's window that has the keyboard (None when another program has it)."""
        for _, _, node in self.windows():
            if self._state(node, self.atspi.STATE_ACTIVE):
                return node
        return None

    def focus(self):
        """The control with the keyboard focus in the active window, or None."""
        window = self.active_window()
        if window is None:
            return None
        state = self.atspi.STATE_FOCUSED
        items = ("table cell", "list item", "tree item")
        focused_items = []
        pending = [window]
        while pending:
            node = pending.pop(0)
            for child in node:
                if child is None or not self.showing(child):
                    continue
                if child.getRoleName() in items:
                    # The current item of a view says "focused" whether or not its view has the
                    # focus: it counts only when no other control has it (a cell being edited).
                    if self._state(child, state):
                        focused_items.append(child)
                    continue
                if self._state(child, state):
                    # A table reports itself and its current cell: the cell is the answer.
                    deeper = [c for c in child if c is not None and self._state(c, state)]
                    return deeper[0] if deeper else child
                pending.append(child)
        return focused_items[0] if focused_items else None

    def wait_focus(self, role=None, name=None, timeout=DEFAULT_TIMEOUT):
        """The control that has the keyboard focus, once it is the one described."""

        def look():
            self.assert_alive()
            node = self.focus()
            if node is not None and (role is None or node.getRoleName() in _as_set(role)) \
                    and _matches(name, node.name):
                return node
            return None

        return self.wait(look, timeout, "keyboard focus on %s %r" % (role, name))

    def x_windows(self):
        """The program's windows as the window manager sees them, top of the stack last: dicts with
        id, title (_NET_WM_NAME), states (_NET_WM_STATE) and the geometry."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid)],
                               env=self.env, capture_output=True, text=True, timeout=20).stdout.split()
        stack = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], env=self.env, capture_output=True,
                               text=True, timeout=20).stdout
        order = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", stack)]
        windows = []
        for wid in map(int, found):
            props = subprocess.run(["xprop", "-id", str(wid), "_NET_WM_NAME", "_NET_WM_STATE",
                                    "_NET_WM_WINDOW_TYPE"], env=self.env, capture_output=True, text=True,
                                   timeout=20).stdout
            title = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', props)
            geometry = subprocess.run(["xdotool", "getwindowgeometry", str(wid)], env=self.env,
                                      capture_output=True, text=True, timeout=20).stdout
            place = re.search(r"Position: (-?\d+),(-?\d+).*\n\s*Geometry: (\d+)x(\d+)", geometry)
            windows.append({
                "id": wid,
                "title": title.group(1) if title else None,
                "states": re.findall(r"_NET_WM_STATE_\w+", props.split("_NET_WM_STATE(ATOM)")[-1].split("\n")[0]),
                "type": re.findall(r"_NET_WM_WINDOW_TYPE_\w+", props),
                "box": tuple(int(v) for v in place.groups()) if place else None,
                "stacked": order.index(wid) if wid in order else -1,
            })
        return sorted(windows, key=lambda w: w["stacked"])

    # ----- waits and checks ------------------------------------------------------------

    def wait(self, condition, timeout=DEFAULT_TIMEOUT, what="a condition"):
        """Polls condition() until it returns something true; fails after timeout seconds."""
        deadline = time.monotonic() + timeout
        last_error = None
        while True:
            try:
                value = condition()
                if value:
                    return value
            except FlowFailure:
                raise
            except Exception as error:  # the tree changes under us: try again
                last_error = error
            if time.monotonic() > deadline:
                detail = " (last error: %s)" % last_error if last_error else ""
                raise FlowFailure("timed out after %.0f s waiting for %s%s" % (timeout, what, detail))
            time.sleep(POLL_SECONDS)

    def hold(self, seconds, condition, what):
        """Checks that condition() stays true for a while (for what must NOT happen meanwhile)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not condition():
                raise FlowFailure("did not hold for %.0f s: %s" % (seconds, what))
            time.sleep(0.2)

    def alive(self):
        return self.program is not None and self.program.poll() is None

    def assert_alive(self):
        if self.program is not None and self.program.poll() is not None:
            code = self.program.returncode
            reason = "signal %s" % signal.Signals(-code).name if code < 0 else "exit status %d" % code
            raise FlowFailure("veladesk ended (%s)" % reason)

    def check(self, condition, message):
        if not condition:
            raise FlowFailure(message)

    def check_equal(self, actual, expected, what):
        if actual != expected:
            raise FlowFailure("%s: expected %r, got %r" % (what, expected, actual))

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        self.wait(lambda: self.program.poll() is not None, timeout, "veladesk to end")
        return self.program.returncode

    # ----- evidence --------------------------------------------------------------------

    def shot(self, step):
        """A picture of the whole screen: <screens>/<flow>-<NN>-<step>.png."""
        self._step += 1
        path = os.path.join(self.screens, "%s-%02d-%s.png" % (self.flow, self._step, step))
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=20, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def dump(self, node=None, depth=0, out=None, max_depth=25):
        """The accessible tree as text: role, name, states that matter, place on screen."""
        lines = out if out is not None else []
        node = node if node is not None else self.app(timeout=2)
        try:
            flags = []
            for flag, state in (("showing", self.atspi.STATE_SHOWING), ("focused", self.atspi.STATE_FOCUSED),
                                ("disabled", None), ("checked", self.atspi.STATE_CHECKED)):
                if state is None:
                    if not self.enabled(node) and depth > 0:
                        flags.append(flag)
                elif self._state(node, state):
                    flags.append(flag)
            box = ""
            if depth > 0:
                try:
                    box = " @%d,%d %dx%d" % self.extents(node)
                except Exception:
                    pass
            text = ""
            try:
                value = node.queryText().getText(0, 200)
                if value and value != node.name:
                    text = " text=%r" % value
            except Exception:
                pass
            lines.append("%s%s %r%s [%s]%s" % ("  " * depth, node.getRoleName(), node.name, text,
                                                ",".join(flags), box))
            if depth < max_depth:
                for index, child in enumerate(node):
                    if index >= 200:
                        lines.append("%s... %d children in all" % ("  " * (depth + 1), node.childCount))
                        break
                    if child is not None:
                        self.dump(child, depth + 1, lines, max_depth)
        except Exception as error:
            lines.append("%s<%s>" % ("  " * depth, error))
        return lines

    def save_failure(self):
        paths = []
        try:
            paths.append(self.shot("FAILED"))
        except Exception as error:
            print("harness: no screenshot: %s" % error, file=sys.stderr)
        tree_path = os.path.join(self.screens, "%s-FAILED-tree.txt" % self.flow)
        try:
            tree = self.dump() if self.alive() else ["veladesk is not running"]
        except Exception as error:
            tree = ["no accessible tree: %s" % error]
        with open(tree_path, "w") as out:
            out.write("\n".join(tree) + "\n")
        paths.append(tree_path)
        log_path = os.path.join(self.screens, "%s-FAILED-veladesk.log" % self.flow)
        if os.path.exists(self.program_log):
            shutil.copyfile(self.program_log, log_path)
            paths.append(log_path)
        return paths

    # ----- data preparation ------------------------------------------------------------

    def vela(self, *args, check=True, timeout=120, home=None):
        """Runs the command-line tool on this world's home (or another settings folder: opening a
        file records it there as the last one); returns the completed process."""
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "offscreen"
        if home is not None:
            os.makedirs(home, exist_ok=True)
            env["VELA_HOME"] = home
        result = subprocess.run([self.vela_path, "--silencioso"] + [str(a) for a in args], env=env,
                                capture_output=True, text=True, timeout=timeout)
        if check and result.returncode != 0:
            raise FlowFailure("vela %s: status %d\n%s%s" % (" ".join(map(str, args)), result.returncode,
                                                            result.stdout, result.stderr))
        return result

    def path(self, *parts):
        return os.path.join(self.files, *parts)

    @property
    def data_file(self):
        """The default data file of this world's home (the one veladesk opens first)."""
        return os.path.join(self.home, "vela.sipd")

    def prepare_quarter(self, apontamento="Agregada-nacional", contratacoes=("1=SNSS", "2=SNSS", "3=SNSS"),
                        nome="OPERADORA DE TESTE", trimestre="2014/04"):
        """A new default data file with the registration 99999-7 open (made with vela)."""
        self.vela("banco", "criar", self.data_file)
        args = ["--banco", self.data_file, "--trimestre", trimestre, "operadora", "incluir", "--registro", "999997",
                "--cnpj", "11222333000181", "--nome", nome, "--beneficiarios", "1000", "--apontamento", apontamento]
        for contratacao in contratacoes:
            args += ["--contratacao", contratacao]
        self.vela(*args)
        return self.data_file

    def movement_file(self, name="movimento.txt", profile="pequeno"):
        """A movement file of the benchmarks' generator for the registration of prepare_quarter():
        "pequeno" is about 1,100 national lines over the quarters 2014/02 to 2014/04."""
        if not self.bench_gen:
            raise FlowFailure("this flow needs the benchmarks' movement generator (VELA_BUILD_BENCH)")
        path = self.path(name)
        result = subprocess.run([self.bench_gen, "--perfil", profile, "--saida", path], env=self.env,
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise FlowFailure("vela_bench_gen: %s%s" % (result.stdout, result.stderr))
        return path

    def start_smtp(self):
        """A mail server on 127.0.0.1 for this world (Debian's python3-aiosmtpd, implicit TLS under
        a certificate made here and trusted through VELA_SMTP_CAINFO): start it before veladesk.
        Returns (port, a function that lists the messages received so far)."""
        folder = os.path.join(self.work, "smtp")
        os.makedirs(folder)
        cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       env=self.env, capture_output=True, timeout=60, check=True)
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        maildir = os.path.join(folder, "maildir")
        server = self._spawn("smtp", [sys.executable, "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:%d" % port,
                                      "--smtpscert", cert, "--smtpskey", key, "-c", "aiosmtpd.handlers.Mailbox",
                                      maildir])

        def listening():
            if server.poll() is not None:
                raise FlowFailure("the mail server ended: see %s" % os.path.join(self.work, "smtp.log"))
            with socket.socket() as client:
                client.settimeout(0.5)
                return client.connect_ex(("127.0.0.1", port)) == 0

        self.wait(listening, 20, "the mail server to listen")
        self.env["VELA_SMTP_CAINFO"] = cert

        def messages():
            new = os.path.join(maildir, "new")
            found = []
            for name in sorted(os.listdir(new)) if os.path.isdir(new) else []:
                with open(os.path.join(new, name), "rb") as message:
                    found.append(message.read())
            return found

        return port, messages

    # ----- the end ---------------------------------------------------------------------

    def close_program(self, timeout=DEFAULT_TIMEOUT):
        """Ends veladesk (SIGTERM, then SIGKILL) if it still runs."""
        if self.program is None or self.program.poll() is not None:
            return
        self.program.terminate()
        try:
            self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            self.program.kill()
            self.program.wait(5)

    def stop(self):
        """Stops every process this world started, newest first, and whatever they left behind."""
        for name, process in reversed(self._processes):
            if process.poll() is not None:
                continue
            strays = _descendants_of(process.pid)
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(5)
            for pid in strays:
                _signal(pid, signal.SIGKILL)
        # Orphans adopted by the harness (it is their subreaper): children of the buses.
        for pid in _descendants_of(os.getpid()):
            _signal(pid, signal.SIGKILL)
        for pid in _children_of(os.getpid()):
            try:
                os.waitpid(pid, 0)
            except ChildProcessError:
                pass
        shutil.rmtree(self.work, ignore_errors=True)


def _on_budget(signum, frame):
    raise FlowTimeout("the flow ran past its budget of %d s" % FLOW_BUDGET_SECONDS)


def _on_terminate(signum, frame):
    raise FlowFailure("stopped by signal %d" % signum)


def run_flow(flow, name=None):
    """Runs flow(desk) in a world of its own and exits: status 0 when every check held.

    The flow's name (for the pictures) comes from its file: flow_first_start.py is "first-start".
    """
    if name is None:
        name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
        name = re.sub(r"^flow_", "", name).replace("_", "-")
    parser = argparse.ArgumentParser()
    parser.add_argument("--veladesk", required=True)
    parser.add_argument("--vela", required=True)
    parser.add_argument("--screens", required=True)
    parser.add_argument("--bench-gen")
    options = parser.parse_args()
    _libc.prctl(PR_SET_CHILD_SUBREAPER, 1)
    signal.signal(signal.SIGALRM, _on_budget)
    signal.signal(signal.SIGTERM, _on_terminate)
    signal.signal(signal.SIGINT, _on_terminate)
    # This flow's pictures of an earlier run (not those of "import-cancel-no" for "import").
    own = re.compile(re.escape(name) + r"-(\d\d-|FAILED)")
    for old in os.listdir(options.screens) if os.path.isdir(options.screens) else []:
        if own.match(old):
            try:
                os.remove(os.path.join(options.screens, old))
            except FileNotFoundError:
                pass
    desk = Desk(name, options.veladesk, options.vela, options.screens, options.bench_gen)
    started = time.monotonic()
    status = 0
    signal.alarm(FLOW_BUDGET_SECONDS)
    try:
        flow(desk)
    except BaseException as error:
        signal.alarm(0)
        status = 1
        signal.alarm(30)  # the evidence and the clean-up are bounded too
        try:
            traceback.print_exc()
            print("FLOW %s FAILED: %s" % (name, error), file=sys.stderr)
            if desk.display is not None:
                for path in desk.save_failure():
                    print("  evidence: %s" % path, file=sys.stderr)
            if os.path.exists(desk.program_log):
                with open(desk.program_log, errors="replace") as log:
                    tail = log.read()[-3000:]
                if tail.strip():
                    print("--- veladesk output (end) ---\n" + tail, file=sys.stderr)
        except BaseException as evidence_error:
            print("harness: evidence incomplete: %s" % evidence_error, file=sys.stderr)
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        desk.stop()
    print("flow %s: %s in %.1f s" % (name, "passed" if status == 0 else "FAILED", time.monotonic() - started))
    sys.exit(status)
