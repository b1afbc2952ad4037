"""What the package tests share: a solid-colour clip, the settings file that plays it at once,
and a look at the program's full-screen playback window on the X display (DISPLAY).

The clip is one colour, so the centre pixel of the playback window tells whether it plays.
Every wait polls observable state with a time limit.
"""

import ctypes
import errno
import os
import subprocess
import time

RED = (255, 0, 0)
# Marks the processes a package test starts: the program started normally guards itself and
# runs in a second process, whose windows are the ones to look at.
RUN_MARKER = "ORV_PACKAGE_RUN"
# Only test builds carry it (the crash and freeze datagrams); no package may.
TEST_HOOKS_MARKER = b"ORVANTA-BUILD-CONTAINS-TEST-HOOKS"


def mark(env):
    env[RUN_MARKER] = str(os.getpid())
    return env


def program_processes(pid):
    """The started process and every process running the program with its run marker."""
    marker = ("%s=%d" % (RUN_MARKER, os.getpid())).encode()
    found = [pid]
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == pid:
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if marker not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                if b"Orvanta" not in f.read():
                    continue
            with open("/proc/%s/stat" % entry, "rb") as f:
                if f.read().rsplit(b")", 1)[-1].split()[0] == b"Z":
                    continue
        except OSError:
            continue
        found.append(int(entry))
    return found


def replace_when_free(path, data, timeout=30):
    """Writes the file once no process runs it any more: a program killed with its guardian lets
    go of its executable a moment after it is no longer listed as running it."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            with open(path, "wb") as f:
                f.write(data)
            return
        except OSError as error:
            if error.errno != errno.ETXTBSY or time.monotonic() > deadline:
                raise
            time.sleep(0.1)


def wait_until(predicate, timeout, what, interval=0.2):
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        last = predicate()
        if last:
            return last
        time.sleep(interval)
    raise AssertionError("timed out after %.0f s waiting for %s (last: %r)" % (timeout, what, last))


def make_red_clip(path):
    """A 30 s red MPEG-1 clip with sound (plays with libmpv and with Wine's DirectShow)."""
    if os.path.exists(path):
        return path
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=30",
                    "-f", "lavfi", "-i", "anullsrc=r=44100:cl=mono", "-t", "30",
                    "-c:v", "mpeg1video", "-q:v", "2", "-c:a", "mp2", "-b:a", "64k", path],
                   check=True, timeout=120)
    return path


def write_settings(config_path, clip_as_program_sees_it):
    """A settings file that plays the clip as standby a second after start (the presentation
    needs a sensor clip too: the same one); no power-off hour, no remote control."""
    lines = ["[WaitList]", "one=" + clip_as_program_sees_it,
             "[PlayList]", "one=" + clip_as_program_sees_it, "[config]",
             "WaitTime=3", "StartPlay=1", "ResetComSecond=2", "DelayPlay=1", "socket=0",
             "ControlMode=0", "PowerOffHour=0", "PlayVolume=0"]
    with open(config_path, "wb") as f:
        f.write(b"\xef\xbb\xbf" + ("\r\n".join(lines) + "\r\n").encode("utf-8"))


class Screen:
    """Reads windows and pixels of the X display through Xlib."""

    def __init__(self):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.restype = ctypes.c_void_p
        # A window that goes away between finding and reading it is no error here.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda d, e: 0)
        x.XSetErrorHandler(self._handler)
        self._x = x
        self._display = x.XOpenDisplay(os.environ["DISPLAY"].encode())
        if not self._display:
            raise AssertionError("cannot open display %s" % os.environ["DISPLAY"])
        self.root = x.XDefaultRootWindow(self._display)

    def pixel(self, window, x, y):
        image = self._x.XGetImage(self._display, window, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        value = self._x.XGetPixel(image, 0, 0)
        self._x.XDestroyImage(image)
        return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)

    @staticmethod
    def _geometry(window):
        out = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True,
                             timeout=10).stdout
        info = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        try:
            return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                    int(info["Width"]), int(info["Height"]), info.get("Map State"))
        except (KeyError, ValueError):
            return None

    def windows_of(self, pid, name=""):
        windows = []
        for one in program_processes(pid):
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(one), "--name",
                                  name], capture_output=True, text=True, timeout=10).stdout
            windows += [int(w) for w in out.split() if int(w) not in windows]
        return windows

    def screen_size(self):
        out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                             timeout=10).stdout
        return tuple(int(v) for v in out.split())

    def playback_colour(self, pid):
        """The centre colour of the process's shown full-screen window that has pixels
        (Wine also keeps an input-only one of the screen's size), or None."""
        size = self.screen_size()
        for window in self.windows_of(pid):
            g = self._geometry(window)
            if window == self.root or not g or g[4] != "IsViewable" or g[:4] != (0, 0) + size:
                continue
            colour = self.pixel(window, size[0] // 2, size[1] // 2)
            if colour is not None:
                return colour
        return None

    def wait_playing(self, process, colour, timeout=60, tolerance=60):
        def shows_colour():
            if process.poll() is not None:
                raise AssertionError("the program ended (status %s)" % process.returncode)
            now = self.playback_colour(process.pid)
            if now and max(abs(a - b) for a, b in zip(now, colour)) <= tolerance:
                return now
            return None
        return wait_until(shows_colour, timeout, "the clip's colour %r on the playback window"
                          % (colour,))

    def wait_window(self, process, title, timeout=60):
        def shown():
            if process.poll() is not None:
                raise AssertionError("the program ended (status %s)" % process.returncode)
            return self.windows_of(process.pid, "^%s$" % title)
        return wait_until(shown, timeout, "window %r" % title)


def stop(process):
    if process.poll() is None:
        process.kill()
    process.wait(timeout=30)
    # The program its guardian ran dies with it, a moment later.
    wait_until(lambda: program_processes(process.pid) == [process.pid], 30,
               "the program's processes to end")
