#!/usr/bin/python3
"""Remote control under a flood: datagram -> handled on the UI thread of the real program.

The shipping program runs on the X display with remote control on (a free UDP port). Its
listener hands each datagram to the playback window on the UI thread and waits until it is
handled (the GTK loop on Linux, the Win32 cross-thread send under Wine), and answers a
"status" query only after asking the same window. So a status reply that follows K
"volumnset|N" commands on one socket proves the K were handled first when it reports the
volume of the last of them.

1. Idle: "status" queries one by one (at most 20 a second are answered), round trip on loopback.
2. At each RATE (default 100, 1000, 5000 commands/s, a few seconds each): "volumnset|N"
   commands, and right behind every RATE/10-th one a "status" query (10 a second on top).
   Each block of commands before a query ends on a level of its own; the reply to that query
   must report it. Latency: from the send of the block's last command to the reply that shows
   it handled (an upper bound; it includes the query's own round trip). handled/sent: the
   datagrams the kernel did not drop for a full socket buffer (the drops counter of the
   program's socket in /proc/net/udp); the listener reads every other one and hands it on in
   order, which the final status check confirms.

Usage (Debian's interpreter, which sees python3-xlib; on an X display numbered below 10):
  /usr/bin/python3 bench/remote/remote_flood_bench.py --ship-dir build/linux/out [--seconds 5]
  WINEPREFIX=<prefix from scripts/wine-setup.sh> /usr/bin/python3 bench/remote/remote_flood_bench.py \\
      --target windows --ship-dir build/windows/out
Measures and prints only; nothing is asserted.
"""

import argparse
import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import benchlib  # noqa: E402  (puts tests/e2e on the path)
from harness import E2EError, Kiosk, make_clips, wait_until  # noqa: E402

STATUS_PER_SECOND = 10      # below the program's 20 replies a second
REPLY_GRACE = 2.0           # seconds to wait for late replies after a phase


def parse_status(data):
    return dict(pair.split("=", 1) for pair in data.decode(errors="replace").split(";") if "=" in pair)


def socket_counters(port):
    """(rx_queue bytes, drops) of the UDP socket bound to `port`, or None (Linux /proc/net/udp)."""
    try:
        with open("/proc/net/udp") as f:
            lines = f.readlines()[1:]
    except OSError:
        return None
    for line in lines:
        fields = line.split()
        if int(fields[1].split(":")[1], 16) == port:
            return int(fields[4].split(":")[1], 16), int(fields[-1])
    return None


class Probe:
    """Our socket: sends commands and queries to the program, receives the replies."""

    def __init__(self, port):
        self.address = ("127.0.0.1", port)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 20)

    def send(self, text):
        self.sock.sendto(text, self.address)

    def status(self, timeout=1.0):
        """One query, its reply and round trip in seconds, or (None, None) without a reply."""
        self.drain()
        self.sock.settimeout(timeout)
        started = time.monotonic()
        self.send(b"status")
        try:
            data = self.sock.recv(1024)
        except socket.timeout:
            return None, None
        return parse_status(data), time.monotonic() - started

    def drain(self):
        """Replies that are waiting, each with the time it was taken."""
        self.sock.setblocking(False)
        got = []
        try:
            while True:
                data = self.sock.recv(1024)
                got.append((time.monotonic(), parse_status(data)))
        except BlockingIOError:
            pass
        return got

    def close(self):
        self.sock.close()


def idle_round_trips(probe, queries):
    """Round trips in ms of the queries that were answered."""
    times = []
    for _ in range(queries):
        reply, rtt = probe.status()
        if reply is not None:
            times.append(rtt * 1000)
        time.sleep(1.0 / 15)  # under the reply limit
    return times


