#!/usr/bin/python3
"""Clip transitions on screen: black between clips and how long a clip's last frame stays up,
the real program beside the mpv command-line player.

The standby ring holds three 2 s clips of solid colours (red, lime, blue) and the sensor slot a
2 s white clip. The centre pixel of the full-screen window is read back with XGetImage as fast
as it goes (one python-xlib round trip, ~0.5-1 ms on Xvfb; every read's time is kept, so the
poll period is reported) and every change of colour is timed. For each change from one ring
colour to the next:
  black  the time black was on screen between the old colour and the new one;
  beyond the time the old colour was up (from its first read to the read that saw it change)
         minus the clip's 2 s: how long its last frame stayed beyond the clip's end (negative:
         the clip showed for less than its length, e.g. its start was late or cut).
Then, for the program only, Enter is pressed (XTest, as a keyboard sensor would) at random
points of the ring: standby -> white sensor clip -> black pause of WaitTime -> standby. Reported
apart: press -> first white frame, black before it, white beyond its 2 s, and the black after
white until the next standby frame (expected: WaitTime, default 1 s, the specified pause, plus the
time the next standby clip takes to show its first frame).
mpv plays the same three clips as a looped playlist (--loop-playlist=inf --prefetch-playlist=yes
--gapless-audio=yes, audio to the null output, full window).

Usage (Debian's interpreter, which sees python3-xlib; on an X display numbered below 10):
  /usr/bin/python3 bench/transitions/transitions_bench.py --ship-dir build/linux/out [--transitions 20]
  WINEPREFIX=<prefix from scripts/wine-setup.sh> /usr/bin/python3 bench/transitions/transitions_bench.py \\
      --target windows --ship-dir build/windows/out [--only program]
Under Wine the playback window is given the focus before each press (outside the timed span).
Measures and prints only; nothing is asserted.
"""

import argparse
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import benchlib  # noqa: E402  (puts tests/e2e on the path)
import xclient  # noqa: E402
from benchlib import CentreProbe  # noqa: E402
from harness import E2EError, Kiosk, make_clips, wait_until  # noqa: E402

RING = ("red", "lime", "blue")
SENSOR = "white"
CLIP_SECONDS = 2.0          # the length make_clips gives the short clips (25 frames/s)
XK_RETURN = 0xFF0D


class Timeline:
    """Every change of the centre colour, as [colour, time of the first read that saw it]."""

    def __init__(self, probe):
        self.probe = probe
        self.segments = []
        self.polls = 0
        self.started = time.monotonic()

    def poll_until(self, done, timeout, what):
        deadline = time.monotonic() + timeout
        while not done():
            colour = self.probe.colour()
            now = time.monotonic()
            self.polls += 1
            if not self.segments or self.segments[-1][0] != colour:
                self.segments.append([colour, now])
            if now > deadline:
                raise E2EError("timed out after %.0f s waiting for %s" % (timeout, what))

    def poll_for(self, seconds):
        end = time.monotonic() + seconds
        self.poll_until(lambda: time.monotonic() >= end, seconds + 1, "time to pass")

    def poll_period_ms(self):
        return (time.monotonic() - self.started) * 1000 / max(1, self.polls)

    def contents(self, since=0.0):
        """Indices of segments showing a clip's colour, starting at or after `since`."""
        return [i for i, (c, t) in enumerate(self.segments) if c in RING + (SENSOR,) and t >= since]


def gap(segments, first, last, since=0.0):
    """(black, other) seconds between the end of segment `first` and the start of `last`,
    counted from `since` on."""
    black = other = 0.0
    for i in range(first + 1, last):
        length = max(0.0, segments[i + 1][1] - max(segments[i][1], since))
        if segments[i][0] == "black":
            black += length
        else:
            other += length
    return black, other


