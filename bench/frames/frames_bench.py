#!/usr/bin/python3
"""Frames on screen and CPU while a clip loops: the real program beside the mpv command-line player.

The clip is 6 s of 1080p at 30 frames/s (MPEG-1, which both Wine's DirectShow and libmpv decode):
a moving test pattern, so that decoding costs what a real clip costs, with three grey boxes side
by side in the middle whose levels (six each, greys read the same whatever colour matrix a
player assumes) are the digits of the frame's number: 216 codes, more than the clip's 180 frames.
A one-pixel line across the three boxes of the full-screen window is read back with XGetImage
(one round trip, ~1 ms, so the three digits come from the same picture) as fast as it goes for
--seconds, and every change of frame number is kept. Reported per player:
  frames/s      distinct frames seen per second, over whole seconds (the clip has 30);
  skipped       frames of the clip never seen between two that were (a jump of the number);
  first frames  of the clip's starts seen (a clip start is a number lower than the one before),
                how many showed frame 0;
  CPU           user + system time of the player's process (all its threads) over the span, as a
                share of one core; under Wine also the wineserver's. The X server's own work
                (Xvfb draws both players' pictures) is not counted.
The program plays the clip as its one standby slot (a ring of one: each end switches to the cued
copy); mpv loops it (--loop-file=inf), both with the x11 video output and no hardware decoding.

Usage (Debian's interpreter, which sees python3-xlib; on an X display numbered below 10):
  /usr/bin/python3 bench/frames/frames_bench.py --ship-dir build/linux/out [--seconds 20]
  WINEPREFIX=<prefix from scripts/wine-setup.sh> /usr/bin/python3 bench/frames/frames_bench.py \\
      --target windows --ship-dir build/windows/out [--only program]
Measures and prints only; nothing is asserted.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import benchlib  # noqa: E402  (puts tests/e2e on the path)
from harness import E2EError, Kiosk, X, make_clips, run, wait_until  # noqa: E402
from Xlib import X as Xproto  # noqa: E402
from Xlib.error import XError  # noqa: E402

FPS = 30
FRAMES = 180                # 6 s
LEVEL = 40                  # one step of a channel's six levels
CLIP_NAME = "frames-1080p"


# Where the three boxes' middles lie, as shares of the picture's width (the boxes are 160 of
# 1920 pixels wide, centred), and the height of the line read.
DIGIT_X = (800 / 1920, 960 / 1920, 1120 / 1920)
LINE_Y = 0.5


def make_frame_clip(folder):
    """The numbered clip, made once and kept."""
    path = os.path.join(folder, CLIP_NAME + ".mpg")
    if os.path.exists(path):
        return path
    boxes = ["color=c=black:s=16x27:r=%d:d=%d,format=gray,geq=lum='%d*mod(floor(N/%d),6)'[d%d]"
             % (FPS, FRAMES // FPS, LEVEL, 6 ** i, i) for i in range(3)]
    graph = (";".join(boxes) + ";[d0][d1][d2]hstack=inputs=3,scale=480:270:flags=neighbor,format=yuv420p[box];"
             "[0:v][box]overlay=(W-w)/2:(H-h)/2,format=yuv420p[v]")
    run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
         "-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=%d:d=%d" % (FPS, FRAMES // FPS),
         "-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo",
         "-filter_complex", graph, "-map", "[v]", "-map", "1:a", "-t", str(FRAMES // FPS),
         "-c:v", "mpeg1video", "-b:v", "12M", "-maxrate", "12M", "-bufsize", "4M",
         "-c:a", "mp2", "-b:a", "128k", path], timeout=600)
    return path


def digit(grey):
    level = round(grey / LEVEL)
    return level if level <= 5 and abs(grey - level * LEVEL) <= LEVEL // 2 - 4 else None


class Centre:
    """The frame number the middle of a window shows, read as one line of pixels."""

    def __init__(self, window):
        geometry = X.geometry(window)
        if geometry is None:
            raise E2EError("window 0x%x has no geometry" % window)
        width, height = geometry[2], geometry[3]
        xs = [int(width * share) for share in DIGIT_X]
        self.left, self.width, self.y = xs[0], xs[-1] - xs[0] + 1, int(height * LINE_Y)
        self.offsets = [x - xs[0] for x in xs]
        display = X._open()
        self.window = display.create_resource_object("window", window)
        info = display.display.info
        self.order = "little" if info.image_byte_order == Xproto.LSBFirst else "big"
        self.formats = {f.depth: f.bits_per_pixel // 8 for f in info.pixmap_formats}

    def number(self):
        """None when the line codes no number (black, a stray, the window gone)."""
        try:
            image = self.window.get_image(self.left, self.y, self.width, 1, Xproto.ZPixmap, 0xFFFFFFFF)
        except XError:
            return None
        size = self.formats[image.depth]
        number = 0
        for place, offset in enumerate(self.offsets):
            value = int.from_bytes(image.data[offset * size:(offset + 1) * size], self.order)
            r, g, b = (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF
            if max(r, g, b) - min(r, g, b) > 24:  # not grey: not a box
                return None
            d = digit((r + g + b) / 3)
            if d is None:
                return None
            number += d * 6 ** place
        return number if number < FRAMES else None


def cpu_seconds(pid):
    """User + system seconds of the process (every thread), None once it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def wineserver_pid():
    """The wineserver of WINEPREFIX, found by reading /proc (None when there is none)."""
    prefix = os.path.realpath(os.environ.get("WINEPREFIX", ""))
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            exe = os.path.basename(os.readlink("/proc/%s/exe" % entry))
            with open("/proc/%s/environ" % entry, "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if exe.startswith("wineserver") and ("WINEPREFIX=" + prefix).encode() in env:
            return int(entry)
    return None


def measure(centre, pids, seconds):
    """Reads the centre for `seconds`; returns (frames seen per whole second, skipped frames,
    clip starts, starts that showed frame 0, CPU share per pid)."""
    before = {pid: cpu_seconds(pid) for pid in pids}
    started = time.monotonic()
    seen = []  # [frame number, first read that showed it]
    while time.monotonic() - started < seconds:
        number = centre.number()
        if number is not None and (not seen or seen[-1][0] != number):
            seen.append([number, time.monotonic()])
    span = time.monotonic() - started
    cpu = {}
    for pid in pids:
        after = cpu_seconds(pid)
        cpu[pid] = None if after is None or before[pid] is None else (after - before[pid]) / span
    per_second = [0] * int(span)
    for number, at in seen:
        second = int(at - started)
        if second < len(per_second):
            per_second[second] += 1
    skipped = starts = first_frames = 0
    for (a, _), (b, _) in zip(seen, seen[1:]):
        if b > a:
            skipped += b - a - 1
        else:  # the clip began again
            starts += 1
            first_frames += 1 if b == 0 else 0
            skipped += (FRAMES - 1 - a) + b
    return per_second, skipped, starts, first_frames, cpu


def bench_program(target, ship_dir, work, clips, seconds):
    kiosk = Kiosk(target, ship_dir, work, clips, None)
    try:
        kiosk.write_config(wait=(CLIP_NAME,), play=(CLIP_NAME,), StartPlay=1, DelayPlay=1)
        kiosk.start()
        centre = Centre(kiosk.find_playback())
        wait_until(lambda: centre.number() is not None, 30, "a numbered frame", interval=0.01)
        pids = [kiosk.program_pid()]
        if target == "windows":
            server = wineserver_pid()
            if server is not None:
                pids.append(server)
        result = measure(centre, pids, seconds)
        if not kiosk.running():
            raise E2EError("the program ended during the benchmark")
        return result, pids
    finally:
        kiosk.cleanup()


def bench_mpv(work, clip, seconds):
    with benchlib.FullWindowMpv(work, ["--loop-file=inf"], [clip]) as mpv:
        centre = Centre(mpv.window)
        wait_until(lambda: centre.number() is not None, 30, "a numbered frame", interval=0.01)
        return measure(centre, [mpv.process.pid], seconds), [mpv.process.pid]


def report(name, result, pids):
    (per_second, skipped, starts, first_frames, cpu), labels = result, ["player", "wineserver"]
    s = benchlib.spread(per_second)
    print()
    print("%s, %d s:" % (name, len(per_second)))
    if s is None:
        print("  no frame seen")
        return
    print("  distinct frames/s   median %.0f  min %d  max %d  (the clip has %d)" % (s[0], s[3], s[4], FPS))
    print("  frames skipped      %d of %d shown" % (skipped, sum(per_second) + skipped))
    print("  clip starts seen    %d, with frame 0 shown: %d" % (starts, first_frames))
    for label, pid in zip(labels, pids):
        share = cpu.get(pid)
        print("  CPU, %-14s %s" % (label, "-" if share is None else "%.0f %% of a core" % (share * 100)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ship-dir", required=True, help="the shipping folder (holds Orvanta or Orvanta.exe)")
    parser.add_argument("--target", choices=["linux", "windows"], default="linux",
                        help="windows: the mingw build under Wine, in the prefix WINEPREFIX names")
    parser.add_argument("--seconds", type=int, default=20, help="how long each player is watched")
    parser.add_argument("--work-dir", default=None, help="scratch folder (default: beside the ship dir)")
    parser.add_argument("--only", choices=["program", "mpv"], default=None)
    args = parser.parse_args()

    problem = benchlib.check_environment("frames_bench", args.target, args.ship_dir,
                                         need_program=args.only != "mpv")
    if problem:
        print(problem, file=sys.stderr)
        return 2
    work = args.work_dir or os.path.join(os.path.dirname(os.path.abspath(args.ship_dir)), "bench-frames-work")
    os.makedirs(work, exist_ok=True)
    clips = make_clips(os.path.join(work, "clips"))
    clips[CLIP_NAME] = make_frame_clip(os.path.join(work, "clips"))

    if args.only != "mpv":
        result, pids = bench_program(args.target, args.ship_dir, work, clips, args.seconds)
        report(benchlib.program_label(args.target), result, pids)
    if args.only != "program":
        result, pids = bench_mpv(work, clips[CLIP_NAME], args.seconds)
        report("mpv command line", result, pids)
    return 0


if __name__ == "__main__":
    sys.exit(main())
