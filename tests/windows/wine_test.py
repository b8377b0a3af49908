#!/usr/bin/env python3
"""The Windows program under wine, on the X display named in DISPLAY.

    wine_test.py prefix-setup | prefix-cleanup
    wine_test.py pictures | layout | captures | window | sharp-fill | task | settings | installer |
                 record | destroyed | options | language | curves | package | task-table

The settings come from the environment: WINEPREFIX (the test run's own prefix, made by
prefix-setup and ended by prefix-cleanup), DYNCHAR_EXE and DYNCHAR_CURVE_SETS_EXE (the Windows
build's programs), DYNCHAR_HEADLESS_PICTURES, DYNCHAR_NATIVE_CURVE_SETS and DYNCHAR_NATIVE_TASK_TABLE
(the native build's tools the Windows program is compared with), DYNCHAR_FAILURE_DIR (where the pictures of a failure
are kept).

What the window shows is read from the X server (XGetImage through libX11) and compared, byte
for byte, with the pictures the headless back-end composes for the same keys. Every wait has a
deadline; every process a test starts is killed when the test ends, however it ends.
"""

import concurrent.futures
import ctypes
import ctypes.util
import getpass
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

ENV = os.environ
EXE = ENV.get("DYNCHAR_EXE", "")
FAILURES = pathlib.Path(ENV.get("DYNCHAR_FAILURE_DIR", tempfile.gettempdir()))
PACED_S = 1.010  # 505 columns, 2 ms before each
# Where the package test leaves the installer for the installer test.
PACKAGES = pathlib.Path(ENV.get("DYNCHAR_PACKAGE_DIR", tempfile.gettempdir()))

# The key names of headless_pictures, as xdotool names the keys.
NAMED_KEYS = {"enter": "Return", "esc": "Escape", "backspace": "BackSpace", "up": "Up", "down": "Down"}
# Characters by their X key names, for xdotool key.
CHARACTER_KEYS = {" ": "space", ".": "period", ",": "comma", "-": "minus", "й": "Cyrillic_shorti"}


class Failure(Exception):
    pass


def wine_environment():
    env = dict(ENV)
    env["WINEDEBUG"] = "-all"
    # No offer to install Mono or Gecko, and no menu entries or file types of the test made on the
    # machine itself (winemenubuilder would copy the Start menu entry into the desktop's menu).
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;winemenubuilder.exe=d"
    return env


def run(command, timeout_s=20, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout_s, **kwargs)


def run_wine(args, timeout_s=60, env=None):
    """A Windows program under wine, its output through files: wine's own processes, which
    outlive the program, would hold a pipe open, and the test wait for its end."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(["wine", *args], stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                              env=env or wine_environment(), timeout=timeout_s)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(done.args, done.returncode, out.read().decode(errors="replace"),
                                           err.read().decode(errors="replace"))


# --- The X display ----------------------------------------------------------------------------

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Display:
    """The X server, read directly: a window's pixels in a few milliseconds."""

    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.error_handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        self.x.XSetErrorHandler(self.error_handler)  # a window that goes away is no crash
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the X display " + ENV.get("DISPLAY", "(DISPLAY is not set)"))

    def grab(self, window, left, top, width, height):
        """The pixels as bytes B, G, R, 0 each, row by row; None while the window cannot be read."""
        image = self.x.XGetImage(self.display, window, left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        try:
            ximage = image.contents
            if ximage.bits_per_pixel != 32:
                raise Failure(f"the display has {ximage.bits_per_pixel} bits a pixel, not 32")
            row_bytes = width * 4
            raw = ctypes.string_at(ximage.data, ximage.bytes_per_line * height)
            rows = bytearray(b"".join(raw[y * ximage.bytes_per_line:y * ximage.bytes_per_line + row_bytes]
                                      for y in range(height)))
            rows[3::4] = bytes(len(rows) // 4)
            return bytes(rows)
        finally:
            self.x.XFree(image.contents.data)
            self.x.XFree(image)


def picture_bytes(png):
    """A PNG's pixels as bytes B, G, R, 0 each, and its size."""
    size = run(["identify", "-format", "%w %h", str(png)]).stdout.split()
    width, height = int(size[0]), int(size[1])
    rgb = subprocess.run(["convert", str(png), "-depth", "8", "rgb:-"], capture_output=True, check=True,
                         timeout=20).stdout
    bgrx = bytearray(width * height * 4)
    bgrx[0::4], bgrx[1::4], bgrx[2::4] = rgb[2::3], rgb[1::3], rgb[0::3]
    return bytes(bgrx), width, height


def keep(name, bgrx, width, height):
    """Writes the pixels as FAILURES/name.png and says where."""
    FAILURES.mkdir(parents=True, exist_ok=True)
    path = FAILURES / f"{name}.png"
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "bgra:-", "-alpha", "off", str(path)],
                   input=bgrx, timeout=20, check=False)
    return path


class Expected:
    """The pictures of the headless back-end for a script of keys: picture n is that of wait n."""

    def __init__(self, script):
        self.pictures = {}
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([ENV["DYNCHAR_HEADLESS_PICTURES"], folder, *script], check=True, timeout=60,
                           stdout=subprocess.DEVNULL)
            n = 1
            while (pathlib.Path(folder) / f"wait-{n}.png").exists():
                phases = [picture_bytes(pathlib.Path(folder) / f"wait-{n}.png")]
                blink = pathlib.Path(folder) / f"wait-{n}-blink.png"
                if blink.exists():
                    phases.append(picture_bytes(blink))
                self.pictures[n] = phases
                n += 1

    def __len__(self):
        return len(self.pictures)


# --- The program ------------------------------------------------------------------------------