def ring_transitions(timeline):
    """(black ms, beyond ms, other ms) per change from one ring colour to another. A colour
    seen again after a gap (a flash of black inside a clip) counts as a glitch, not a change."""
    segments = timeline.segments
    shown = timeline.contents()
    changes, glitches = [], 0
    run_start = None  # index of the first segment of the colour now on screen
    for a, b in zip(shown, shown[1:]):
        if run_start is None:
            run_start = a
        if segments[a][0] == segments[b][0]:
            glitches += 1
            continue
        first, run_start = run_start, None
        # The first colour of the recording was already up when reading began: its length is unknown.
        if first == 0 or segments[a][0] not in RING or segments[b][0] not in RING:
            continue
        black, other = gap(segments, a, b)
        up = segments[a + 1][1] - segments[first][1]
        changes.append((black * 1000, (up - CLIP_SECONDS) * 1000, other * 1000))
    return changes, glitches


def sensor_cycle(timeline, pressed):
    """For the press at `pressed`: (press -> white, black before white, white beyond its length,
    black pause after it, other colours in the pause), all ms; None if white never showed."""
    segments = timeline.segments
    shown = timeline.contents(since=pressed)
    whites = [i for i in shown if segments[i][0] == SENSOR]
    if not whites:
        return None
    white = whites[0]
    before = max(i for i, s in enumerate(segments) if s[1] <= pressed and s[0] in RING + (SENSOR,))
    after = next(i for i in shown if i > white and segments[i][0] in RING)
    black_before, _ = gap(segments, before, white, since=pressed)
    pause_black, pause_other = gap(segments, white, after)
    return ((segments[white][1] - pressed) * 1000, black_before * 1000,
            (segments[white + 1][1] - segments[white][1] - CLIP_SECONDS) * 1000,
            pause_black * 1000, pause_other * 1000)


def cycle_done(timeline, pressed):
    """White came after the press, and a ring colour after the white."""
    seen_white = False
    for colour, at in timeline.segments:
        if at < pressed:
            continue
        if colour == SENSOR:
            seen_white = True
        elif seen_white and colour in RING:
            return True
    return False


def record_ring(timeline, transitions):
    """Reads until `transitions` changes between ring colours have been seen."""
    timeline.poll_until(lambda: len(ring_transitions(timeline)[0]) >= transitions,
                        transitions * (CLIP_SECONDS + 3) + 30, "%d ring transitions" % transitions)


# --- the program -------------------------------------------------------------------------------

def describe(timeline, since):
    """The colours on screen from `since` on, each with how long it stayed (ms)."""
    segments = [s for s in timeline.segments if s[1] >= since]
    return ", ".join("%s %.1f" % (colour, (after[1] - at) * 1000)
                     for (colour, at), after in zip(segments, segments[1:]))


def bench_program(target, ship_dir, work, clips, transitions, presses, wait_time, show_segments=False):
    kiosk = Kiosk(target, ship_dir, work, clips, None)
    try:
        kiosk.write_config(wait=RING, play=(SENSOR,), WaitTime=wait_time, ResetComSecond=1,
                           StartPlay=1, DelayPlay=1)
        kiosk.start()
        probe = CentreProbe(kiosk.find_playback(), refind=lambda: kiosk.find_playback(timeout=5))
        wait_until(lambda: probe.colour() in RING, 20, "a standby colour", interval=0.01)
        timeline = Timeline(probe)
        record_ring(timeline, transitions)

        key = xclient.KeyPresser(XK_RETURN)
        cycles = []
        try:
            for n in range(presses):
                # A random point of the ring, so presses fall anywhere in a clip.
                timeline.poll_for(random.uniform(0.3, 1.8))
                if not kiosk.running():
                    raise E2EError("the program ended during the benchmark")
                if target == "windows":  # Wine sees keys only while one of its windows has the focus
                    key.focus(probe.window)
                pressed = key.press()
                timeline.poll_until(lambda: cycle_done(timeline, pressed), CLIP_SECONDS + wait_time + 15,
                                    "white, then standby again")
                cycle = sensor_cycle(timeline, pressed)
                cycles.append(cycle)
                if show_segments:
                    print("    " + describe(timeline, pressed))
                print("  press %d: %s" % (n + 1, "no white" if cycle is None else
                                          "white after %.1f ms, pause %.0f ms black" % (cycle[0], cycle[3])),
                      flush=True)
        finally:
            key.close()
        changes, glitches = ring_transitions(timeline)
        return changes, glitches, cycles, timeline.poll_period_ms()
    finally:
        kiosk.cleanup()


# --- the mpv command-line player ---------------------------------------------------------------

