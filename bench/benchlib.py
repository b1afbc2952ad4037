"""Pieces the Python benchmarks share: the end-to-end harness on the path, the checks of the
X display and of Wine's environment, the centre pixel of a window, order statistics, and a
paced sender of remote-control datagrams.

The benchmarks drive the real shipping program (tests/e2e's harness) on an X display below :10.
"""

import math
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(BENCH_DIR), "tests", "e2e"))

from harness import E2EError, X, classify, run, wait_until  # noqa: E402


def check_environment(name, target, ship_dir, need_program=True):
    """Returns None when the display (and Wine's prefix) are usable, else a message."""
    display = os.environ.get("DISPLAY", "")
    if not display:
        return ("%s: DISPLAY is not set; run it on an X display, e.g. "
                "`Xvfb :7 -screen 0 1280x720x24 -nolisten tcp -noreset &` and DISPLAY=:7" % name)
    number = display.rsplit(":", 1)[-1].split(".")[0]
    if number.isdigit() and int(number) >= 10:
        return "%s: mpv's x11 output treats display %s as remote; use :0-:9" % (name, display)
    if need_program and not os.path.isfile(program_path(target, ship_dir)):
        return "%s: %s is not built" % (name, program_path(target, ship_dir))
    if target == "windows":
        if not os.environ.get("WINEPREFIX"):
            return "%s: set WINEPREFIX to a prefix prepared by scripts/wine-setup.sh" % name
        # As the end-to-end runs do: quiet Wine, no Mono/Gecko prompts, the prefix's own HOME.
        os.environ.setdefault("WINEDEBUG", "-all")
        os.environ.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
        os.environ["HOME"] = os.path.join(os.environ["WINEPREFIX"], "home")
    return None


def program_path(target, ship_dir):
    return os.path.join(ship_dir, "Orvanta.exe" if target == "windows" else "Orvanta")


def program_label(target):
    return "Orvanta (Wine, DShow)" if target == "windows" else "Orvanta (Linux, mpv)"


class CentreProbe:
    """The colour at the centre of one window, read with XGetImage (geometry taken once).
    `refind` gives the window again when it has gone (Wine can replace a top-level's X window).
    One read is a round trip to the X server, ~0.5-1 ms with python-xlib on Xvfb."""

    def __init__(self, window, refind=None):
        self.refind = refind
        self._use(window)

    def _use(self, window):
        geometry = X.geometry(window)
        if geometry is None:
            raise E2EError("window 0x%x has no geometry" % window)
        self.window = window
        self.x, self.y = geometry[2] // 2, geometry[3] // 2

    def colour(self):
        rgb = X.pixel(self.window, self.x, self.y)
        if rgb is None and self.refind is not None:
            self._use(self.refind())
            rgb = X.pixel(self.window, self.x, self.y)
        return classify(rgb)


class FullWindowMpv:
    """The mpv command-line player filling the screen without a border (x11 output, no hardware
    decoding, audio to the null output, no input bindings, scripts or OSD), playing `files` with
    `options` added; `window` is its full-screen X window, the pointer moved off the centre.
    Use it in a `with` block: mpv is ended when the block is left."""

    def __init__(self, work, options, files):
        width, height = X.screen_size()
        mpv = shutil.which("mpv")
        if mpv is None:
            raise E2EError("mpv is not installed")
        self.folder = tempfile.mkdtemp(prefix="mpv-", dir=work)
        log = os.path.join(self.folder, "mpv.log")
        self.process = subprocess.Popen(
            [mpv, "--no-config", "--vo=x11", "--hwdec=no", "--ao=null", "--fs", "--no-border",
             "--geometry=%dx%d+0+0" % (width, height), "--no-osc", "--osd-level=0",
             "--no-input-default-bindings", "--load-scripts=no", "--really-quiet", "--force-window=yes",
             "--cursor-autohide=always"] + list(options) + list(files),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(log, "wb"))
        try:
            def window():
                if self.process.poll() is not None:
                    raise E2EError("mpv ended at start (see %s)" % log)
                for w in X.search(None, pid=self.process.pid):
                    g = X.geometry(w)
                    if g and g[4] == "IsViewable" and g[:4] == (0, 0, width, height):
                        return w
                return None
            self.window = wait_until(window, 15, "mpv's full-window window")
            run(["xdotool", "mousemove", "5", "5"], timeout=10)  # the pointer off the centre
        except BaseException:
            self.close()
            raise

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def percentile(sorted_values, fraction):
    """The nearest-rank percentile of an ascending list."""
    return sorted_values[max(0, math.ceil(fraction * len(sorted_values)) - 1)]


def spread(values):
    """(median, p90, p99, min, max) of a list, or None when it is empty."""
    if not values:
        return None
    v = sorted(values)
    return statistics.median(v), percentile(v, 0.9), percentile(v, 0.99), v[0], v[-1]


def free_udp_port():
    """A UDP port nobody holds now, so the benchmark's program never meets another test's."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("0.0.0.0", 0))
        return s.getsockname()[1]


def paced_send(sock, address, rate, keep_going, datagram):
    """Sends datagram(i) for i = 0, 1, ... at `rate` per second on average while keep_going()
    holds; every ~0.5 ms it sends what has fallen due (a short burst when the sender was held
    up, so the average stays right). datagram(i) may also give a tuple of datagrams, sent back
    to back in the one slot. Returns how many slots were sent."""
    started = time.monotonic()
    sent = 0
    while keep_going():
        due = int((time.monotonic() - started) * rate)
        while sent < due:
            payloads = datagram(sent)
            for payload in payloads if isinstance(payloads, tuple) else (payloads,):
                try:
                    sock.sendto(payload, address)
                except (BlockingIOError, ConnectionRefusedError):
                    pass  # loopback refused (no listener yet) or our buffer full: counted as sent
            sent += 1
        time.sleep(0.0005)
    return sent


def flood_volume(port, rate, stop_event, sent):
    """Runs in a process of its own: "volumnset|N" datagrams at `rate` per second to the
    program's port until stop_event is set; their number goes into the shared value `sent`."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.setblocking(False)
        sent.value = paced_send(s, ("127.0.0.1", port), rate, lambda: not stop_event.is_set(),
                                lambda i: b"volumnset|%d" % (1 + i % 100))