class Program:
    """dynchar.exe under wine in a folder of its own, with its window found and focused."""

    def __init__(self, display, name, args=(), folder=None, scale=1, exe=EXE):
        self.display, self.name = display, name
        self.folder = pathlib.Path(folder or tempfile.mkdtemp(prefix="dynchar-wine-"))
        self.own_folder = folder is None
        self.scale = scale
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(["wine", str(exe), "--scale", str(scale), *args], cwd=self.folder,
                                        env=wine_environment(), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)
        found = run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^dynchar"], timeout_s=30)
        ids = found.stdout.split() if found else []
        if not ids:
            self.close()
            raise Failure(f"{name}: no window of dynchar.exe appeared within 30 s")
        self.window = int(ids[0])
        self.focus()

    def alive(self):
        return self.process.poll() is None

    def focus(self):
        if run(["xdotool", "windowfocus", "--sync", str(self.window)], timeout_s=10).returncode != 0:
            raise Failure(f"{self.name}: the window could not be focused")

    def size(self):
        out = run(["xdotool", "getwindowgeometry", str(self.window)]).stdout
        width, height = out.split("Geometry: ")[1].split()[0].split("x")
        return int(width), int(height)

    def title(self):
        return run(["xdotool", "getwindowname", str(self.window)]).stdout.rstrip("\n")

    def key(self, *names):
        if run(["xdotool", "key", "--clearmodifiers", *names], timeout_s=10).returncode != 0:
            raise Failure(f"{self.name}: xdotool could not send {names}")

    def press(self, script_key):
        """A key as headless_pictures names it, or one character."""
        if script_key in NAMED_KEYS:
            self.key(NAMED_KEYS[script_key])
        else:
            for character in script_key:
                self.key(CHARACTER_KEYS.get(character, character))

    def shot(self, width=640, height=480, left=0, top=0):
        """The picture in the window at the scale it was started with: every scale-th pixel."""
        grabbed = self.display.grab(self.window, left, top, width * self.scale, height * self.scale)
        if grabbed is None or self.scale == 1:
            return grabbed
        row_bytes = width * self.scale * 4
        rows = [grabbed[y * self.scale * row_bytes:(y * self.scale + 1) * row_bytes] for y in range(height)]
        out = bytearray()
        for row in rows:
            pixels = [row[x * self.scale * 4:x * self.scale * 4 + 4] for x in range(width)]
            out += b"".join(pixels)
        return bytes(out)

    def await_picture(self, phases, what, seconds=10):
        """Waits until the window shows the picture (any of its blink phases); the time it took."""
        start = time.monotonic()
        last = None
        while True:
            for bgrx, width, height in phases:
                # A 640 x 400 text screen stands centred in the 640 x 480 window.
                last = self.shot(width, height, 0, (480 - height) // 2 * self.scale)
                if last == bgrx:
                    return time.monotonic() - start
            if time.monotonic() - start > seconds or not self.alive():
                _, width, height = phases[0]
                path = keep(f"wine-{self.name}", last or b"", width, height) if last else "(nothing read)"
                raise Failure(f"{self.name}: {what}: not shown within {seconds} s"
                              f"{'' if self.alive() else ' (the program ended)'}; the window showed {path}")
            time.sleep(0.005)

    def expect_exit(self, status, seconds=10):
        try:
            got = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"{self.name}: the program did not end within {seconds} s")
        if got != status:
            self.stderr.seek(0)
            raise Failure(f"{self.name}: ended with status {got}, not {status}; stderr: "
                          f"{self.stderr.read().decode(errors='replace')[:500]}")

    def close(self):
        if self.alive():
            self.process.kill()
            self.process.wait(timeout=10)
        self.stderr.close()
        if self.own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)


def one_key_each(script):
    """The script with its texts split into their characters: one wait a key."""
    return [key for item in script for key in ([item] if item in NAMED_KEYS else list(item))]


def play(program, expected, keys, first_wait, name):
    """Presses the keys, one at a time, and compares the picture of each following wait."""
    keys = one_key_each(keys)
    for i, key in enumerate(keys):
        program.press(key)
        n = first_wait + i + 1
        if n not in expected.pictures:
            raise Failure(f"{name}: the headless run has no picture for wait {n}")
        program.await_picture(expected.pictures[n], f"wait {n} (after {key!r})")
    return first_wait + len(keys)


# --- The tests --------------------------------------------------------------------------------

def prefix_setup():
    prefix = pathlib.Path(ENV["WINEPREFIX"])
    run(["wineserver", "-k"], env=wine_environment())
    shutil.rmtree(prefix, ignore_errors=True)
    prefix.parent.mkdir(parents=True, exist_ok=True)
    start = time.monotonic()
    # The server and the prefix's own processes outlive this test: they get no pipe of a test to
    # hold open, and the server stays until prefix-cleanup ends it.
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    subprocess.run(["wineserver", "-p"], env=wine_environment(), timeout=30, **quiet)
    made = subprocess.run(["wineboot", "-i"], env=wine_environment(), timeout=120, **quiet)
    if made.returncode != 0:
        raise Failure(f"wineboot -i failed with status {made.returncode}")
    print(f"# a fresh wine prefix in {time.monotonic() - start:.1f} s")


def prefix_cleanup():
    run(["wineserver", "-k"], env=wine_environment())
    shutil.rmtree(ENV["WINEPREFIX"], ignore_errors=True)


