"""A Mosquitto broker on loopback for the fleet scenarios: three listeners (plain and open, plain
with a password file, TLS with a test CA made here), its own folder, stopped and started again by
the scenario that needs it. Also the clients the scenarios watch it with (mosquitto_sub)."""

import os
import queue
import shutil
import socket
import subprocess
import threading
import time

from harness import E2EError, run, wait_until

TEST_USER = "kiosk"
TEST_PASSWORD = "museum-night-7"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def make_ca(folder, name):
    """A CA and, signed by it, a certificate for the broker on 127.0.0.1 / localhost."""
    os.makedirs(folder, exist_ok=True)
    ca_key, ca_crt = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.crt")
    key, csr, crt = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.crt"))
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
         "/CN=%s" % name, "-keyout", ca_key, "-out", ca_crt])
    run(["openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout", key,
         "-out", csr])
    run(["openssl", "x509", "-req", "-in", csr, "-CA", ca_crt, "-CAkey", ca_key, "-CAcreateserial",
         "-days", "2", "-extfile", ext, "-out", crt])
    return {"ca": ca_crt, "cert": crt, "key": key}


class Broker:
    def __init__(self, folder):
        if shutil.which("mosquitto") is None:
            raise E2EError("mosquitto is not installed (scripts/install-deps.sh installs it)")
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        self.port = free_port()
        self.login_port = free_port()
        self.tls_port = free_port()
        self.tls = make_ca(os.path.join(folder, "ca"), "Orvanta test CA")
        self.other_ca = make_ca(os.path.join(folder, "other-ca"), "Some other CA")["ca"]
        passwords = os.path.join(folder, "passwords")
        run(["mosquitto_passwd", "-b", "-c", passwords, TEST_USER, TEST_PASSWORD])
        self.conf = os.path.join(folder, "mosquitto.conf")
        import pwd
        user = pwd.getpwuid(os.getuid()).pw_name
        with open(self.conf, "w") as f:
            f.write("\n".join([
                "per_listener_settings true",
                "user %s" % user,  # no switch to another user, who could not read this folder
                "persistence false",
                "log_dest stdout",
                "listener %d 127.0.0.1" % self.port,
                "allow_anonymous true",
                "listener %d 127.0.0.1" % self.login_port,
                "allow_anonymous false",
                "password_file %s" % passwords,
                "listener %d 127.0.0.1" % self.tls_port,
                "allow_anonymous true",
                "cafile %s" % self.tls["ca"],
                "certfile %s" % self.tls["cert"],
                "keyfile %s" % self.tls["key"],
                ""]))
        self.process = None
        self.start()

    def url(self, kind="plain"):
        if kind == "tls":
            return "mqtts://127.0.0.1:%d" % self.tls_port
        return "mqtt://127.0.0.1:%d" % (self.login_port if kind == "login" else self.port)

    def start(self):
        log = open(os.path.join(self.folder, "broker-%d.log" % time.monotonic_ns()), "wb")
        self.process = subprocess.Popen(["mosquitto", "-c", self.conf], stdout=log, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL)

        def listening():
            if self.process.poll() is not None:
                raise E2EError("the broker ended at its start (see %s)" % self.folder)
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.5):
                    return True
            except OSError:
                return False
        wait_until(listening, 10, "the broker listening")

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        self.process = None

    def retained(self, topic, timeout=3.0):
        """The retained message of a topic (text), or None when there is none."""
        out = subprocess.run(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(self.port), "-t", topic,
                              "-C", "1", "-W", str(max(1, int(timeout))), "--retained-only"],
                             capture_output=True, timeout=timeout + 5)
        text = out.stdout.decode("utf-8", errors="replace").strip()
        return text or None

    def watch(self, topic):
        return Subscription(self.port, topic)


class Subscription:
    """mosquitto_sub on a topic in the background: every message, in order, as (topic, text)."""

    def __init__(self, port, topic):
        self.process = subprocess.Popen(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(port), "-t", topic,
                                         "-v"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        stdin=subprocess.DEVNULL)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            topic, _, text = raw.decode("utf-8", errors="replace").rstrip("\n").partition(" ")
            self.lines.put((topic, text))

    def wait_for(self, predicate, timeout, what):
        """The first message (topic, text) for which predicate holds, or E2EError."""
        deadline = time.monotonic() + timeout
        seen = []
        while time.monotonic() < deadline:
            try:
                message = self.lines.get(timeout=max(0.01, deadline - time.monotonic()))
            except queue.Empty:
                break
            seen.append(message)
            if predicate(*message):
                return message
        raise E2EError("no %s within %.0f s; saw %s" % (what, timeout, seen[-5:]))

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=5)
