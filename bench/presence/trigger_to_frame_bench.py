#!/usr/bin/python3
"""Presence trigger -> first sensor frame on screen, the real program beside the mpv command-line player.

A real Enter press is injected through XTest, so the X server delivers it exactly as a keyboard
sensor's press would: to the program's key grab on the root window, or to mpv's focused window.
The clock starts right before the XTest call; the centre pixel of the full-screen window is then
read back with XGetImage every millisecond or so until the sensor clip's colour is there.

Orvanta: standby slot 1 is a long red clip, sensor slot 1 a 2 s blue clip, presence held for 1 s
and no wait after the sensor clip, so after each press the program plays blue once and returns to
red by itself. mpv: playing the same red clip full-window with its own input binding
`ENTER loadfile <blue clip>`; it is sent back to red through its IPC socket between samples.
Between samples both are given a random 0.3-0.6 s of standby, so presses fall at random points of
the frame clock.

Usage (Debian's interpreter, which sees python3-xlib; on an X display numbered below 10, as mpv's
x11 output treats :10 and up as remote):
  /usr/bin/python3 bench/presence/trigger_to_frame_bench.py --ship-dir build/linux/out [--samples 30]
  WINEPREFIX=<prefix from scripts/wine-setup.sh> /usr/bin/python3 bench/presence/trigger_to_frame_bench.py \
      --target windows --ship-dir build/windows/out [--only program]
Under Wine a key reaches the program only while one of its windows has the focus, so there the
playback window is given the focus before each press (outside the timed span).
`--first-presses 5` times instead the first press of 5 fresh starts, each 0.3 s after the automatic
start put the first standby picture up (what the first visitor after a start meets).
`--flood 1000` times the program's presses while another process sends it 1,000 remote volume
datagrams a second (remote control on, on a free port).
Measures and prints only; nothing is asserted.
"""

import argparse
import json
import math
import multiprocessing
import os
import random
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import benchlib  # noqa: E402  (puts tests/e2e on the path)
import xclient  # noqa: E402
from benchlib import CentreProbe  # noqa: E402
from harness import E2EError, Kiosk, X, make_clips, run, wait_until  # noqa: E402

STANDBY_CLIP = "red-long"   # 30 s, never ends within one sample
SENSOR_CLIP = "blue"        # 2 s
STANDBY_COLOUR = "red"
SENSOR_COLOUR = "blue"
XK_RETURN = 0xFF0D
POLL_PAUSE = 0.001          # between two pixel reads
SWITCH_TIMEOUT = 3.0        # a press that shows no sensor frame by then did not switch
FIRST_PRESS_AFTER = 0.3     # --first-presses: from the first standby picture to the press


class Sample:
    def __init__(self, latency, polls, black_since):
        self.latency = latency          # seconds, None when the press did not switch
        self.polls = polls
        self.black_since = black_since  # seconds from the press to black before the sensor colour, or None


def wait_standby(probe, timeout=15.0):
    """Standby on screen, then a random settle so the next press lands anywhere in a frame."""
    wait_until(lambda: probe.colour() == STANDBY_COLOUR, timeout, "the standby colour", interval=0.01)
    deadline = time.monotonic() + random.uniform(0.3, 0.6)
    while time.monotonic() < deadline:
        if probe.colour() != STANDBY_COLOUR:
            # Something else came on screen meanwhile (the standby clip restarting): wait again.
            wait_until(lambda: probe.colour() == STANDBY_COLOUR, timeout, "the standby colour", interval=0.01)
        time.sleep(0.02)


def measure_one(probe, key):
    """Press Enter, poll until the sensor colour is at the centre. The time is taken when the
    read that saw it returned: an upper bound, within one poll period of the frame's arrival."""
    started = key.press()
    polls, black_since = 0, None
    while True:
        colour = probe.colour()
        now = time.monotonic()
        polls += 1
        if colour == SENSOR_COLOUR:
            return Sample(now - started, polls, black_since)
        if colour == "black" and black_since is None:
            black_since = now - started
        if now - started > SWITCH_TIMEOUT:
            return Sample(None, polls, black_since)
        time.sleep(POLL_PAUSE)


def run_samples(name, probe, key, samples, warmup, back_to_standby, before_press=None):
    results = []
    for i in range(warmup + samples):
        wait_standby(probe)
        if before_press is not None:
            before_press()
        sample = measure_one(probe, key)
        if i >= warmup:
            results.append(sample)
        label = "warm-up %d" % (i + 1) if i < warmup else "sample %d" % (i - warmup + 1)
        state = "no switch" if sample.latency is None else "%.1f ms" % (sample.latency * 1000)
        black = "" if sample.black_since is None else " (black from %.1f ms)" % (sample.black_since * 1000)
        print("  %s %s: %s%s" % (name, label, state, black), flush=True)
        back_to_standby()
    return results


# --- the program -------------------------------------------------------------------------------