def test_pictures(display):
    """The menu and its wrap, the title page, a study run with its re-entry, and Esc at the end:
    the same pictures as the headless back-end's, wait for wait."""
    menu_keys = ["down", "down", "down", "up", "up", "H", "P"]
    title_keys = ["enter", "x", "up"]  # from "Titulka", marked after the menu keys
    reach = ["enter", "x", "1", "backspace", "2", "enter", "o",
             "0.5", "enter", "1.5", "enter", "-0.5", "enter", "1", "enter", "0.25", "enter", "1.5", "enter"]
    reentry = ["enter", "3"]
    end = ["esc", "esc"]
    script = menu_keys + title_keys + reach + reentry + ["enter"] + end
    expected = Expected(script)
    program = Program(display, "pictures")
    try:
        program.await_picture(expected.pictures[1], "the menu")
        if program.title() != "dynchar":
            raise Failure(f"the window's title is {program.title()!r}")
        wait = play(program, expected, menu_keys + title_keys + reach + reentry, 1, "pictures")
        # The re-entered curve, timed from the Enter that asks for it to the whole curve shown.
        program.press("enter")
        seconds = program.await_picture(expected.pictures[wait + 1], "the re-entered curve")
        print(f"# pace of one curve under wine: {seconds:.3f} s ({(seconds / PACED_S - 1) * 100:+.2f} % off "
              f"{PACED_S:.3f} s)")
        wait = play(program, expected, end, wait + 1, "pictures")
        if wait != len(expected):
            raise Failure(f"{len(expected) - wait} pictures of the headless run were not compared")
        program.key("Escape")
        program.expect_exit(0)
    finally:
        program.close()


def test_layout(display):
    """The Ukrainian layout: й on the legend screen chooses Q, and 0,5 with a decimal comma."""
    keys = ["enter", "x", "1", "enter", "й", "1 0 1 0 1 0", "enter", "enter", "0,5", "enter", "esc"]
    expected = Expected(keys)
    if run(["setxkbmap", "-layout", "ua"]).returncode != 0:
        raise Failure("setxkbmap could not set the layout ua")
    program = Program(display, "layout")
    try:
        program.await_picture(expected.pictures[1], "the menu")
        play(program, expected, keys, 1, "layout")
    finally:
        program.close()
        run(["setxkbmap", "-layout", "us"])


def saved_name(title):
    prefix = "dynchar \u2014 saved "
    if not title.startswith(prefix):
        raise Failure(f"the title says {title!r}, not that a picture was saved")
    return title[len(prefix):]


def await_title(program, test, what, seconds=5):
    deadline = time.monotonic() + seconds
    while True:
        title = program.title()
        if test(title):
            return title
        if time.monotonic() > deadline:
            raise Failure(f"{program.name}: {what}: the title says {title!r}")
        time.sleep(0.05)


def same_picture(png, phases):
    return picture_bytes(png)[0] == phases[0][0]


def test_captures(display):
    """Ctrl+F5 and PrintScreen write whole PNGs of the screen into the current folder (the notice
    over the window's picture left out), a folder that cannot be written gives the title's message
    and the next folder, and nothing is lost."""
    expected = Expected(["down"])
    menu, marked = expected.pictures[1], expected.pictures[2]
    program = Program(display, "captures")
    try:
        program.await_picture(menu, "the menu")
        program.key("ctrl+F5")
        name = saved_name(await_title(program, lambda t: "saved" in t, "after Ctrl+F5"))
        if "\\" in name or not (program.folder / name).is_file():
            raise Failure(f"Ctrl+F5 saved {name!r}, which is not a file in the current folder")
        if not same_picture(program.folder / name, menu):
            raise Failure(f"{name} is not the menu's picture (kept in {shutil.copy(program.folder / name, FAILURES)})")
        # The notice stands over the window's picture for a while, and never in the file.
        deadline = time.monotonic() + 2
        while program.shot() == menu[0][0]:
            if time.monotonic() > deadline:
                raise Failure("no notice over the picture after Ctrl+F5")
            time.sleep(0.02)
        program.press("down")
        program.await_picture(marked, "the second item marked")
        program.key("Print")
        second = saved_name(await_title(program, lambda t: "saved" in t and name not in t, "after PrintScreen"))
        if not same_picture(program.folder / second, marked):
            raise Failure(f"{second} is not the picture of the screen")
        await_title(program, lambda t: t == "dynchar", "the title's message ends", seconds=6)
        # The current folder taken away: the picture goes into the Pictures folder.
        shutil.rmtree(program.folder)
        program.key("ctrl+F5")
        elsewhere = saved_name(await_title(program, lambda t: "saved" in t, "with the current folder gone"))
        unix = run_wine(["winepath", "-u", elsewhere]).stdout.strip()
        if "Pictures" not in elsewhere or not unix or not same_picture(unix, marked):
            raise Failure(f"without a current folder the picture went to {elsewhere!r} ({unix})")
        os.remove(unix)
        program.press("up")
        program.await_picture(menu, "the menu after the pictures")
        program.key("Escape")
        program.expect_exit(0)
    finally:
        program.close()

    chosen = pathlib.Path(tempfile.mkdtemp(prefix="dynchar-chosen-"))
    program = Program(display, "captures-chosen", ["--captures", str(chosen)])
    try:
        program.await_picture(menu, "the menu")
        chosen.rmdir()
        program.key("ctrl+F5")
        await_title(program, lambda t: t.startswith("dynchar \u2014 cannot save: ") and str(chosen).split("/")[-1] in t,
                    "with the chosen folder gone")
        chosen.mkdir()
        program.key("ctrl+F5")
        name = saved_name(await_title(program, lambda t: "saved" in t, "with the chosen folder back"))
        pictures = list(chosen.glob("dynchar-*.png"))
        if len(pictures) != 1 or not same_picture(pictures[0], menu) or pictures[0].name not in name:
            raise Failure(f"the chosen folder holds {pictures}, the title named {name!r}")
        if list(chosen.glob("*.tmp")):
            raise Failure("a temporary file was left in the chosen folder")
        program.press("down")
        program.await_picture(marked, "the program goes on after the failed save")
    finally:
        program.close()
        shutil.rmtree(chosen, ignore_errors=True)


