#!/usr/bin/python3
"""Soak: the real program for N minutes, its memory, threads, descriptors and UI thread.

The shipping program runs on the X display with remote control on (a free UDP port), a standby
ring of 1 s solid-colour clips and a sensor ring of two more. At random times (seeded) it gets
Enter presses (XTest, as a keyboard sensor's; under Wine the playback window is given the focus
first), "stop" and "volumnset|N" datagrams, and all the while timed "status" queries, each from
a socket of its own, so a late reply is never taken for the next one's. A status reply is made
on the UI thread, so its round trip is the UI thread's responsiveness. Every 10 s the program's
RSS, threads and open descriptors are read from /proc (under Wine the Orvanta.exe process is a
Linux process too; the wineserver of the prefix is read beside it). The process read is the
guarded program, not its guardian; when the guardian brings the program back in a new process,
that one is read on and the restart counted. At the end: the RSS slope,
least squares over the second half, in MB per hour; threads and descriptors first/last/max; the
status round trip p50/p99/max and the queries left unanswered (no reply within 2 s).

--bad-clip adds to the standby ring a clip that cannot play (garbage bytes named .mp4) and a
clip on a share that is not there (a missing mount on Linux, an unknown UNC server under Wine).
--stop-switches N is a second mode: 30 s clips, only "stop" datagrams, one after another, each
sent once a status reply shows the previous one switched the clip; RSS at N/10 and N switches
and the difference (threads and descriptors too).
--mpv-cli then runs the mpv command line full-window, looping one of the same clips, and reads
its RSS the same way for --mpv-minutes.
MB here is 2^20 bytes.

Usage (Debian's interpreter, which sees python3-xlib; on an X display numbered below 10):
  /usr/bin/python3 bench/soak/soak_bench.py --ship-dir build/linux/out [--minutes 10] [--bad-clip] [--mpv-cli]
  /usr/bin/python3 bench/soak/soak_bench.py --ship-dir build/linux/out --stop-switches 1000 [--bad-clip]
  WINEPREFIX=<prefix from scripts/wine-setup.sh> /usr/bin/python3 bench/soak/soak_bench.py \\
      --target windows --ship-dir build/windows/out [--minutes 10] [--bad-clip]
--json prints one JSON document at the end (the progress lines go to stderr).
Measures and prints only; nothing is asserted.
"""

import argparse
import json
import os
import random
import select
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import benchlib  # noqa: E402  (puts tests/e2e on the path)
import xclient  # noqa: E402
from harness import E2EError, Kiosk, X, make_clips, wait_until  # noqa: E402

XK_RETURN = 0xFF0D
SAMPLE_PERIOD = 10.0        # seconds between two readings of /proc
REPLY_TIMEOUT = 2.0         # a status query with no reply by then is unanswered
POLL_GAP = 1.0 / 16         # between two status queries while waiting for a switch (20 replies/s at most)
SWITCH_TIMEOUT = 10.0       # a stop whose switch is not seen by then is counted and passed over
PRESS_SEEN_WITHIN = 1.5     # a press counts as seen when a reply to a later query shows presence by then
STANDBY = ("red", "lime", "blue")
SENSOR = ("yellow", "magenta")
BAD_CLIP = "broken clip.mp4"
MISSING_SHARE = {"linux": "/media/orvanta-soak-missing-share/standby/gone.mp4",
                 "windows": "\\\\orvanta-soak-missing-nas\\standby\\gone.mp4"}
MB = 1024.0 * 1024.0


class ProgramEnded(Exception):
    """The program under test is gone; what was measured up to then is still reported."""


def log(*parts):
    print(*parts, file=LOG, flush=True)


LOG = sys.stdout


# --- the processes -----------------------------------------------------------------------------

