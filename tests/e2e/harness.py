"""End-to-end harness: the real Orvanta program on a virtual X display.

Linux: the native build under Xvfb. Windows: the mingw build under Wine (the prefix prepared by
scripts/wine-setup.sh). Clips are solid colours made by ffmpeg, so the centre pixel of the
playback window tells which clip is on screen. Keys and clicks are sent with xdotool, remote
commands as real UDP datagrams on loopback. Every wait polls observable state with a timeout.
"""

import glob
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time

from Xlib import X as Xproto
from Xlib.display import Display
from Xlib.error import XError

import xclient

COLOURS = {
    "red": (255, 0, 0),
    "lime": (0, 255, 0),
    "blue": (0, 0, 255),
    "yellow": (255, 255, 0),
    "magenta": (255, 0, 255),
    "cyan": (0, 255, 255),
    "white": (255, 255, 255),
}
BLACK = (0, 0, 0)
MAIN_TITLE = "播放器设置"
SETTINGS_TITLE = "高级设置"
# The dialogs' sizes in dialog units, as their templates give them: a control's place in pixels
# is its place in dialog units scaled by the client area's size over these.
DIALOG_UNITS = {MAIN_TITLE: (459, 228), SETTINGS_TITLE: (184, 251)}
# Without a window manager Wine draws a dialog's frame and caption inside its X window.
WINE_FRAME = (3, 3 + 18)  # left/right/bottom frame width, frame + caption height at the top
# The program's control port. Runs side by side on one machine (loopback is shared by every
# display) each take their own with ORV_E2E_REMOTE_PORT; the default is the program's own.
REMOTE_PORT = int(os.environ.get("ORV_E2E_REMOTE_PORT", "9004"))
AUTORUN_NAME = "QUENDARIVE"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"


class E2EError(AssertionError):
    pass


def run(cmd, timeout=30, check=True, **kw):
    result = subprocess.run(cmd, capture_output=True, timeout=timeout, **kw)
    if check and result.returncode != 0:
        raise E2EError("%s failed (%d): %s" % (cmd[0], result.returncode, result.stderr.decode(errors="replace")))
    return result


def wait_until(predicate, timeout, what, interval=0.1):
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        last = predicate()
        if last:
            return last
        time.sleep(interval)
    raise E2EError("timed out after %.1f s waiting for %s (last: %r)" % (timeout, what, last))


def make_clips(cache_dir, seconds=2.0):
    """One MPEG-1 clip per colour (plays with mpv and with Wine's DirectShow)."""
    os.makedirs(cache_dir, exist_ok=True)
    clips = {}
    for name in COLOURS:
        for length, suffix in ((seconds, ""), (30.0, "-long")):
            path = os.path.join(cache_dir, "%s%s.mpg" % (name, suffix))
            if not os.path.exists(path):
                run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                     "-f", "lavfi", "-i", "color=c=%s:s=320x240:r=25:d=%s" % (name, length),
                     "-f", "lavfi", "-i", "anullsrc=r=44100:cl=mono", "-t", str(length),
                     "-c:v", "mpeg1video", "-q:v", "2", "-c:a", "mp2", "-b:a", "64k", path], timeout=120)
            clips[name + suffix] = path
    return clips


def classify(rgb, tolerance=60):
    if rgb is None:
        return None
    if all(c <= 24 for c in rgb):
        return "black"
    best, distance = None, None
    for name, ref in COLOURS.items():
        d = max(abs(a - b) for a, b in zip(rgb, ref))
        if distance is None or d < distance:
            best, distance = name, d
    return best if distance <= tolerance else "other%r" % (rgb,)