def test_window(display):
    """--scale 2 doubles every pixel; Alt+Enter fills the monitor with the picture at the largest
    whole factor, centred on black, and back; Alt+F4 closes the window and ends the program with
    status 0."""
    expected = Expected([])
    menu = expected.pictures[1]
    program = Program(display, "window", scale=2)
    try:
        if program.size() != (1280, 960):
            raise Failure(f"with --scale 2 the window is {program.size()}")
        program.await_picture(menu, "the menu at scale 2")
    finally:
        program.close()

    program = Program(display, "window")
    try:
        program.await_picture(menu, "the menu")
        screen = run(["xdpyinfo"]).stdout.split("dimensions:")[1].split()[0].split("x")
        width, height = int(screen[0]), int(screen[1])
        factor = min(width // 640, height // 480)
        program.key("alt+Return")
        deadline = time.monotonic() + 10
        while program.size() != (width, height):
            if time.monotonic() > deadline:
                raise Failure(f"after Alt+Enter the window is {program.size()}, not {width} x {height}")
            time.sleep(0.05)
        left, top = (width - 640 * factor) // 2, (height - 480 * factor) // 2
        program.scale = factor
        deadline = time.monotonic() + 10
        while program.shot(640, 480, left, top) != menu[0][0]:
            if time.monotonic() > deadline:
                raise Failure(f"the fullscreen window does not show the menu scaled {factor} times at {left}, {top}")
            time.sleep(0.05)
        bands = [(0, 0, width, top), (0, top + 480 * factor, width, top), (0, 0, left, height),
                 (left + 640 * factor, 0, left, height)]
        for band in bands:
            if band[2] > 0 and band[3] > 0 and any(display.grab(program.window, *band) or b"\1"):
                raise Failure(f"the fullscreen border {band} is not black")
        program.scale = 1
        program.key("alt+Return")
        deadline = time.monotonic() + 10
        while program.size() != (640, 480):
            if time.monotonic() > deadline:
                raise Failure(f"after Alt+Enter again the window is {program.size()}")
            time.sleep(0.05)
        program.await_picture(menu, "the menu in the window again")
        program.key("alt+F4")
        program.expect_exit(0)
    finally:
        program.close()


def test_record(display):
    """A curve that cannot be appended to the record is told in the window's title (and over the
    picture), and the title then says that the record is not kept; the program goes on."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="dynchar-wine-record-"))
    record = folder / "r.csv"
    program = Program(display, "record", args=["--record", "r.csv"], folder=folder)
    try:
        program.await_picture(Expected([]).pictures[1], "the menu")
        # The start made the file; a folder in its place refuses every line.
        record.unlink()
        record.mkdir()
        for key in ["enter", "x", "1", "enter", "q", "1", "enter", "2", "enter", "1", "enter", "0", "enter",
                    "1", "enter", "0", "enter"]:
            program.press(key)
            time.sleep(0.05)
        await_title(program, lambda title: title.startswith(
            "dynchar \u2014 cannot append this curve to the record 'r.csv': "), "the record's failure", seconds=15)
        await_title(program, lambda title: title == "dynchar (record not kept)", "the title after the message",
                    seconds=15)
        if not program.alive():
            raise Failure("the program ended")
    finally:
        program.close()
        shutil.rmtree(folder, ignore_errors=True)


def test_destroyed(display):
    """A window destroyed from outside (its X window, which wine tells the program nothing of)
    ends the program, as closing it does, within seconds."""
    program = Program(display, "destroyed")
    try:
        program.await_picture(Expected([]).pictures[1], "the menu")
        if run(["xdotool", "windowclose", str(program.window)], timeout_s=10).returncode != 0:
            raise Failure("xdotool could not destroy the window")
        program.expect_exit(0, seconds=10)
    finally:
        program.close()


def test_sharp_fill(display):
    """With --sharp-fill the window of 640 x 480 shows the menu as always; made 1000 x 750, which
    no whole factor fills (1.5625), it shows the menu filling it, with no black border."""
    menu = Expected([]).pictures[1]
    program = Program(display, "sharp-fill", args=("--sharp-fill",))
    try:
        program.await_picture(menu, "the menu at 640 x 480")
        # On the display whole, so that every pixel can be read.
        run(["xdotool", "windowmove", "--sync", str(program.window), "0", "0"], timeout_s=10)
        run(["xdotool", "windowsize", "--sync", str(program.window), "1000", "750"], timeout_s=10)
        background = menu[0][0][:4]  # the menu's light green at (0, 0)
        edges = [(0, 0, 1000, 1), (0, 749, 1000, 1), (0, 0, 1, 750), (999, 0, 1, 750), (0, 375, 1000, 1)]
        deadline = time.monotonic() + 10
        while True:
            grabbed = [display.grab(program.window, *edge) for edge in edges] if program.size() == (1000, 750) else []
            if grabbed and all(g is not None and g[:4] == background and g[-4:] == background and
                               all(g[i:i + 3] != b"\0\0\0" for i in range(0, len(g), 4)) for g in grabbed):
                break
            if time.monotonic() > deadline:
                raise Failure(f"at {program.size()} the menu does not fill the window to its edges")
            time.sleep(0.05)
        program.key("alt+F4")
        program.expect_exit(0)
    finally:
        program.close()


def test_settings(display):
    """A settings file never stops the program: a folder of pictures and a record file that cannot
    be written are left out, each said on standard error and, one after the other, in the title."""
    home = pathlib.Path(tempfile.mkdtemp(prefix="dynchar-wine-settings-"))
    (home / "dynchar").mkdir()
    (home / "dynchar" / "dynchar.conf").write_text("captures = Z:\\no\\such\\folder\n"
                                                   "record = Z:\\no\\such\\folder\\r.csv\n")
    # The settings of the test's own folder alone, not those of the machine.
    ENV.update({"XDG_CONFIG_HOME": str(home), "XDG_CONFIG_DIRS": str(home / "none")})
    program = Program(display, "settings")
    try:
        await_title(program, lambda t: t.startswith("dynchar \u2014 settings: captures = Z:\\no\\such\\folder: "),
                    "the first notice")
        program.stderr.seek(0)
        said = program.stderr.read().decode(errors="replace")
        for line in ("dynchar: settings: captures = Z:\\no\\such\\folder: cannot save pictures there",
                     "dynchar: settings: record = Z:\\no\\such\\folder\\r.csv: cannot write there"):
            if line not in said:
                raise Failure(f"standard error lacks {line!r}: {said[:500]!r}")
        await_title(program, lambda t: t.startswith("dynchar \u2014 settings: record = "), "the second notice",
                    seconds=10)
        program.key("Escape")
        program.expect_exit(0)
    finally:
        program.close()
        shutil.rmtree(home, ignore_errors=True)


def test_options():
    """The command line as everywhere: --help and --version print and end with 0, a bad option or
    a folder that cannot be written gives the usage and 2, before any window opens."""
    cases = [
        (["--help"], 0, "stdout", "Usage: dynchar"),
        (["--version"], 0, "stdout", "dynchar "),
        (["--bogus"], 2, "stderr", "unknown option '--bogus'"),
        (["--scale", "0"], 2, "stderr", "Usage: dynchar"),
        (["--captures", "Z:\\no\\such\\folder"], 2, "stderr", "--captures: cannot save pictures in"),
    ]
    failures = []
    for args, status, stream, text in cases:
        done = run_wine([EXE, *args], timeout_s=30)
        out = done.stdout if stream == "stdout" else done.stderr
        if done.returncode != status or text not in out:
            failures.append(f"{args}: status {done.returncode}, {stream} {out[:300]!r}")
    if failures:
        raise Failure("\n".join(failures))


TASK_KEYS = ["dynchar", "kpi-2027"]


def test_task_table():
    """The lab task's variants 1 to 999 under the built-in key and a lab's: the table that
    --task-answers prints is the native build's, line for line."""
    failures = []
    for key in TASK_KEYS:
        native = run([ENV["DYNCHAR_NATIVE_TASK_TABLE"], key], timeout_s=30).stdout
        done = run_wine([EXE, "--task-answers", "1-999", "--task-key", key], timeout_s=30)
        table = done.stdout.replace("\r\n", "\n")
        if done.returncode != 0 or native.count("\n") != 1000 or table != native:
            differing = [i for i, (a, b) in enumerate(zip(table.split("\n"), native.split("\n"))) if a != b][:3]
            failures.append(f"{key}: status {done.returncode}, {table.count(chr(10))} lines, differing lines {differing}")
    if failures:
        raise Failure("\n".join(failures))


def test_task(display):
    """The lab task of variant 17: the pictures of the headless run with --task=17, a model typed
    with decimal commas, a second attempt, and the summary after Esc; a key then ends it."""
    keys = ["1,3 0 1", "enter", "enter", "0,5", "enter", "0", "enter", "2", "enter", "esc"]
    expected = Expected(["--task=17", *keys])
    program = Program(display, "task", args=["--task=17"])
    try:
        program.await_picture(expected.pictures[1], "the element's curve")
        if program.title() != "dynchar (task)":
            raise Failure(f"the window's title is {program.title()!r}")
        wait = play(program, expected, keys, 1, "task")
        if wait != len(expected):
            raise Failure(f"{len(expected) - wait} pictures of the headless run were not compared")
        program.key("x")
        program.expect_exit(0)
    finally:
        program.close()


def curve_lines(command, sets, chunks=2):
    """The lines of curve_sets FIRST COUNT for every set, in chunks run side by side."""
    size = (sets + chunks - 1) // chunks
    outputs = [tempfile.TemporaryFile() for _ in range(0, sets, size)]
    processes = [subprocess.Popen([*command, str(first), str(min(size, sets - first))], stdout=out,
                                  env=wine_environment(), stdin=subprocess.DEVNULL)
                 for first, out in zip(range(0, sets, size), outputs)]
    lines = []
    try:
        for process, out in zip(processes, outputs):
            if process.wait(timeout=300) != 0:
                raise Failure(f"{command[-1]} ended with {process.returncode}")
            out.seek(0)
            lines += out.read().decode().replace("\r\n", "\n").splitlines()
    finally:
        for process, out in zip(processes, outputs):
            if process.poll() is None:
                process.kill()
            out.close()
    if len(lines) != sets:
        raise Failure(f"{command[-1]} gave {len(lines)} lines for {sets} sets")
    return lines


def test_curves():
    """The curves of 100,000 random parameter sets and the examples: the Windows build computes
    every row and every value as the native Linux build does with the same correctly rounded pow,
    exp, sin and cos (both have the x87 long double). How many sets the C library's own functions
    draw otherwise is printed: glibc rounds pow and exp wrongly in about one call in 2,000."""
    sets = int(ENV.get("DYNCHAR_CURVE_SETS", "100000")) + 9
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor() as pool:
        runs = [pool.submit(curve_lines, command, sets) for command in (
            ["wine", ENV["DYNCHAR_CURVE_SETS_EXE"]], [ENV["DYNCHAR_NATIVE_ROUNDED_CURVE_SETS"]],
            [ENV["DYNCHAR_NATIVE_CURVE_SETS"]])]
        windows, rounded, glibc = (run.result() for run in runs)
    differ = [(a, b) for a, b in zip(rounded, windows) if a != b]
    rows_differ = sum(1 for a, b in zip(glibc, windows) if a.split()[7] != b.split()[7])
    print(f"# {sets} parameter sets in {time.monotonic() - start:.1f} s: {len(differ)} differ from the native "
          f"build's with the same functions; {rows_differ} draw other rows with glibc's functions")
    if differ:
        raise Failure("first differences (native, Windows):\n" + "\n".join(f"{a}\n{b}" for a, b in differ[:5]))


# The DLLs a Windows 10 or 11 PC has without anything installed, as objdump names them.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "ole32.dll", "shell32.dll", "winmm.dll",
               "advapi32.dll", "comctl32.dll", "shlwapi.dll", "windowscodecs.dll", "oleaut32.dll"}