def proc_reading(pid):
    """{rss_mb, threads, fds} of a process from /proc, or None when it is gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
        fds = len(os.listdir("/proc/%d/fd" % pid))
    except (OSError, ValueError):
        return None
    if "VmRSS" not in fields:  # a zombie has no memory left
        return None
    return {"rss_mb": int(fields["VmRSS"].split()[0]) * 1024 / MB, "threads": int(fields["Threads"]),
            "fds": fds}


def wineserver_pid():
    """The wineserver of WINEPREFIX: its working directory is the prefix's server folder,
    /tmp/.wine-<uid>/server-<device>-<inode of the prefix> (hexadecimal)."""
    try:
        prefix = os.stat(os.environ["WINEPREFIX"])
    except (KeyError, OSError):
        return None
    folder = "server-%x-%x" % (prefix.st_dev, prefix.st_ino)
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % entry) as f:
                if not f.read().startswith("wineserver"):  # wineserver64 too
                    continue
            if os.path.basename(os.readlink("/proc/%s/cwd" % entry)) == folder:
                return int(entry)
        except OSError:
            pass
    return None


class Sampler:
    """Readings every SAMPLE_PERIOD of the program (and the wineserver), times from `origin`."""

    def __init__(self, pid, server_pid, origin, kiosk=None):
        self.pid, self.server_pid, self.origin = pid, server_pid, origin
        self.kiosk = kiosk  # its guardian brings the program back in a new process
        self.samples = []
        self.restarts = 0

    def take(self, extra=""):
        now = time.monotonic()
        reading = proc_reading(self.pid)
        if reading is None and self.kiosk is not None and self.kiosk.running():
            try:
                pid = self.kiosk.program_pid(timeout=30)
            except E2EError:
                pid = None
            if pid is not None and pid != self.pid:
                self.restarts += 1
                log("!! the program's process %d is gone; its guardian runs it again as %d" % (self.pid, pid))
                self.pid = pid
                reading = proc_reading(pid)
        if reading is None:
            raise ProgramEnded("the program's process %d is gone" % self.pid)
        reading["t"] = round(now - self.origin, 1)
        text = "  t=%5.0f s  RSS %7.1f MB  threads %3d  fds %4d" % (
            reading["t"], reading["rss_mb"], reading["threads"], reading["fds"])
        if self.server_pid is not None:
            server = proc_reading(self.server_pid)
            if server is not None:
                reading["wineserver_rss_mb"] = server["rss_mb"]
                text += "  wineserver %6.1f MB" % server["rss_mb"]
        self.samples.append(reading)
        log(text + extra)
        return reading


def slope_mb_per_hour(samples):
    """Least-squares slope of RSS over the second half of the run, MB per hour (None if < 2)."""
    if not samples:
        return None
    half = samples[-1]["t"] / 2
    points = [(s["t"] / 3600.0, s["rss_mb"]) for s in samples if s["t"] >= half]
    if len(points) < 2:
        return None
    mean_t = sum(p[0] for p in points) / len(points)
    mean_r = sum(p[1] for p in points) / len(points)
    var = sum((p[0] - mean_t) ** 2 for p in points)
    if var == 0:
        return None
    return sum((p[0] - mean_t) * (p[1] - mean_r) for p in points) / var


def first_last_max(samples, key):
    values = [s[key] for s in samples if key in s]
    if not values:
        return None
    return {"first": values[0], "last": values[-1], "max": max(values), "min": min(values)}


# --- remote control ----------------------------------------------------------------------------

def parse_status(data):
    return dict(pair.split("=", 1) for pair in data.decode(errors="replace").split(";") if "=" in pair)


class Remote:
    """Commands from one socket; each status query from a socket of its own, one at a time."""

    def __init__(self, port):
        self.address = ("127.0.0.1", port)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.query = None          # (socket, time sent) of the query waiting for its reply
        self.last_query_sent = 0.0
        self.rtts = []             # ms
        self.unanswered = 0
        self.last = None           # the last reply, as a dict
        self.states = {}           # state -> replies that showed it

    def send(self, text):
        self.sock.sendto(text, self.address)

    def ask(self):
        """Sends a status query unless one is waiting."""
        if self.query is not None:
            return
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.setblocking(False)
        now = time.monotonic()
        s.sendto(b"status", self.address)
        self.query = (s, now)
        self.last_query_sent = now

    def waiting_until(self):
        return None if self.query is None else self.query[1] + REPLY_TIMEOUT

    def collect(self, timeout):
        """Waits up to `timeout` for the reply to the waiting query (returns at once without
        one). Returns (reply dict, time its query was sent) or None."""
        if self.query is None:
            if timeout > 0:
                time.sleep(timeout)
            return None
        s, sent = self.query
        ready, _, _ = select.select([s], [], [], max(0.0, timeout))
        now = time.monotonic()
        if ready:
            try:
                data = s.recv(1024)
            except OSError:
                data = None
            if data is not None:
                self.rtts.append((now - sent) * 1000)
                self._done()
                self.last = parse_status(data)
                state = self.last.get("state", "?")
                self.states[state] = self.states.get(state, 0) + 1
                return self.last, sent
        if now - sent >= REPLY_TIMEOUT:
            self.unanswered += 1
            self._done()
        return None

    def _done(self):
        self.query[0].close()
        self.query = None

    def status(self):
        """One query and its reply (None without one within REPLY_TIMEOUT), keeping to
        POLL_GAP between queries."""
        self.pace()
        self.ask()
        while self.query is not None:
            got = self.collect(self.query[1] + REPLY_TIMEOUT - time.monotonic())
            if got is not None:
                return got[0]
        return None

    def pace(self):
        """Waits until the next status query may go out."""
        gap = self.last_query_sent + POLL_GAP - time.monotonic()
        if gap > 0:
            time.sleep(gap)

    def reset(self):
        self.rtts, self.unanswered, self.states = [], 0, {}

    def round_trips(self):
        s = benchlib.spread(self.rtts)
        if s is None:
            return {"answered": 0, "unanswered": self.unanswered}
        v = sorted(self.rtts)
        return {"answered": len(v), "unanswered": self.unanswered, "p50_ms": round(s[0], 3),
                "p90_ms": round(s[1], 3), "p99_ms": round(s[2], 3), "max_ms": round(s[4], 3),
                "over_20ms": sum(1 for x in v if x > 20), "over_100ms": sum(1 for x in v if x > 100)}

    def close(self):
        if self.query is not None:
            self._done()
        self.sock.close()


# --- the program -------------------------------------------------------------------------------

class SoakKiosk(Kiosk):
    """A path that is already the program's own (an absolute one) goes into the settings as it is."""

    def clip_path(self, name):
        if name.startswith(("/", "\\\\")):
            return name
        return super().clip_path(name)


