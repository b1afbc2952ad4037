#!/usr/bin/python3
"""Fleet: many kiosks on one broker, on one machine.

Starts a Mosquitto broker on a free loopback port and N kiosk stand-ins (bench/fleet_kiosk_standin:
the kiosk's own broker link, settings checks and command hand-over on the null window backend, one
process per kiosk, groups of 20) and measures:
- start: from the first start until every kiosk's retained online flag is 1;
- at rest (after --rest seconds): each stand-in's CPU (utime + stime from /proc) and RSS,
  median and max over the kiosks;
- a command to all (`orvanta-fleet send all stop`, --rounds times): how many answered and the
  answer times the console printed, p50 / p99 / max over every answer of every round;
- a broker restart (stopped, --down seconds, started again, retained state lost): until every
  kiosk is back on it (its online flag 1 again), p50 / max over the kiosks.

--target windows runs the Windows stand-in (build/windows/bench/fleet_kiosk_standin.exe) under
Wine (WINEPREFIX prepared by scripts/wine-setup.sh); the commands still go through the Linux
console, as the protocol is the same. Under Wine the CPU read is the whole process's (Wine's own
threads cannot be told from the link's).

Usage: /usr/bin/python3 bench/fleet/fleet_bench.py --build build/linux [--kiosks 200]
       WINEPREFIX=... /usr/bin/python3 bench/fleet/fleet_bench.py --target windows \
           --build build/windows --console build/linux/out/orvanta-fleet --kiosks 20
"""

import argparse
import os
import pwd
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchlib import percentile  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Broker:
    def __init__(self, folder):
        self.port = free_port()
        self.conf = os.path.join(folder, "mosquitto.conf")
        with open(self.conf, "w") as f:
            f.write("user %s\npersistence false\nlistener %d 127.0.0.1\nallow_anonymous true\n"
                    "max_queued_messages 10000\n" % (pwd.getpwuid(os.getuid()).pw_name, self.port))
        self.folder = folder
        self.process = None

    def start(self):
        log = open(os.path.join(self.folder, "broker.log"), "ab")
        self.process = subprocess.Popen(["mosquitto", "-c", self.conf], stdout=log, stderr=subprocess.STDOUT)
        for _ in range(100):
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                time.sleep(0.05)
        raise SystemExit("the broker did not start")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class OnlineWatch:
    """mosquitto_sub on every kiosk's online flag: when each last turned 1."""

    def __init__(self, port):
        self.port = port
        self.online_at = {}
        self.lock = threading.Lock()
        self.process = None

    def start(self):
        self.process = subprocess.Popen(["mosquitto_sub", "-p", str(self.port), "-t", "orvanta/+/online", "-v"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        threading.Thread(target=self.read, args=(self.process,), daemon=True).start()

    def read(self, process):
        for line in process.stdout:
            topic, _, text = line.decode().strip().partition(" ")
            with self.lock:
                if text == "1":
                    self.online_at.setdefault(topic.split("/")[1], time.monotonic())
                else:
                    self.online_at.pop(topic.split("/")[1], None)

    def reset(self):
        with self.lock:
            self.online_at.clear()

    def wait_all(self, ids, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                if all(i in self.online_at for i in ids):
                    return dict(self.online_at)
            time.sleep(0.1)
        with self.lock:
            return dict(self.online_at)

    def stop(self):
        self.process.terminate()


def cpu_seconds(pid, path=None):
    with open(path or "/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def client_cpu_seconds(pid):
    """The CPU of the stand-in's threads but its main one: the broker link's (the main thread
    only stands in for the UI thread, whose null-backend loop wakes every 5 ms)."""
    total = 0.0
    for tid in os.listdir("/proc/%d/task" % pid):
        if int(tid) != pid:
            total += cpu_seconds(pid, "/proc/%d/task/%s/stat" % (pid, tid))
    return total


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/linux")
    parser.add_argument("--target", choices=("linux", "windows"), default="linux")
    parser.add_argument("--console", default=None, help="orvanta-fleet (default: the build's own)")
    parser.add_argument("--kiosks", type=int, default=200)
    parser.add_argument("--rest", type=float, default=30)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--down", type=float, default=5)
    args = parser.parse_args()
    wine = args.target == "windows"
    standin = [os.path.join(args.build, "bench", "fleet_kiosk_standin.exe")] if wine else \
        [os.path.join(args.build, "bench", "fleet_kiosk_standin")]
    if wine:
        standin = ["wine"] + standin
    console = args.console or os.path.join(args.build, "out", "orvanta-fleet")
    folder = tempfile.mkdtemp(prefix="orvanta-fleet-bench-")
    broker = Broker(folder)
    broker.start()
    url = "mqtt://127.0.0.1:%d" % broker.port
    watch = OnlineWatch(broker.port)
    watch.start()
    ids = ["bench-%03d" % i for i in range(args.kiosks)]
    kiosks = []
    started = time.monotonic()
    try:
        for i, kid in enumerate(ids):
            kiosks.append(subprocess.Popen(standin + [url, kid, "g%d" % (i // 20)], stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
        seen = watch.wait_all(ids, 120)
        all_online = max(seen.values()) - started if len(seen) >= len(ids) else None
        print("kiosks: %d, online: %d, all online %.1f s after the first start"
              % (len(ids), len(seen), all_online or float("nan")))

        # `wine` execs into the Windows program: the started process is the kiosk's.
        pids = [k.pid for k in kiosks]
        cpu_of = cpu_seconds if wine else client_cpu_seconds
        cpu_before = {p: cpu_of(p) for p in pids}
        time.sleep(args.rest)
        cpu = sorted((cpu_of(p) - cpu_before[p]) / args.rest * 100 for p in pids)
        rss = sorted(rss_mb(p) for p in pids)
        # One clock tick (10 ms) over the rest is the resolution of one kiosk's figure; the mean
        # over all of them sees below it.
        what = "process" if wine else "client thread"
        print("at rest over %.0f s, per kiosk: %s CPU mean %.4f%% max %.3f%% of a core; "
              "stand-in process RSS median %.1f MB max %.1f MB"
              % (args.rest, what, sum(cpu) / len(cpu), cpu[-1], percentile(rss, 0.5), rss[-1]))

        times, answered = [], []
        for _ in range(args.rounds):
            out = subprocess.run([console, "--broker", url, "--timeout", "10", "--settle", "2", "send", "all",
                                  "stop"], capture_output=True, text=True, timeout=60).stdout
            round_times = [int(m) for m in re.findall(r"  ok  \((\d+) ms\)", out)]
            answered.append(len(round_times))
            times.extend(round_times)
        times.sort()
        print("command to all, %d rounds: answered %s of %d; answer time p50 %d ms, p99 %d ms, max %d ms"
              % (args.rounds, answered, len(ids), percentile(times, 0.5), percentile(times, 0.99), times[-1]))

        broker.stop()
        time.sleep(args.down)
        watch.stop()
        restarted = time.monotonic()
        broker.start()
        watch = OnlineWatch(broker.port)
        watch.start()
        seen = watch.wait_all(ids, 120)
        back = sorted(t - restarted for k, t in seen.items() if k in ids)
        print("broker restart after %.0f s down: %d of %d back; p50 %.1f s, max %.1f s after the restart"
              % (args.down, len(back), len(ids), percentile(back, 0.5) if back else float("nan"),
                 back[-1] if back else float("nan")))
    finally:
        for k in kiosks:
            k.terminate()
        for k in kiosks:
            try:
                k.wait(timeout=10)
            except subprocess.TimeoutExpired:
                k.kill()
        watch.stop()
        broker.stop()


if __name__ == "__main__":
    main()