def test_package():
    """The program is one static .exe; cpack makes the portable zip and the installer; the
    installer installs for the user alone, with a Start menu entry and an uninstaller, and the
    uninstaller takes everything away again."""
    dump = run(["x86_64-w64-mingw32-objdump", "-p", EXE]).stdout
    dlls = {line.split("DLL Name:")[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}
    if not dlls or not dlls <= SYSTEM_DLLS:
        raise Failure(f"dynchar.exe needs DLLs beyond the system's: {sorted(dlls - SYSTEM_DLLS)}")
    print(f"# dynchar.exe: {os.path.getsize(EXE) // 1024} kB, DLLs {', '.join(sorted(dlls))}")

    version = ENV["DYNCHAR_VERSION"]
    expected = {"dynchar.exe", "README.md", "README.uk.md", "LICENSE", "THIRD-PARTY-NOTICES.txt", "docs"}
    with tempfile.TemporaryDirectory() as scratch:
        made = run([ENV["DYNCHAR_CPACK"], "--config", ENV["DYNCHAR_CPACK_CONFIG"], "-B", scratch], timeout_s=120)
        if made.returncode != 0:
            raise Failure(f"cpack failed: {made.stdout[-800:]}{made.stderr[-800:]}")
        zip_path = pathlib.Path(scratch) / f"dynchar-{version}-windows-x64.zip"
        setup = pathlib.Path(scratch) / f"dynchar-{version}-setup.exe"
        if not zip_path.is_file() or not setup.is_file():
            raise Failure(f"cpack made {sorted(p.name for p in pathlib.Path(scratch).iterdir())}")
        listed = run(["unzip", "-Z1", str(zip_path)]).stdout.split()
        folder = "dynchar/"  # the same in every version: a shortcut into it stays right
        # What the folder holds at its top; docs/ holds the README's pages and pictures.
        if {name[len(folder):].split("/")[0] for name in listed if name.startswith(folder) and name != folder} != expected:
            raise Failure(f"the zip holds {listed}")
        if f"{folder}docs/lab.md" not in listed:
            raise Failure(f"the zip holds no docs/lab.md: {listed}")
        print(f"# the zip: {zip_path.stat().st_size // 1024} kB, the installer: {setup.stat().st_size // 1024} kB")
        # The version resource of setup.exe: each string a UTF-16 key, its end, a padding to 32
        # bits and the value (the resources are not compressed).
        resources = setup.read_bytes()
        for key, value in (("ProductName", "dynchar"), ("ProductVersion", version), ("FileVersion", version)):
            if not re.search(re.escape(key.encode("utf-16-le")) + b"\0\0(\0\0)?" + re.escape(value.encode("utf-16-le")),
                             resources):
                raise Failure(f"setup.exe has no version resource {key} {value}")

        # The user's folders of the prefix, as wine names them after the user.
        profile = pathlib.Path(ENV["WINEPREFIX"]) / "drive_c" / "users" / getpass.getuser() / "AppData"
        installed = profile / "Local" / "Programs" / "dynchar"
        shortcut = profile / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "dynchar.lnk"
        local = "C:\\users\\" + getpass.getuser() + "\\AppData\\Local"
        key = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\dynchar"
        stage = time.monotonic()
        if run_wine([str(setup), "/S"]).returncode != 0:
            raise Failure("the installer failed")
        files = {p.name for p in installed.iterdir()} if installed.is_dir() else set()
        if files != expected | {"uninstall.exe"}:
            raise Failure(f"the installer put {sorted(files)} into {installed}")
        if not shortcut.is_file():
            raise Failure(f"no Start menu entry at {shortcut}")
        entry = registry_values(key)
        if entry.get("DisplayVersion") != version or int(entry.get("EstimatedSize", "0"), 16) < 100:
            raise Failure(f"the uninstaller is not listed among the user's programs as it should be: {entry}")
        ran = run_wine([str(installed / "dynchar.exe"), "--version"])
        if ran.stdout.strip() != f"dynchar {version}":
            raise Failure(f"the installed program says {ran.stdout!r}")
        # _?= runs the uninstaller where it is, to its end, instead of from a copy left running.
        removed = run_wine([str(installed / "uninstall.exe"), "/S", "_?=" + local + "\\Programs\\dynchar"])
        left = sorted(p.name for p in installed.iterdir()) if installed.is_dir() else []
        if removed.returncode != 0 or set(left) - {"uninstall.exe"} or shortcut.exists():
            raise Failure(f"after the uninstaller: {left} in {installed}, shortcut {shortcut.exists()}")
        if run_wine(["reg", "query", key]).returncode == 0:
            raise Failure("the uninstaller left its entry among the user's programs")
        shutil.rmtree(installed, ignore_errors=True)
        print(f"# installed, run and uninstalled under wine in {time.monotonic() - stage:.1f} s")
        PACKAGES.mkdir(parents=True, exist_ok=True)
        shutil.copy(setup, PACKAGES / setup.name)


def registry_values(key):
    """The values of a registry key by name (a DWORD as "0x..."); empty when there is no key."""
    values = {}
    for line in run_wine(["reg", "query", key]).stdout.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2].strip()
    return values