def start_program(args, work, clips, port, long_clips):
    kiosk = SoakKiosk(args.target, args.ship_dir, work, clips, None)
    suffix = "-long" if long_clips else ""
    ring = [c + suffix for c in STANDBY]
    if args.bad_clip:
        kiosk.put_file(BAD_CLIP, bytes(random.Random(7).getrandbits(8) for _ in range(64 * 1024)))
        ring = [ring[0], BAD_CLIP, ring[1], MISSING_SHARE[args.target], ring[2]]
    kiosk.write_config(wait=tuple(ring), play=tuple(c + suffix for c in SENSOR), WaitTime=1,
                       ResetComSecond=1, ControlMode=1, RemotePort=port, StartPlay=1, DelayPlay=1)
    kiosk.start()
    return kiosk, ring


def wait_standby(remote, kiosk):
    def ready():
        if not kiosk.running():
            raise ProgramEnded("the program ended at start")
        return (remote.status() or {}).get("state") == "standby"
    wait_until(ready, 60, "a standby status reply", interval=0.2)


class Presser:
    """Enter through XTest; under Wine the playback window is given the focus first."""

    def __init__(self, kiosk, target):
        self.kiosk, self.target = kiosk, target
        self.key = xclient.KeyPresser(XK_RETURN)
        self.window = kiosk.find_playback() if target == "windows" else None

    def press(self):
        if self.target == "windows":
            if X.geometry(self.window) is None:  # Wine can replace a top-level's X window
                self.window = self.kiosk.find_playback(timeout=5)
            self.key.focus(self.window)
        return self.key.press()

    def close(self):
        self.key.close()