def bench_program(target, ship_dir, work, clips, samples, warmup, key, flood=0):
    kiosk = Kiosk(target, ship_dir, work, clips, None)
    flooder = None
    try:
        # Presence lapses 1 s after the press, the 2 s sensor clip ends after it, and with no
        # wait the standby ring resumes at once: the program returns to red by itself.
        remote = {"ControlMode": 1, "RemotePort": benchlib.free_udp_port()} if flood else {}
        kiosk.write_config(wait=(STANDBY_CLIP,), play=(SENSOR_CLIP,), WaitTime=0, ResetComSecond=1,
                           StartPlay=1, DelayPlay=1, **remote)
        kiosk.start()
        probe = CentreProbe(kiosk.find_playback(), refind=lambda: kiosk.find_playback(timeout=5))
        if flood:
            # A process of its own, so the sender and this poll loop do not share one interpreter.
            context = multiprocessing.get_context("spawn")
            stop, sent = context.Event(), context.Value("q", 0)
            flooder = (context.Process(target=benchlib.flood_volume,
                                       args=(remote["RemotePort"], flood, stop, sent), daemon=True),
                       stop, sent, time.monotonic())
            flooder[0].start()

        def back_to_standby():
            if not kiosk.running():
                raise E2EError("the program ended during the benchmark")

        # Linux grabs Enter on the root window, so the press needs no focus. Wine sees keys only
        # while one of its windows has the focus: the playback window gets it before each press.
        before_press = (lambda: key.focus(probe.window)) if target == "windows" else None
        return run_samples("Orvanta", probe, key, samples, warmup, back_to_standby, before_press)
    finally:
        if flooder is not None:
            process, stop, sent, started = flooder
            stop.set()
            process.join(timeout=5)
            print("  flood: %d datagrams sent in %.1f s (the sender's start included)"
                  % (sent.value, time.monotonic() - started))
        kiosk.cleanup()


def bench_first_presses(target, ship_dir, work, clips, starts, key):
    """The first press of a fresh program, `FIRST_PRESS_AFTER` s after the automatic start put
    the first standby picture up: one sample per start."""
    results = []
    for i in range(starts):
        kiosk = Kiosk(target, ship_dir, work, clips, None)
        try:
            kiosk.write_config(wait=(STANDBY_CLIP,), play=(SENSOR_CLIP,), WaitTime=0, ResetComSecond=1,
                               StartPlay=1, DelayPlay=1)
            kiosk.start()
            probe = CentreProbe(kiosk.find_playback(), refind=lambda: kiosk.find_playback(timeout=5))
            wait_until(lambda: probe.colour() == STANDBY_COLOUR, 30, "the first standby picture",
                       interval=0.005)
            time.sleep(FIRST_PRESS_AFTER)
            if target == "windows":
                key.focus(probe.window)
            sample = measure_one(probe, key)
            results.append(sample)
            state = "no switch" if sample.latency is None else "%.1f ms" % (sample.latency * 1000)
            black = "" if sample.black_since is None else " (black from %.1f ms)" % (sample.black_since * 1000)
            print("  Orvanta start %d, first press: %s%s" % (i + 1, state, black), flush=True)
        finally:
            kiosk.cleanup()
    return results


# --- the mpv command-line player ---------------------------------------------------------------

class MpvPlayer:
    """mpv playing the standby clip full-window, Enter bound to loading the sensor clip."""

    def __init__(self, work, standby, sensor, width, height):
        self.dir = tempfile.mkdtemp(prefix="mpv-", dir=work)
        self.socket_path = os.path.join(self.dir, "ipc.sock")
        conf = os.path.join(self.dir, "input.conf")
        with open(conf, "w", encoding="utf-8") as f:
            for name in ("ENTER", "KP_ENTER"):
                f.write('%s loadfile "%s"\n' % (name, sensor))
        self.standby = standby
        mpv = shutil.which("mpv")
        if mpv is None:
            raise E2EError("mpv is not installed")
        self.process = subprocess.Popen(
            [mpv, "--no-config", "--input-conf=" + conf, "--vo=x11", "--ao=null", "--hwdec=no",
             "--load-scripts=no", "--osc=no", "--osd-level=0", "--really-quiet", "--idle=yes",
             "--force-window=yes", "--keep-open=yes", "--no-border", "--cursor-autohide=always",
             "--geometry=%dx%d+0+0" % (width, height), "--input-ipc-server=" + self.socket_path, standby],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.dir, "mpv.log"), "wb"))
        self.ipc = None
        wait_until(self._connect, 15, "mpv's IPC socket", interval=0.05)
        self.window = wait_until(lambda: self._find_window(width, height), 15, "mpv's full-window window")

    def _connect(self):
        if self.process.poll() is not None:
            raise E2EError("mpv ended at start (see %s)" % os.path.join(self.dir, "mpv.log"))
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(self.socket_path)
        except OSError:
            s.close()
            return False
        s.setblocking(False)
        self.ipc = s
        return True

    def _find_window(self, width, height):
        for w in X.search(None, pid=self.process.pid):
            g = X.geometry(w)
            if g and g[4] == "IsViewable" and g[:4] == (0, 0, width, height):
                return w
        return None

    def load_standby(self):
        self._drain()
        line = json.dumps({"command": ["loadfile", self.standby, "replace"]}) + "\n"
        self.ipc.sendall(line.encode())

    def _drain(self):
        # Replies and events are not needed; read them so mpv's side never backs up.
        try:
            while self.ipc.recv(65536):
                pass
        except BlockingIOError:
            pass

    def close(self):
        if self.ipc is not None:
            self.ipc.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        shutil.rmtree(self.dir, ignore_errors=True)