class X:
    """X display helpers (xdotool, xwininfo, xwd)."""

    @staticmethod
    def search(name=None, visible=True, pid=None):
        """Windows by title; `pid` limits them to one process or to any of a list of them."""
        if isinstance(pid, (list, tuple, set)):
            found = []
            for one in pid:
                found += [w for w in X.search(name, visible, one) if w not in found]
            return found
        cmd = ["xdotool", "search"]
        if visible:
            cmd.append("--onlyvisible")
        if pid is not None:
            cmd += ["--pid", str(pid)]
        if name is not None:
            cmd += ["--name", name]
        else:
            cmd += ["--name", ""]
        result = run(cmd, check=False, timeout=10)
        return [int(w) for w in result.stdout.split()]

    @staticmethod
    def screen_size():
        """(width, height) of the display."""
        return tuple(int(v) for v in run(["xdotool", "getdisplaygeometry"]).stdout.split())

    @staticmethod
    def root():
        out = run(["xwininfo", "-root"], timeout=10).stdout.decode(errors="replace")
        for line in out.splitlines():
            if "Window id:" in line:
                return int(line.split("Window id:")[1].split()[0], 16)
        return None

    @staticmethod
    def geometry(window):
        result = run(["xwininfo", "-id", str(window)], check=False, timeout=10)
        info = {}
        for line in result.stdout.decode(errors="replace").splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height", "Map State"):
                if line.startswith(key + ":"):
                    info[key] = line.split(":", 1)[1].strip()
        if "Width" not in info:
            return None
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]), info.get("Map State"))

    _display = None

    @classmethod
    def _open(cls):
        if cls._display is None:
            cls._display = Display()  # DISPLAY
            # A window that went away between finding and reading must not end the harness.
            cls._display.set_error_handler(xclient.ignore_errors)
        return cls._display

    @classmethod
    def pixel(cls, window, x, y):
        """One pixel of the window as the X server holds it (GetImage), as (r, g, b)."""
        display = cls._open()
        try:
            image = display.create_resource_object("window", window).get_image(x, y, 1, 1, Xproto.ZPixmap,
                                                                               0xFFFFFFFF)
        except XError:  # gone, unmapped, or the point lies off the screen
            return None
        info = display.display.info
        bits = next(f.bits_per_pixel for f in info.pixmap_formats if f.depth == image.depth)
        order = "little" if info.image_byte_order == Xproto.LSBFirst else "big"
        value = int.from_bytes(image.data[:bits // 8], order)
        return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)

    @staticmethod
    def screenshot(window, path):
        xwd = subprocess.run(["xwd", "-id", str(window), "-silent"], capture_output=True, timeout=15)
        if xwd.returncode == 0:
            subprocess.run(["convert", "xwd:-", path], input=xwd.stdout, timeout=15)

    @staticmethod
    def key_focused(*keys):
        run(["xdotool", "key"] + list(keys), timeout=10)

    @staticmethod
    def click(window, x, y):
        run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1"], timeout=10)

    @staticmethod
    def move(window, x, y):
        run(["xdotool", "mousemove", "--window", str(window), str(x), str(y)], timeout=10)

    @staticmethod
    def close(window):
        run(["xdotool", "windowclose", str(window)], check=False, timeout=10)


class ProgramPath(str):
    """A path already in the program's terms (a share's clip), written to the settings as it is."""


class Share:
    """A folder of clips the program reaches the way a kiosk reaches a file server: under Wine
    the network drive N: ("drive") or the UNC share \\\\orvanta-test\\clips ("unc") that
    scripts/wine-setup.sh maps; on Linux a folder standing for a mount point. Each scenario gets
    its own folder there. take_away() and bring_back() are the server going down and coming back
    (or the mount appearing after the start)."""

    def __init__(self, kiosk, kind):
        self.clips = kiosk.clips
        unique = os.path.basename(kiosk.root)
        if kiosk.target == "windows":
            folder, root = {"drive": ("n", "N:\\"), "unc": ("clips", "\\\\orvanta-test\\clips\\")}[kind]
            self.host = os.path.join(os.environ["WINEPREFIX"], "shares", folder, unique)
            self.program = root + unique
            self.separator = "\\"
        else:
            self.host = os.path.join(kiosk.root, "mnt", kind)
            self.program = self.host
            self.separator = "/"
        self.away = self.host + ".away"
        os.makedirs(self.host)

    def put(self, name):
        """Copies the made clip onto the share; returns its path as the program names it."""
        src = self.clips[name]
        shutil.copy(src, os.path.join(self.host, os.path.basename(src)))
        return ProgramPath(self.program + self.separator + os.path.basename(src))

    def take_away(self):
        os.rename(self.host, self.away)

    def bring_back(self):
        os.rename(self.away, self.host)

    def remove(self):
        for path in (self.host, self.away):
            shutil.rmtree(path, ignore_errors=True)


class Kiosk:
    """One installed copy of the program in a scratch folder, and its process."""

    def __init__(self, target, ship_dir, work_root, clips, artifacts):
        self.target = target
        self.ship_dir = ship_dir
        self.clips = clips
        self.artifacts = artifacts
        self.root = tempfile.mkdtemp(prefix="orvanta-e2e-", dir=work_root)
        self.app_dir = os.path.join(self.root, "kiosk dir")  # a space in the path, on purpose
        shutil.copytree(ship_dir, self.app_dir)
        self.runtime_dir = os.path.join(self.root, "runtime")
        os.makedirs(self.runtime_dir, mode=0o700)
        self.config_home = os.path.join(self.root, "config-home")
        self.marker = os.path.join(self.root, "power-off-marker")
        self.process = None
        self.shares = []

    # -- settings --------------------------------------------------------------------------
    def clip_path(self, name):
        """The clip's path as the program sees it (a Windows path under Wine). A name that is
        not one of the made clips names a file of the standby folder, there or not."""
        if isinstance(name, ProgramPath):
            return str(name)
        if name not in self.clips:
            return self.program_path(os.path.join(self.app_dir, "待机视频", name))
        src = self.clips[name]
        dst = os.path.join(self.app_dir, "待机视频", os.path.basename(src))
        if not os.path.exists(dst):
            shutil.copy(src, dst)
        return self.program_path(dst)

    def program_path(self, path):
        return "Z:" + path.replace("/", "\\") if self.target == "windows" else path

    def share(self, kind):
        """A clip share of this scenario (see Share), removed with the kiosk."""
        share = Share(self, kind)
        self.shares.append(share)
        return share

    def put_file(self, name, data):
        """A file of the standby folder with these bytes (a clip that is no clip)."""
        with open(os.path.join(self.app_dir, "待机视频", name), "wb") as f:
            f.write(data)

    def write_config(self, wait=(), play=(), mqtt=None, **config):
        lines = ["[WaitList]"]
        keys = ["one", "two", "three", "four", "five"]
        for i, name in enumerate(wait):
            if name:
                lines.append("%s=%s" % (keys[i], self.clip_path(name)))
        lines.append("[PlayList]")
        for i, name in enumerate(play):
            if name:
                lines.append("%s=%s" % (keys[i], self.clip_path(name)))
        lines.append("[config]")
        # The presentation starts a second after the dialog shows, so the playback window is
        # shown last and lies on top (without a window manager nothing else restacks it).
        defaults = {"WaitTime": 3, "ResetComSecond": 2, "StartPlay": 1, "DelayPlay": 1, "ControlMode": 0,
                    "PlayVolume": 50, "RemotePort": REMOTE_PORT if REMOTE_PORT != 9004 else None}
        defaults.update(config)
        for key, value in defaults.items():
            if value is not None:
                lines.append("%s=%s" % (key, value))
        if mqtt is not None:
            lines.append("[mqtt]")
            lines.extend("%s=%s" % item for item in mqtt.items())
        text = "\r\n".join(lines) + "\r\n"
        path = os.path.join(self.app_dir, "Bin", "config.ini")
        # UTF-8 with a byte-order mark reads as UTF-8 with both profile engines.
        with open(path, "wb") as f:
            f.write(b"\xef\xbb\xbf" + text.encode("utf-8"))

    def config_value(self, key, section="config"):
        path = os.path.join(self.app_dir, "Bin", "config.ini")
        with open(path, "rb") as f:
            data = f.read()
        if data.startswith(b"\xff\xfe"):
            text = data[2:].decode("utf-16-le")
        else:
            text = data.decode("utf-8-sig", errors="replace")
        current = None
        for line in text.splitlines():
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1].strip().lower()
            elif "=" in line and current == section.lower():
                k, v = line.split("=", 1)
                if k.strip().lower() == key.lower():
                    return v.strip()
        return None

    def autorun_entry(self):
        """How the session would start the program at logon, or None: the Exec line of the
        autostart desktop file (Linux), the Run value of the Wine registry (Windows)."""
        if self.target == "linux":
            path = os.path.join(self.config_home, "autostart", AUTORUN_NAME + ".desktop")
            if not os.path.exists(path):
                return None
            with open(path, encoding="utf-8") as f:
                for line in f:
                    if line.startswith("Exec="):
                        return line[5:].strip()
            return ""
        result = run(["wine", "reg", "query", RUN_KEY, "/v", AUTORUN_NAME], check=False, timeout=60,
                     env=self.env())
        for line in result.stdout.decode(errors="replace").splitlines():
            if line.strip().startswith(AUTORUN_NAME):
                return line.split("REG_SZ", 1)[-1].strip()
        return None

    # -- process ---------------------------------------------------------------------------
    def env(self):
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        env["XDG_CONFIG_HOME"] = self.config_home
        env["GSETTINGS_BACKEND"] = "memory"
        env["NO_AT_BRIDGE"] = "1"
        env["ORV_POWER_OFF_MARKER"] = self.marker
        # Marks every process of this copy (the guardian and the children it starts).
        env["ORV_E2E_KIOSK"] = self.root
        return env

    def command(self):
        if self.target == "windows":
            return ["wine", os.path.join(self.app_dir, "Orvanta.exe")]
        return [os.path.join(self.app_dir, "Orvanta")]

    def start(self, cwd=None):
        self.process = self.spawn(cwd)
        if self.target == "windows":
            # Keys a scenario before may have left held (see wine_keys) are let go on the new
            # program's first focused window.
            threading.Thread(target=self.release_on_next_focus,
                             args=(None, ("alt", "ctrl", "shift", "Escape", "Return", "o")),
                             kwargs={"seconds": 20.0}, daemon=True).start()
        return self.process

    def spawn(self, cwd=None):
        log = open(os.path.join(self.root, "program-%d.log" % time.monotonic_ns()), "wb")
        return subprocess.Popen(self.command(), cwd=cwd or self.root, env=self.env(), stdout=log,
                                stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

    def pid(self):
        """The processes whose windows count (_NET_WM_PID; Wine sets it to the process's pid):
        the started one (the guardian, which has none) and the program it runs, or None."""
        if self.process is None:
            return None
        return [self.process.pid] + [p for p in self.program_pids() if p != self.process.pid]

    def program_pids(self):
        """Every running process of this copy: started by it (the marker in the environment)
        and running the program (Wine's own services started by it do not count)."""
        marker = ("ORV_E2E_KIOSK=%s" % self.root).encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if marker not in f.read().split(b"\0"):
                        continue
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    cmdline = f.read()
                with open("/proc/%s/stat" % entry, "rb") as f:
                    state = f.read().rsplit(b")", 1)[-1].split()[0]
            except OSError:
                continue
            if b"Orvanta" in cmdline and state != b"Z":
                found.append(int(entry))
        return found

    def program_pid(self, timeout=30):
        """The guarded program's process: the one its guardian (the process started, which has
        no window) runs; a new one after a restart."""
        def look():
            if not self.running():
                raise E2EError("the program is not running (%s)" % self.liveness())
            others = [p for p in self.program_pids() if p != self.process.pid]
            return max(others) if others else None
        return wait_until(look, timeout, "the guarded program's process")

    def log_text(self):
        path = os.path.join(self.app_dir, "Bin", "orvanta.log")
        if not os.path.exists(path):
            return ""
        with open(path, "rb") as f:
            return f.read().decode("utf-8", errors="replace")

    def running(self):
        return self.process is not None and self.process.poll() is None

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            main = self.find_main(timeout=0, must=False)
            if main:
                X.close(main)
                try:
                    self.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    pass
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        self.process = None

    def keep_logs(self, scenario):
        """Copies the program's output and event log into the artifacts folder and prints their ends."""
        logs = sorted(glob.glob(os.path.join(self.root, "program-*.log")))
        logs += glob.glob(os.path.join(self.app_dir, "Bin", "orvanta.log*"))
        for path in logs:
            if self.artifacts:
                os.makedirs(self.artifacts, exist_ok=True)
                shutil.copy(path, os.path.join(self.artifacts, "%s-%s" % (scenario, os.path.basename(path))))
            with open(path, "rb") as f:
                tail = f.read()[-4000:].decode(errors="replace")
            print("---- %s (end) ----\n%s" % (os.path.basename(path), tail))

    def cleanup(self):
        self.stop()
        for share in self.shares:
            share.remove()
        shutil.rmtree(self.root, ignore_errors=True)

    # -- windows ---------------------------------------------------------------------------
    def find_main(self, timeout=20, must=True):
        def look():
            for w in X.search("^%s$" % MAIN_TITLE, pid=self.pid()):
                g = X.geometry(w)
                if g and g[4] == "IsViewable" and g[2] > 100:
                    return w
            return None
        if timeout == 0:
            return look()
        try:
            return wait_until(look, timeout, "the main dialog")
        except E2EError:
            if must:
                raise
            return None

    def find_window(self, title, timeout=20):
        def look():
            for w in X.search("^%s$" % title):
                g = X.geometry(w)
                if g and g[4] == "IsViewable":
                    return w
            return None
        return wait_until(look, timeout, "window %r" % title)

    def _playback_window(self):
        """The program's shown window of the screen's size that has pixels, or None."""
        screen = X.screen_size()
        root = X.root()
        for w in X.search(None, pid=self.pid()):
            g = X.geometry(w)
            # Wine keeps an input-only window of the screen's size too: it has no pixels.
            if (w != root and g and g[4] == "IsViewable" and g[:4] == (0, 0) + screen
                    and X.pixel(w, 0, 0) is not None):
                return w
        return None

    def find_playback(self, timeout=45):
        return wait_until(self._playback_window, timeout, "the full-screen playback window")

    def playback_visible(self):
        return self._playback_window() is not None

    def centre_colour(self, window):
        g = X.geometry(window)
        colour = classify(X.pixel(window, g[2] // 2, g[3] // 2)) if g else None
        if colour is None:
            # The window found may have been replaced (Wine can recreate the X window of a
            # top-level); read the full-screen window there is now.
            try:
                now = self.find_playback(timeout=2)
            except E2EError:
                return None
            g = X.geometry(now)
            colour = classify(X.pixel(now, g[2] // 2, g[3] // 2)) if g else None
        return colour

    def wait_colour(self, window, colour, timeout=15):
        """Waits until the centre shows `colour`; a failure says what the screen showed meanwhile
        and whether the program was still running."""
        seen = []
        deadline = time.monotonic() + timeout
        while True:
            now = self.centre_colour(window)
            if not seen or seen[-1] != now:
                seen.append(now)
            if now == colour:
                return True
            if time.monotonic() >= deadline:
                raise E2EError("timed out after %.1f s waiting for %s on screen; saw %r; %s"
                               % (timeout, colour, seen, self.liveness()))
            time.sleep(0.05)

    def wait_colour_sequence(self, window, expected, timeout=30):
        """The distinct colours seen in order, ignoring black gaps, until `expected` is seen."""
        seen = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            c = self.centre_colour(window)
            if c and c != "black" and (not seen or seen[-1] != c):
                seen.append(c)
                if seen[-len(expected):] == list(expected):
                    return seen
            time.sleep(0.05)
        raise E2EError("colour sequence %r not seen; saw %r; %s" % (expected, seen, self.liveness()))

    def watch(self, window, seconds):
        """Every change of the centre's colour for `seconds`, black included, in order."""
        seen = []
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            c = self.centre_colour(window)
            if not seen or seen[-1] != c:
                seen.append(c)
            time.sleep(0.05)
        return seen

    def liveness(self):
        if self.process is None:
            return "the program was not started"
        code = self.process.poll()
        return "the program is running" if code is None else "the program has ended (exit code %s)" % code

    def shot(self, window, name):
        if self.artifacts:
            os.makedirs(self.artifacts, exist_ok=True)
            X.screenshot(window, os.path.join(self.artifacts, "%s-%s.png" % (self.target, name)))

    def find_new_window(self, known, timeout=20):
        """A shown window of this program that is none of `known` and not of the screen's size
        (e.g. a file dialog)."""
        screen = X.screen_size()

        def look():
            for w in X.search(None, pid=self.pid()):
                g = X.geometry(w)
                if (w not in known and g and g[4] == "IsViewable" and g[2] > 100 and g[3] > 100
                        and g[2:4] != screen):
                    return w
            return None
        return wait_until(look, timeout, "a new window of the program")

    def wait_gone(self, window, timeout=10):
        def gone():
            g = X.geometry(window)
            return g is None or g[4] != "IsViewable"
        wait_until(gone, timeout, "window %d to go" % window)

    def client_area(self, window):
        """The dialog's client area inside its X window: (x, y, width, height)."""
        g = X.geometry(window)
        if self.target == "linux":
            return 0, 0, g[2], g[3]
        side, top = WINE_FRAME
        return side, top, g[2] - 2 * side, g[3] - top - side

    def control_point(self, window, title, rect):
        """The centre of a control given by its template rectangle (dialog units)."""
        x0, y0, width, height = self.client_area(window)
        units_x, units_y = DIALOG_UNITS[title]
        x, y, cx, cy = rect
        return (x0 + round((x + cx / 2) * width / units_x), y0 + round((y + cy / 2) * height / units_y))

    def click_control(self, window, title, rect):
        X.click(window, *self.control_point(window, title, rect))

    def control_has_text(self, window, title, rect):
        """Whether a white edit box shows any dark pixel (text) on the middle line of its inside."""
        x0, y0, width, height = self.client_area(window)
        units_x, units_y = DIALOG_UNITS[title]
        x, y, cx, cy = rect
        left = x0 + round((x + 3) * width / units_x)
        right = x0 + round((x + cx - 3) * width / units_x)
        middle = y0 + round((y + cy / 2) * height / units_y)
        for px in range(left, right, 2):
            rgb = X.pixel(window, px, middle)
            if rgb and max(rgb) < 128:
                return True
        return False

    # -- input -----------------------------------------------------------------------------
    def wine_keys(self, window, *keys):
        """Each key (or chord, "alt+o") pressed and released on the window. Wine keeps which
        keys are down for its whole desktop, across programs, and takes a release only on the
        window that has the focus: one that never arrives leaves the key held for every program
        after it (a held Esc cancels each dialog as it opens, a held Alt turns Enter into a
        system key). A key often hides or closes its own window (Esc on the playback window,
        Alt+O on the file dialog); then the release is sent again to the program's window that
        has the focus next (a second release of a key that is up changes nothing)."""
        for key in keys:
            run(["xdotool", "keydown", "--window", str(window), key], timeout=10)
            run(["xdotool", "keyup", "--window", str(window), key], check=False, timeout=10)
            threading.Thread(target=self.release_on_next_focus, args=(window, (key,)),
                             daemon=True).start()

    def release_on_next_focus(self, window, keys, seconds=2.0):
        """Once the window is hidden or gone, the keys are released on the program's shown
        window that has the focus, if one gets it within the time given."""
        deadline = time.monotonic() + seconds
        # Asked again each time: the program's process starts after the guardian's.
        while self.pid() is not None and time.monotonic() < deadline:
            if window is None or not self.shown(window):
                focus = run(["xdotool", "getwindowfocus"], check=False, timeout=10).stdout.strip()
                pids = self.pid()
                if focus.isdigit() and int(focus) != window and pids \
                        and int(focus) in X.search(pid=pids) and self.shown(int(focus)):
                    run(["xdotool", "keyup", "--window", focus.decode()] + list(keys), check=False,
                        timeout=10)
                    return
            time.sleep(0.05)

    @staticmethod
    def shown(window):
        geometry = X.geometry(window)
        return bool(geometry) and geometry[4] == "IsViewable"

    def type_text(self, window, text):
        """Keys typed into the focused control (Wine: sent to its window)."""
        if self.target == "linux":
            run(["xdotool", "type", "--delay", "20", text], timeout=20)
        else:
            run(["xdotool", "type", "--delay", "20", "--window", str(window), text], timeout=20)

    def keys(self, window, *keys):
        if self.target == "linux":
            X.key_focused(*keys)
        else:
            self.wine_keys(window, *keys)

    def fleet_console_command(self):
        if self.target == "windows":
            return ["wine", os.path.join(self.app_dir, "orvanta-fleet.exe")]
        return [os.path.join(self.app_dir, "orvanta-fleet")]

    def fleet_console_process(self, *args):
        """This copy's orvanta-fleet started with these arguments, its output on a pipe."""
        return subprocess.Popen(self.fleet_console_command() + list(args), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, env=self.env())

    def fleet_console(self, *args, timeout=60):
        """Runs this copy's orvanta-fleet with these arguments: (exit code, stdout, stderr)."""
        result = subprocess.run(self.fleet_console_command() + list(args), capture_output=True,
                                timeout=timeout, env=self.env(), stdin=subprocess.DEVNULL)
        return (result.returncode, result.stdout.decode("utf-8", errors="replace"),
                result.stderr.decode("utf-8", errors="replace"))

    def send_udp(self, text):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.sendto(text.encode() if isinstance(text, str) else text, ("127.0.0.1", REMOTE_PORT))

    def query_status(self, timeout=2.0):
        """The program's answer to "status" as a dict, or None when none comes."""
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.settimeout(timeout)
            s.sendto(b"status", ("127.0.0.1", REMOTE_PORT))
            try:
                reply = s.recv(2048).decode("utf-8")
            except socket.timeout:
                return None
        return dict(pair.split("=", 1) for pair in reply.split(";"))