def bench_mpv(work, clips, transitions):
    options = ["--gapless-audio=yes", "--prefetch-playlist=yes", "--loop-playlist=inf"]
    with benchlib.FullWindowMpv(work, options, [clips[c] for c in RING]) as mpv:
        probe = CentreProbe(mpv.window)
        wait_until(lambda: probe.colour() in RING, 20, "a ring colour", interval=0.01)
        timeline = Timeline(probe)
        record_ring(timeline, transitions)
        changes, glitches = ring_transitions(timeline)
        return changes, glitches, timeline.poll_period_ms()


# --- report ------------------------------------------------------------------------------------

def line(label, values):
    s = benchlib.spread(values)
    if s is None:
        return "  %-34s -" % label
    return "  %-34s median %7.1f  p90 %7.1f  min %7.1f  max %7.1f" % (label, s[0], s[1], s[3], s[4])


def report_ring(name, changes, glitches, poll_ms):
    print()
    print("%s: standby ring, %d colour changes, in ms (poll period %.2f ms)" % (name, len(changes), poll_ms))
    print(line("black between clips", [c[0] for c in changes]))
    print(line("old clip's last frame beyond 2 s", [c[1] for c in changes]))
    others = sum(1 for c in changes if c[2] > 0)
    print("  changes with black: %d; with another colour between: %d; a colour back after a gap: %d" % (
        sum(1 for c in changes if c[0] > 0), others, glitches))


def report_sensor(name, cycles, wait_time):
    done = [c for c in cycles if c is not None]
    print("%s: sensor cycles (Enter -> white -> black pause -> standby), %d of %d showed white, in ms" % (
        name, len(done), len(cycles)))
    print(line("Enter -> first white frame", [c[0] for c in done]))
    print(line("black between standby and white", [c[1] for c in done]))
    print(line("white's last frame beyond 2 s", [c[2] for c in done]))
    print(line("black after white (WaitTime %d s)" % wait_time, [c[3] for c in done]))
    print(line("not black in the pause (a frame)", [c[4] for c in done]))
    print("  pauses with a frame in them: %d (--show-segments tells which colour)" % sum(1 for c in done if c[4] > 0))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ship-dir", required=True, help="the shipping folder (holds Orvanta or Orvanta.exe)")
    parser.add_argument("--target", choices=["linux", "windows"], default="linux",
                        help="windows: the mingw build under Wine, in the prefix WINEPREFIX names")
    parser.add_argument("--transitions", type=int, default=20, help="ring colour changes timed per player")
    parser.add_argument("--presses", type=int, default=10, help="sensor cycles timed (program only)")
    parser.add_argument("--wait-time", type=int, default=1, help="the program's WaitTime in seconds")
    parser.add_argument("--work-dir", default=None, help="scratch folder (default: beside the ship dir)")
    parser.add_argument("--only", choices=["program", "mpv"], default=None)
    parser.add_argument("--show-segments", action="store_true",
                        help="print the colours seen (and for how long) after each press")
    args = parser.parse_args()

    problem = benchlib.check_environment("transitions_bench", args.target, args.ship_dir,
                                         need_program=args.only != "mpv")
    if problem:
        print(problem, file=sys.stderr)
        return 2
    work = args.work_dir or os.path.join(os.path.dirname(os.path.abspath(args.ship_dir)),
                                         "bench-transitions-work")
    os.makedirs(work, exist_ok=True)
    clips = make_clips(os.path.join(work, "clips"), seconds=CLIP_SECONDS)

    results = []
    if args.only != "mpv":
        name = benchlib.program_label(args.target)
        changes, glitches, cycles, poll_ms = bench_program(args.target, args.ship_dir, work, clips,
                                                           args.transitions, args.presses, args.wait_time,
                                                           args.show_segments)
        results.append(lambda: (report_ring(name, changes, glitches, poll_ms),
                                report_sensor(name, cycles, args.wait_time)))
    if args.only != "program":
        mpv_changes, mpv_glitches, mpv_poll = bench_mpv(work, clips, args.transitions)
        results.append(lambda: report_ring("mpv command line", mpv_changes, mpv_glitches, mpv_poll))
    for show in results:
        show()
    return 0


if __name__ == "__main__":
    sys.exit(main())