def png_texts(path):
    """The tEXt and iTXt chunks of a PNG file, by keyword."""
    data = pathlib.Path(path).read_bytes()
    texts, at = {}, 8
    while at + 8 <= len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"tEXt":
            key, _, text = body.partition(b"\0")
            texts[key.decode("latin-1")] = text.decode("latin-1")
        elif kind == b"iTXt":
            key, _, rest = body.partition(b"\0")
            texts[key.decode("latin-1")] = rest[2:].split(b"\0", 2)[2].decode()
        at += 12 + length
    return texts


def test_settings(display):
    """A settings file in ProgramData (for every user) and one in APPDATA (for the user) apply, the
    user's over the PC's, with Windows paths for the folder of pictures and the record; the window's
    title names the options; the picture saved has its three text chunks."""
    drive = pathlib.Path(ENV["WINEPREFIX"]) / "drive_c"
    machine = drive / "ProgramData" / "dynchar" / "dynchar.conf"
    user = drive / "users" / getpass.getuser() / "AppData" / "Roaming" / "dynchar" / "dynchar.conf"
    out = pathlib.Path(tempfile.mkdtemp(prefix="dynchar-settings-"))
    windows_out = run_wine(["winepath", "-w", str(out)]).stdout.strip()
    if not re.fullmatch(r"[A-Z]:\\.+", windows_out):
        raise Failure(f"winepath gave {windows_out!r}")
    for path, text in ((machine, f"grid\ntime-scale = 10\ncaptures = {windows_out}\n"),
                       (user, f"exact\ntime-scale = 20\nrecord = {windows_out}\\curves.csv\n")):
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    program = None
    try:
        program = Program(display, "settings")
        title = program.title()
        if not (title.startswith("dynchar (") and all(name in title for name in ("exact", "grid", "time-scale 20"))):
            raise Failure(f"with both settings files the title is {title!r}")
        for key in ["enter", "x", "1", "enter", "o", "1 0 1 0 1 0", "enter"]:
            program.press(key)
        record = out / "curves.csv"
        deadline = time.monotonic() + 15
        while not (record.is_file() and len(record.read_text().splitlines()) >= 2):
            if time.monotonic() > deadline or not program.alive():
                raise Failure(f"no curve recorded in {windows_out}\\curves.csv")
            time.sleep(0.05)
        program.key("ctrl+F5")
        name = saved_name(await_title(program, lambda t: "saved" in t, "after Ctrl+F5"))
        pictures = list(out.glob("dynchar-*.png"))
        if len(pictures) != 1 or not name.startswith(windows_out):
            raise Failure(f"the picture went to {name!r}; {out} holds {pictures}")
        texts = png_texts(pictures[0])
        if (texts.get("Software") != f"dynchar {ENV['DYNCHAR_VERSION']}" or "T1=" not in texts.get("Description", "")
                or not re.fullmatch(r"\w{3}, \d\d \w{3} \d{4} \d\d:\d\d:\d\d GMT", texts.get("Creation Time", ""))):
            raise Failure(f"the picture's texts are {texts}")
        program.close()
        # A folder of the settings that cannot be used never stops the program: the title says so.
        machine.write_text("captures = Z:\\no\\such\\folder\n")
        program = Program(display, "settings-unusable")
        await_title(program, lambda t: t.startswith("dynchar \u2014 settings: captures = Z:\\no\\such\\folder: "),
                    "with a folder of the settings missing")
    finally:
        if program:
            program.close()
        machine.unlink(missing_ok=True)
        user.unlink(missing_ok=True)
        shutil.rmtree(out, ignore_errors=True)