def soak(args, kiosk, remote, sampler, rng, presser, counts):
    """The soak proper, counting into `counts` (kept when ProgramEnded ends it early)."""
    counts.update(presses=0, presses_seen=0, stops=0, volumes=0)
    origin = sampler.origin
    end = origin + args.minutes * 60
    period = 1.0 / args.status_rate
    next_status = origin
    next_press = origin + rng.uniform(*args.press_gap)
    next_stop = origin + rng.uniform(*args.stop_gap)
    next_volume = origin + rng.uniform(*args.volume_gap)
    next_sample = origin + SAMPLE_PERIOD
    presses = []               # times of presses not yet seen in a reply
    last_volume = None
    sampler.take()
    while True:
        now = time.monotonic()
        if now >= end:
            break
        if not kiosk.running():
            raise ProgramEnded("the program ended after %.0f s (exit code %s)"
                               % (now - origin, kiosk.process.returncode))
        due = [next_press, next_stop, next_volume, next_sample, end]
        if remote.query is None:
            due.append(next_status)
        else:
            due.append(remote.waiting_until())
        got = remote.collect(min(due) - time.monotonic())
        if got is not None:
            reply, sent = got
            if reply.get("presence") == "1":
                seen = [t for t in presses if t < sent]
                counts["presses_seen"] += len(seen)
                presses = [t for t in presses if t >= sent]
        now = time.monotonic()
        presses = [t for t in presses if now - t < PRESS_SEEN_WITHIN]
        if remote.query is None and now >= next_status:
            remote.ask()
            next_status = max(next_status + period, now)
        if now >= next_press:
            presses.append(presser.press())
            counts["presses"] += 1
            next_press = time.monotonic() + rng.uniform(*args.press_gap)
        if now >= next_stop:
            remote.send(b"stop")
            counts["stops"] += 1
            next_stop = time.monotonic() + rng.uniform(*args.stop_gap)
        if now >= next_volume:
            last_volume = rng.randint(0, 100)
            remote.send(b"volumnset|%d" % last_volume)
            counts["volumes"] += 1
            next_volume = time.monotonic() + rng.uniform(*args.volume_gap)
        if now >= next_sample:
            sampler.take("  status %d answered, %d unanswered" % (len(remote.rtts), remote.unanswered))
            next_sample += SAMPLE_PERIOD
    while remote.query is not None:  # the last query's reply
        remote.collect(REPLY_TIMEOUT)
    sampler.take("  (end)")
    final = remote.status()
    counts["final_volume_as_last_sent"] = (None if final is None or last_volume is None
                                           else int(final.get("volume", -1)) == last_volume)
    counts["failed_clips"] = None if final is None else int(final.get("failed_clips", -1))