class FloodPhase:
    """One rate: commands in blocks, each block's last level checked by the query after it."""

    def __init__(self, probe, rate):
        self.probe = probe
        self.rate = rate
        self.block = max(1, rate // STATUS_PER_SECOND)  # commands before each query
        self.pending = []          # (tag, time the block's last command went out), oldest first
        self.latencies = []
        self.answered = self.mismatched = self.queries = 0
        self.last_level = None

    def datagram(self, i):
        block, place = divmod(i, self.block)
        tag = 1 + block % 100      # the level the block ends on; unique among pending queries
        if place < self.block - 1:
            # Earlier commands of the block set other levels (tag+1 .. tag+50, wrapping within
            # 1..100), so only the block's last command can leave `tag`.
            self.last_level = 1 + (tag + place % 50) % 100
            return b"volumnset|%d" % self.last_level
        # The block's last command, and the query right behind it.
        self.last_level = tag
        self.queries += 1
        now = time.monotonic()
        self.pending.append((tag, now))
        return (b"volumnset|%d" % tag, b"status")

    def collect(self):
        for received, reply in self.probe.drain():
            volume = int(reply.get("volume", "-1"))
            match = next((k for k, p in enumerate(self.pending) if p[0] == volume), None)
            if match is None:
                # Volume of no pending block: a command was lost or handled out of order.
                self.mismatched += 1
                match = 0
            if self.pending:
                tag, sent_at = self.pending[match]
                del self.pending[:match + 1]  # older queries got no reply
                if tag == volume:
                    self.answered += 1
                    self.latencies.append((received - sent_at) * 1000)

    def run(self, seconds):
        """Returns how many commands were sent (the queries come on top)."""
        end = time.monotonic() + seconds

        def keep_going():
            self.collect()
            return time.monotonic() < end
        self.probe.sock.setblocking(False)
        sent = benchlib.paced_send(self.probe.sock, self.probe.address, self.rate, keep_going, self.datagram)
        deadline = time.monotonic() + REPLY_GRACE
        while self.pending and time.monotonic() < deadline:
            time.sleep(0.01)
            self.collect()
        return sent


def flood(probe, port, rate, seconds):
    before = socket_counters(port)
    phase = FloodPhase(probe, rate)
    sent = phase.run(seconds)
    # Let the program read what is still queued, then check the last level it holds.
    wait_until(lambda: (socket_counters(port) or (0, 0))[0] == 0, 30, "the program's socket queue to empty",
               interval=0.05)
    after = socket_counters(port)
    time.sleep(0.1)
    final, _ = probe.status(timeout=2)
    dropped = after[1] - before[1] if before and after else None
    return {"rate": rate, "sent": sent, "dropped": dropped, "phase": phase,
            "final_ok": final is not None and int(final.get("volume", -1)) == phase.last_level,
            "final": final}


def final_check(result):
    if result["final_ok"]:
        return "as last sent"
    volume = (result["final"] or {}).get("volume", "unknown")
    if result["dropped"]:
        return "%s, not the last sent (the last command was among the dropped)" % volume
    return "%s, WRONG: not the last sent, yet nothing was dropped" % volume


def ms(values):
    s = benchlib.spread(values)
    return "-" if s is None else "median %.2f, p99 %.2f, max %.2f ms" % (s[0], s[2], s[4])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ship-dir", required=True, help="the shipping folder (holds Orvanta or Orvanta.exe)")
    parser.add_argument("--target", choices=["linux", "windows"], default="linux",
                        help="windows: the mingw build under Wine, in the prefix WINEPREFIX names")
    parser.add_argument("--rates", default="100,1000,5000", help="datagrams per second, comma separated")
    parser.add_argument("--seconds", type=float, default=5.0, help="length of each rate's flood")
    parser.add_argument("--idle-queries", type=int, default=100, help="status round trips timed when idle")
    parser.add_argument("--work-dir", default=None, help="scratch folder (default: beside the ship dir)")
    args = parser.parse_args()

    problem = benchlib.check_environment("remote_flood_bench", args.target, args.ship_dir)
    if problem:
        print(problem, file=sys.stderr)
        return 2
    work = args.work_dir or os.path.join(os.path.dirname(os.path.abspath(args.ship_dir)), "bench-remote-work")
    os.makedirs(work, exist_ok=True)
    clips = make_clips(os.path.join(work, "clips"))
    port = benchlib.free_udp_port()

    kiosk = Kiosk(args.target, args.ship_dir, work, clips, None)
    probe = Probe(port)
    try:
        kiosk.write_config(wait=("red-long",), play=("blue",), ControlMode=1, RemotePort=port, StartPlay=1,
                           DelayPlay=1)
        kiosk.start()
        kiosk.find_playback()
        # The playback window takes commands once it exists; the first reply says it does.
        wait_until(lambda: (probe.status()[0] or {}).get("state") == "standby", 30, "a standby status reply")
        if socket_counters(port) is None:
            print("(no /proc/net/udp entry for port %d: drops are not counted)" % port)

        idle = idle_round_trips(probe, args.idle_queries)
        print("%s, loopback port %d" % (benchlib.program_label(args.target), port))
        print("status round trip, idle: %d of %d answered, %s" % (len(idle), args.idle_queries, ms(idle)))
        for rate in (int(r) for r in args.rates.split(",")):
            r = flood(probe, port, rate, args.seconds)
            phase = r["phase"]
            sent = r["sent"] + phase.queries
            handled = "?" if r["dropped"] is None else str(sent - r["dropped"])
            print("%5d commands/s for %.1f s: handled %s of %d datagrams (%d commands, %d status queries); "
                  "%d queries answered, %d showed a lost command; final volume %s" % (
                      rate, args.seconds, handled, sent, r["sent"], phase.queries, phase.answered,
                      phase.mismatched, final_check(r)))
            print("        command -> handled, seen in the status reply sent right behind it: %s"
                  % ms(phase.latencies))
            if not kiosk.running():
                raise E2EError("the program ended during the flood")
    finally:
        probe.close()
        kiosk.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