def test_language():
    """With no locale variable set, as on Windows, --help and the messages follow the display
    language of Windows (here Ukrainian: the locale wine runs in); a variable that is set decides."""
    with tempfile.TemporaryDirectory() as locales:
        made = run(["localedef", "-i", "uk_UA", "-f", "UTF-8", f"{locales}/uk_UA.UTF-8"], timeout_s=60)
        if not (pathlib.Path(locales) / "uk_UA.UTF-8").is_dir():
            raise Failure(f"localedef could not make uk_UA.UTF-8: {made.stderr[-300:]}")
        env = {name: value for name, value in wine_environment().items() if not name.startswith(("LC_", "LANG"))}
        env.update(LOCPATH=locales, LC_MESSAGES="uk_UA.UTF-8")
        exe = run_wine(["winepath", "-w", EXE]).stdout.strip()
        cases = [
            ("", "--help", 0, "stdout", "Використання: dynchar [ОПЦІЯ]..."),
            ("", "--help", 0, "stdout", "%ProgramData%\\dynchar\\dynchar.conf (для всіх"),
            ("", "--bogus", 2, "stderr", "dynchar: невідома опція «--bogus»"),
            ("C", "--help", 0, "stdout", "Usage: dynchar [OPTION]..."),
        ]
        failures = []
        for lang, argument, status, stream, text in cases:
            # The Windows program gets no locale variable but LANG when one is given.
            done = run_wine(["cmd", "/c", f"set LC_MESSAGES=& set LANG={lang}& {exe} {argument}"], timeout_s=30, env=env)
            got = done.stdout if stream == "stdout" else done.stderr
            if done.returncode != status or text not in " ".join(got.split()):  # lines joined
                failures.append(f"LANG={lang!r} {argument}: status {done.returncode}, {stream} {got[:300]!r}")
        if failures:
            raise Failure("\n".join(failures))