def stop_switches(args, kiosk, remote, sampler, result):
    """`stop` after `stop`, each once the previous switch shows in a status reply; counts into
    `result` (kept when ProgramEnded ends it early)."""
    n = args.stop_switches
    checkpoints = sorted({max(1, n * k // 10) for k in range(1, 11)})
    result.update(switches=0, not_seen=0, switch_ms=[], at=[])
    sampler.take("  (before the first stop)")
    before = remote.status()
    for i in range(1, n + 1):
        if not kiosk.running():
            raise ProgramEnded("the program ended after %d stops (exit code %s)"
                               % (i - 1, kiosk.process.returncode))
        slot = (before or {}).get("slot")
        remote.pace()  # so the query right behind the stop goes out at once
        remote.send(b"stop")
        sent = time.monotonic()
        seen = None
        while time.monotonic() - sent < SWITCH_TIMEOUT:
            reply = remote.status()
            if reply is None:
                if not kiosk.running():
                    break
                continue
            if reply.get("state") == "standby" and reply.get("slot") != slot:
                seen = reply
                break
        if seen is None:
            result["not_seen"] += 1
            before = remote.status()
        else:
            result["switch_ms"].append((time.monotonic() - sent) * 1000)
            before = seen
        result["switches"] = i
        if i in checkpoints:
            reading = sampler.take("  after %d stops" % i)
            result["at"].append(dict(reading, stops=i))


def mpv_cli(args, work, clip):
    """RSS of the mpv command line looping `clip` full-window, read as the program's."""
    with benchlib.FullWindowMpv(work, ["--loop-file=inf"], [clip]) as mpv:
        time.sleep(2.0)  # its window shows before its decoder and output threads are all up
        sampler = Sampler(mpv.process.pid, None, time.monotonic())
        end = sampler.origin + args.mpv_minutes * 60
        log("mpv command line, looping %s:" % os.path.basename(clip))
        sampler.take()
        while time.monotonic() < end:
            time.sleep(min(SAMPLE_PERIOD, max(0.0, end - time.monotonic())))
            if mpv.process.poll() is not None:
                raise E2EError("mpv ended during its run (exit code %s)" % mpv.process.returncode)
            sampler.take()
        return sampler.samples


# --- report ------------------------------------------------------------------------------------

def summary_of(samples):
    out = {"samples": len(samples), "seconds": samples[-1]["t"] if samples else 0,
           "rss_mb": first_last_max(samples, "rss_mb"), "threads": first_last_max(samples, "threads"),
           "fds": first_last_max(samples, "fds")}
    slope = slope_mb_per_hour(samples)
    out["rss_slope_mb_per_h_second_half"] = None if slope is None else round(slope, 2)
    server = first_last_max(samples, "wineserver_rss_mb")
    if server is not None:
        out["wineserver_rss_mb"] = server
        points = [dict(t=s["t"], rss_mb=s["wineserver_rss_mb"]) for s in samples if "wineserver_rss_mb" in s]
        slope = slope_mb_per_hour(points)
        out["wineserver_rss_slope_mb_per_h_second_half"] = None if slope is None else round(slope, 2)
    return out


def print_summary(name, s, slope=True):
    def flm(d, fmt):
        return "-" if d is None else ("first " + fmt + ", last " + fmt + ", max " + fmt) % (
            d["first"], d["last"], d["max"])
    log("%s: %d samples over %.0f s" % (name, s["samples"], s["seconds"]))
    line = "  RSS " + flm(s["rss_mb"], "%.1f MB")
    if slope:
        value = s["rss_slope_mb_per_h_second_half"]
        line += "; slope over the second half %s MB/h" % ("-" if value is None else "%+.2f" % value)
    log(line)
    log("  threads %s; fds %s" % (flm(s["threads"], "%d"), flm(s["fds"], "%d")))
    if "wineserver_rss_mb" in s:
        line = "  wineserver RSS " + flm(s["wineserver_rss_mb"], "%.1f MB")
        if slope:
            value = s["wineserver_rss_slope_mb_per_h_second_half"]
            line += "; slope %s MB/h" % ("-" if value is None else "%+.2f" % value)
        log(line)


def print_round_trips(rt):
    if rt["answered"] == 0:
        log("  status round trip: none answered, %d unanswered" % rt["unanswered"])
        return
    log("  status round trip (UI thread): p50 %.2f ms, p90 %.2f, p99 %.2f, max %.2f; %d answered, "
        "%d unanswered (> %.0f s); %d over 20 ms, %d over 100 ms" % (
            rt["p50_ms"], rt["p90_ms"], rt["p99_ms"], rt["max_ms"], rt["answered"], rt["unanswered"],
            REPLY_TIMEOUT, rt["over_20ms"], rt["over_100ms"]))


def gaps(text):
    low, high = (float(v) for v in text.split(","))
    return low, high


def main():
    global LOG
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ship-dir", required=True, help="the shipping folder (holds Orvanta or Orvanta.exe)")
    parser.add_argument("--target", choices=["linux", "windows"], default="linux",
                        help="windows: the mingw build under Wine, in the prefix WINEPREFIX names")
    parser.add_argument("--minutes", type=float, default=10.0, help="length of the soak")
    parser.add_argument("--seed", type=int, default=1, help="seed of the random times and levels")
    parser.add_argument("--bad-clip", action="store_true",
                        help="a clip that cannot play and one on a missing share join the standby ring")
    parser.add_argument("--stop-switches", type=int, default=0, metavar="N",
                        help="instead of the soak: N stops back to back, RSS at N/10 and N")
    parser.add_argument("--mpv-cli", action="store_true",
                        help="then the mpv command line looping one clip full-window, its RSS the same way")
    parser.add_argument("--mpv-minutes", type=float, default=2.0, help="length of the mpv command line's run")
    parser.add_argument("--status-rate", type=float, default=5.0, help="timed status queries per second")
    parser.add_argument("--press-gap", type=gaps, default=(3.0, 12.0), metavar="LOW,HIGH",
                        help="seconds between two presses, uniform")
    parser.add_argument("--stop-gap", type=gaps, default=(4.0, 15.0), metavar="LOW,HIGH",
                        help="seconds between two stops, uniform")
    parser.add_argument("--volume-gap", type=gaps, default=(1.0, 4.0), metavar="LOW,HIGH",
                        help="seconds between two volume commands, uniform")
    parser.add_argument("--work-dir", default=None, help="scratch folder (default: beside the ship dir)")
    parser.add_argument("--json", action="store_true", help="one JSON document on stdout at the end")
    args = parser.parse_args()
    if args.json:
        LOG = sys.stderr

    problem = benchlib.check_environment("soak_bench", args.target, args.ship_dir)
    if problem:
        print(problem, file=sys.stderr)
        return 2
    if not 0 < args.status_rate <= 16:
        print("soak_bench: --status-rate must be above 0 and at most 16 (20 replies/s at most)", file=sys.stderr)
        return 2
    work = args.work_dir or os.path.join(os.path.dirname(os.path.abspath(args.ship_dir)), "bench-soak-work")
    os.makedirs(work, exist_ok=True)
    clips = make_clips(os.path.join(work, "clips-1s"), seconds=1.0)
    port = benchlib.free_udp_port()
    rng = random.Random(args.seed)
    mode = "stop-switches" if args.stop_switches else "soak"
    report = {"target": args.target, "program": benchlib.program_label(args.target), "mode": mode,
              "bad_clip": args.bad_clip, "seed": args.seed, "load_average_start": os.getloadavg()}
    if mode == "soak":
        report["minutes"] = args.minutes
    else:
        report["stop_switches"] = args.stop_switches

    kiosk = remote = presser = None
    status = 0
    try:
        kiosk, ring = start_program(args, work, clips, port, long_clips=mode == "stop-switches")
        remote = Remote(port)
        report["standby_ring"] = [os.path.basename(c.replace("\\", "/")) for c in ring]
        wait_standby(remote, kiosk)
        pid = kiosk.program_pid()
        server = wineserver_pid() if args.target == "windows" else None
        log("%s, pid %d%s, port %d, standby ring %s, load average %.2f %.2f %.2f" % (
            report["program"], pid, "" if server is None else ", wineserver pid %d" % server, port,
            " ".join(report["standby_ring"]), *report["load_average_start"]))
        sampler = Sampler(pid, server, time.monotonic(), kiosk)
        remote.reset()  # the queries before the program was up do not count
        try:
            if mode == "soak":
                presser = Presser(kiosk, args.target)
                report["counts"] = {}
                soak(args, kiosk, remote, sampler, rng, presser, report["counts"])
            else:
                report["stops"] = {}
                stop_switches(args, kiosk, remote, sampler, report["stops"])
        except ProgramEnded as ended:
            report["ended"] = str(ended)
            log("!! %s" % ended)
            status = 1
        if "stops" in report and "switch_ms" in report["stops"]:
            s = benchlib.spread(report["stops"]["switch_ms"])
            report["stops"]["switch_ms"] = None if s is None else {
                "median": round(s[0], 1), "p90": round(s[1], 1), "p99": round(s[2], 1), "max": round(s[4], 1)}
        report["samples"] = sampler.samples
        report["summary"] = summary_of(sampler.samples)
        report["summary"]["restarts"] = sampler.restarts
        report["status_round_trip"] = remote.round_trips()
        report["states_seen"] = remote.states
    except (E2EError, ProgramEnded) as failure:
        report["error"] = str(failure)
        log("!! %s" % failure)
        status = 1
    finally:
        if presser is not None:
            presser.close()
        if remote is not None:
            remote.close()
        if kiosk is not None:
            kiosk.cleanup()

    if args.mpv_cli and "error" not in report:
        try:
            samples = mpv_cli(args, work, clips[STANDBY[0]])
            report["mpv_cli"] = {"samples": samples, "summary": summary_of(samples)}
        except E2EError as failure:
            report["mpv_cli"] = {"error": str(failure)}
            log("!! mpv command line: %s" % failure)
    report["load_average_end"] = os.getloadavg()

    log()
    if "summary" in report:
        print_summary(report["program"] + (" (" + report["ended"] + ")" if "ended" in report else ""),
                      report["summary"], slope=mode == "soak")
        print_round_trips(report["status_round_trip"])
        log("  restarts by the guardian: %d" % report["summary"]["restarts"])
        log("  status replies by state: %s" % ", ".join("%s %d" % kv for kv in sorted(report["states_seen"].items())))
    if "counts" in report:
        c = report["counts"]
        log("  %d presses (%d seen as presence in a later reply), %d stops, %d volume commands; "
            "final volume as last sent: %s; failed_clips %s" % (
                c["presses"], c["presses_seen"], c["stops"], c["volumes"], c["final_volume_as_last_sent"],
                c["failed_clips"]))
    if "stops" in report:
        st = report["stops"]
        log("  %d stops, %d with no switch seen within %.0f s; stop -> switch seen in a status reply %s" % (
            st["switches"], st["not_seen"], SWITCH_TIMEOUT,
            "-" if st["switch_ms"] is None else "median %.1f ms, p90 %.1f, max %.1f" % (
                st["switch_ms"]["median"], st["switch_ms"]["p90"], st["switch_ms"]["max"])))
        at = st["at"]
        if len(at) >= 2:
            first, last = at[0], at[-1]
            st["rss_difference_mb"] = round(last["rss_mb"] - first["rss_mb"], 2)
            log("  RSS at %d stops %.1f MB, at %d stops %.1f MB: %+.1f MB (threads %d -> %d, fds %d -> %d)" % (
                first["stops"], first["rss_mb"], last["stops"], last["rss_mb"], st["rss_difference_mb"],
                first["threads"], last["threads"], first["fds"], last["fds"]))
    if "mpv_cli" in report and "summary" in report["mpv_cli"]:
        print_summary("mpv command line", report["mpv_cli"]["summary"])
    log("load average at start %.2f %.2f %.2f, at end %.2f %.2f %.2f" % (
        *report["load_average_start"], *report["load_average_end"]))
    if args.json:
        print(json.dumps(report, indent=1))
    return status


if __name__ == "__main__":
    sys.exit(main())