def bench_mpv(work, clips, samples, warmup, key):
    width, height = X.screen_size()
    player = MpvPlayer(work, clips[STANDBY_CLIP], clips[SENSOR_CLIP], width, height)
    try:
        # Keys go to the focused window; the pointer is kept off the centre that is read.
        run(["xdotool", "mousemove", "5", "5"], timeout=10)
        key.focus(player.window)
        probe = CentreProbe(player.window)

        def back_to_standby():
            if player.process.poll() is not None:
                raise E2EError("mpv ended during the benchmark")
            player.load_standby()
        return run_samples("mpv", probe, key, samples, warmup, back_to_standby,
                           lambda: key.focus(player.window))
    finally:
        player.close()


# --- report ------------------------------------------------------------------------------------

def summary(samples):
    switched = sorted(s.latency * 1000 for s in samples if s.latency is not None)
    if not switched:
        return None
    p90 = switched[max(0, math.ceil(0.9 * len(switched)) - 1)]
    spent = sum(s.latency for s in samples if s.latency is not None)
    return {
        "median": statistics.median(switched), "min": switched[0], "p90": p90, "max": switched[-1],
        "switched": len(switched), "missed": len(samples) - len(switched),
        "black": sum(1 for s in samples if s.black_since is not None),
        "poll_ms": spent * 1000 / max(1, sum(s.polls for s in samples if s.latency is not None)),
    }


def report(rows, samples):
    print()
    print("Enter (XTest) -> first sensor frame at the window's centre, %d samples each, in ms" % samples)
    print("%-28s %8s %8s %8s %8s %9s %7s %11s" % ("", "median", "min", "p90", "max", "switched", "black",
                                                 "poll period"))
    for name, s in rows:
        if s is None:
            print("%-28s no press switched" % name)
            continue
        print("%-28s %8.1f %8.1f %8.1f %8.1f %5d/%-3d %7d %9.2f ms" % (
            name, s["median"], s["min"], s["p90"], s["max"], s["switched"], s["switched"] + s["missed"],
            s["black"], s["poll_ms"]))
    print("(black: presses after which black was seen before the sensor colour)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ship-dir", required=True, help="the shipping folder (holds Orvanta or Orvanta.exe)")
    parser.add_argument("--target", choices=["linux", "windows"], default="linux",
                        help="windows: the mingw build under Wine, in the prefix WINEPREFIX names")
    parser.add_argument("--samples", type=int, default=30)
    parser.add_argument("--warmup", type=int, default=1, help="presses before the counted ones")
    parser.add_argument("--work-dir", default=None, help="scratch folder (default: beside the ship dir)")
    parser.add_argument("--only", choices=["program", "mpv"], default=None)
    parser.add_argument("--flood", type=int, default=0, metavar="RATE",
                        help="while the program's presses are timed, another process sends it "
                             "RATE \"volumnset|N\" datagrams per second (remote control on, a free port); "
                             "the mpv runs are not flooded")
    parser.add_argument("--first-presses", type=int, default=0, metavar="STARTS",
                        help="instead: STARTS fresh starts of the program, each timing its first press "
                             "0.3 s after the automatic start put the first standby picture up")
    args = parser.parse_args()

    problem = benchlib.check_environment("trigger_to_frame_bench", args.target, args.ship_dir,
                                         need_program=args.only != "mpv")
    if problem:
        print(problem, file=sys.stderr)
        return 2

    work = args.work_dir or os.path.join(os.path.dirname(os.path.abspath(args.ship_dir)), "bench-presence-work")
    os.makedirs(work, exist_ok=True)
    clips = make_clips(os.path.join(work, "clips"))
    key = xclient.KeyPresser(XK_RETURN)

    rows = []
    if args.first_presses:
        rows.append((benchlib.program_label(args.target) + " 1st press",
                     summary(bench_first_presses(args.target, args.ship_dir, work, clips,
                                                 args.first_presses, key))))
        report(rows, args.first_presses)
        return 0
    if args.only != "mpv":
        name = benchlib.program_label(args.target)
        if args.flood:
            name += " %d/s" % args.flood
        rows.append((name, summary(bench_program(args.target, args.ship_dir, work, clips, args.samples,
                                                 args.warmup, key, args.flood))))
    if args.only != "program":
        rows.append(("mpv command line", summary(bench_mpv(work, clips, args.samples, args.warmup, key))))
    report(rows, args.samples)
    return 0


if __name__ == "__main__":
    sys.exit(main())