def test_installer(display):
    """Upgrades and removals cannot half-happen: with dynchar.exe running, a silent upgrade and a
    silent removal end with 3 and change nothing, the registry naming the version on disk; a
    downgrade is refused (4) without /DOWNGRADE; /ALLUSERS installs into Program Files with an
    HKLM entry and the Start menu of all users, and its silent removal takes everything away."""
    version = ENV["DYNCHAR_VERSION"]
    setup = str(PACKAGES / f"dynchar-{version}-setup.exe")
    drive = pathlib.Path(ENV["WINEPREFIX"]) / "drive_c"
    installed = drive / "users" / getpass.getuser() / "AppData" / "Local" / "Programs" / "dynchar"
    at_windows = f"C:\\users\\{getpass.getuser()}\\AppData\\Local\\Programs\\dynchar"
    key = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\dynchar"
    machine_key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\dynchar"
    everyone = drive / "Program Files" / "dynchar"
    stage = time.monotonic()

    def setup_status(*args):
        return run_wine([setup, "/S", *args]).returncode

    def as_installed(what, display_version, marked):
        readme = (installed / "README.md").read_text(encoding="utf-8")
        if registry_values(key).get("DisplayVersion") != display_version or ("marked" in readme) != marked:
            raise Failure(f"{what}: the registry names {registry_values(key).get('DisplayVersion')}, "
                          f"the README {'is' if 'marked' in readme else 'is not'} the one left there")

    program = None
    try:
        if setup_status() != 0:
            raise Failure("the installer failed")
        # As if an older version were installed: its number in the registry, its own README.
        run_wine(["reg", "add", key, "/v", "DisplayVersion", "/d", "1.0.0", "/f"])
        with open(installed / "README.md", "a", encoding="utf-8") as readme:
            readme.write("\nmarked\n")
        program = Program(display, "installer", exe=installed / "dynchar.exe")
        if (status := setup_status()) != 3:
            raise Failure(f"the upgrade over the running program ended with {status}")
        as_installed("after the upgrade refused", "1.0.0", True)
        removed = run_wine([str(installed / "uninstall.exe"), "/S", "_?=" + at_windows])
        if removed.returncode != 3 or not (installed / "dynchar.exe").is_file():
            raise Failure(f"the removal under the running program ended with {removed.returncode}")
        as_installed("after the removal refused", "1.0.0", True)
        if not program.alive():
            raise Failure("the running program was ended")
        program.close()
        program = None
        # Its process gone, the program's file is free again in a moment.
        deadline = time.monotonic() + 10
        while (status := setup_status()) == 3 and time.monotonic() < deadline:
            time.sleep(0.2)
        if status != 0:
            raise Failure(f"the upgrade ended with {status}")
        as_installed("after the upgrade", version, False)

        run_wine(["reg", "add", key, "/v", "DisplayVersion", "/d", "99.0.0", "/f"])
        if (status := setup_status()) != 4:
            raise Failure(f"the silent downgrade ended with {status}")
        as_installed("after the downgrade refused", "99.0.0", False)
        if (status := setup_status("/DOWNGRADE")) != 0:
            raise Failure(f"the downgrade with /DOWNGRADE ended with {status}")
        as_installed("after the downgrade", version, False)
        if run_wine([str(installed / "uninstall.exe"), "/S", "_?=" + at_windows]).returncode != 0 or registry_values(key):
            raise Failure("the removal for the user failed")
        shutil.rmtree(installed, ignore_errors=True)

        if (status := setup_status("/ALLUSERS")) != 0:
            raise Failure(f"the install for every user ended with {status}")
        entry = registry_values(machine_key)
        shortcut = drive / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "dynchar.lnk"
        if (not (everyone / "dynchar.exe").is_file() or entry.get("DisplayVersion") != version
                or entry.get("InstallLocation") != "C:\\Program Files\\dynchar" or "EstimatedSize" not in entry
                or not shortcut.is_file() or registry_values(key)):
            raise Failure(f"for every user: {sorted(p.name for p in everyone.glob('*'))}, HKLM {entry}, "
                          f"shortcut {shortcut.is_file()}")
        # The removal as a management tool runs it (the uninstaller goes on from a copy of itself).
        run_wine([entry["UninstallString"].strip('"'), "/S"])
        deadline = time.monotonic() + 20
        while registry_values(machine_key) or everyone.exists() or shortcut.exists():
            if time.monotonic() > deadline:
                raise Failure(f"the removal for every user left {sorted(p.name for p in everyone.glob('*'))}")
            time.sleep(0.2)
        print(f"# upgrades, downgrades and both kinds of install under wine in {time.monotonic() - stage:.1f} s")
    finally:
        if program:
            program.close()
        for folder in (installed, everyone):
            shutil.rmtree(folder, ignore_errors=True)
        for name in (key, machine_key):
            run_wine(["reg", "delete", name, "/f"])


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    case = sys.argv[1]
    plain = {"prefix-setup": prefix_setup, "prefix-cleanup": prefix_cleanup, "options": test_options,
             "curves": test_curves, "package": test_package, "language": test_language, "task-table": test_task_table}
    windowed = {"pictures": test_pictures, "layout": test_layout, "captures": test_captures, "window": test_window,
                "sharp-fill": test_sharp_fill, "task": test_task, "settings": test_settings, "installer": test_installer,
                "record": test_record, "destroyed": test_destroyed}
    try:
        if case in plain:
            plain[case]()
        elif case in windowed:
            windowed[case](Display())
        else:
            print(f"unknown case {case}", file=sys.stderr)
            return 2
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print(f"PASS: {case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
