"""The fleet on a broker: the kiosk's retained status and online flag, commands by kiosk id, by
group and to all with their answers, a broker that goes away and comes back, refused logins and
certificates; and the console orvanta-fleet on the broker and over UDP."""

import json
import os
import signal
import uuid

from broker import TEST_PASSWORD, TEST_USER
from harness import REMOTE_PORT, wait_until
from steps import trigger


def kiosk_id():
    return "k-" + uuid.uuid4().hex[:8]


def status_of(broker, kid):
    text = broker.retained("orvanta/%s/status" % kid)
    return json.loads(text) if text else None


def wait_status(broker, kid, what, timeout=15, **expected):
    def look():
        status = status_of(broker, kid)
        if status and all(status.get(k) == v for k, v in expected.items()):
            return status
        return None
    return wait_until(look, timeout, "the retained status of %s with %s" % (kid, what), interval=0.3)


def console(kiosk, broker, *args, **kw):
    return kiosk.fleet_console("--broker", broker.url(), *args, **kw)


def start_on_broker(kiosk, broker, kid, group="hall-b", wait=("red",), play=("blue-long",), **config):
    kiosk.write_config(wait=wait, play=play, WaitTime=2, ResetComSecond=30,
                       mqtt={"Broker": broker.url(), "KioskId": kid, "Group": group}, **config)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    return pb


def test_the_retained_status_follows_the_screen(kiosk, broker):
    kid = kiosk_id()
    pb = start_on_broker(kiosk, broker, kid)
    status = wait_status(broker, kid, "standby on red", state="standby", slot=1)
    assert status["kiosk"] == kid and status["group"] == "hall-b" and status["version"]
    assert status["clip"].startswith("red")
    assert broker.retained("orvanta/%s/online" % kid) == "1"
    trigger(kiosk, pb)
    kiosk.wait_colour(pb, "blue", timeout=5)
    status = wait_status(broker, kid, "a sensor clip", state="sensor", presence=1)
    assert status["clip"].startswith("blue")
    code, out, err = console(kiosk, broker, "list")
    assert code == 0, err
    row = [line for line in out.splitlines() if line.startswith(kid)]
    assert row and " yes " in row[0] and "sensor" in row[0] and "blue" in row[0], out


def test_commands_by_id_group_and_all_switch_and_are_answered(kiosk, broker):
    kid = kiosk_id()
    group = "g-" + uuid.uuid4().hex[:6]
    pb = start_on_broker(kiosk, broker, kid, group=group)
    wait_status(broker, kid, "standby", state="standby")
    for target in (kid, "group:" + group, "all"):
        trigger(kiosk, pb)
        kiosk.wait_colour(pb, "blue", timeout=5)
        code, out, err = console(kiosk, broker, "send", target, "stop")
        assert code == 0, "send %s: %s %s" % (target, out, err)
        assert "%s  ok" % kid in out, out
        kiosk.wait_colour(pb, "black", timeout=5)
        kiosk.wait_colour(pb, "red", timeout=8)
    # A command the kiosks do not know is refused with the reason, and the screen stays.
    code, out, err = console(kiosk, broker, "send", kid, "dance")
    assert code == 1 and "refused: unknown command" in out, out + err
    # A kiosk the broker never heard of.
    code, out, err = console(kiosk, broker, "send", "nobody-here", "stop")
    assert code == 4 and "unknown kiosk" in err, out + err


def watch_until_shown(kiosk, args, first, then):
    """Runs the console's watch; once a table shows `first`, runs `then`; returns every table
    the watch printed (the watch ends by itself, --for)."""
    process = kiosk.fleet_console_process(*args)
    tables, current, done = [], [], False
    try:
        for raw in process.stdout:
            line = raw.decode("utf-8", errors="replace")
            if line.startswith("== "):
                if current:
                    tables.append("".join(current))
                current = []
            current.append(line)
            if not done and first in line:
                done = True
                then()
        if current:
            tables.append("".join(current))
        assert process.wait(timeout=30) == 0, process.stderr.read().decode(errors="replace")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return tables


def test_watch_shows_the_table_again_when_the_screen_changes(kiosk, broker):
    kid = kiosk_id()
    pb = start_on_broker(kiosk, broker, kid)
    wait_status(broker, kid, "standby", state="standby")
    tables = watch_until_shown(kiosk, ("--broker", broker.url(), "watch", "--for", "8"), "standby",
                               lambda: trigger(kiosk, pb))
    rows = [line for table in tables for line in table.splitlines() if line.startswith(kid)]
    assert len(rows) >= 2 and "standby" in rows[0] and "sensor" in rows[-1], tables


def test_a_killed_program_turns_online_to_0(kiosk, broker):
    kid = kiosk_id()
    start_on_broker(kiosk, broker, kid)
    wait_status(broker, kid, "standby", state="standby")
    watch = broker.watch("orvanta/%s/online" % kid)
    try:
        watch.wait_for(lambda topic, text: text == "1", 5, "the retained online 1")
        os.kill(kiosk.program_pid(), signal.SIGKILL)
        watch.wait_for(lambda topic, text: text == "0", 30, "online 0 (the last will)")
    finally:
        watch.close()


def test_a_broker_restart_costs_no_switch_and_the_kiosk_comes_back(kiosk, broker):
    kid = kiosk_id()
    pb = start_on_broker(kiosk, broker, kid, wait=("red", "lime"), play=("blue",))
    wait_status(broker, kid, "standby", state="standby")
    broker.stop()
    try:
        # The ring goes on without its broker, and a visitor is served at once.
        kiosk.wait_colour_sequence(pb, ["lime", "red"], timeout=12)
        trigger(kiosk, pb)
        kiosk.wait_colour(pb, "blue", timeout=3)
    finally:
        broker.start()
    wait_until(lambda: broker.retained("orvanta/%s/online" % kid) == "1", 30,
               "the kiosk back on the broker", interval=0.5)
    wait_status(broker, kid, "a status after the restart", timeout=15)


def test_a_wrong_password_and_a_wrong_ca_are_refused_and_logged(kiosk, broker):
    password_file = os.path.join(kiosk.root, "broker-password")
    with open(password_file, "w") as f:
        f.write("not-" + TEST_PASSWORD + "\n")
    os.chmod(password_file, 0o600)
    kid = kiosk_id()
    start_on_broker(kiosk, broker, kid)  # a first kiosk copy: wrong password on the login listener
    kiosk.stop()
    kiosk.write_config(wait=("red",), play=("blue",),
                       mqtt={"Broker": broker.url("login"), "KioskId": kid, "User": TEST_USER,
                             "PasswordFile": kiosk.program_path(password_file)})
    kiosk.start()
    kiosk.wait_colour(kiosk.find_playback(), "red")
    wait_until(lambda: "refused the login" in kiosk.log_text(), 20, "the refused login in the log")
    assert TEST_PASSWORD not in kiosk.log_text()
    code, out, err = kiosk.fleet_console("--broker", broker.url("login"), "--user", TEST_USER,
                                         "--password-file", kiosk.program_path(password_file), "list")
    assert code == 3 and "refused the login" in err, out + err

    kiosk.stop()
    kiosk.write_config(wait=("red",), play=("blue",),
                       mqtt={"Broker": broker.url("tls"), "KioskId": kid,
                             "CaFile": kiosk.program_path(broker.other_ca)})
    kiosk.start()
    kiosk.wait_colour(kiosk.find_playback(), "red")
    wait_until(lambda: "certificate was not accepted" in kiosk.log_text(), 20, "the refused certificate in the log")
    code, out, err = kiosk.fleet_console("--broker", broker.url("tls"), "--ca",
                                         kiosk.program_path(broker.other_ca), "list")
    assert code == 3 and "certificate was not accepted" in err, out + err


def test_tls_with_the_right_ca_and_a_login_that_works(kiosk, broker):
    kid = kiosk_id()
    kiosk.write_config(wait=("red",), play=("blue",),
                       mqtt={"Broker": broker.url("tls"), "KioskId": kid,
                             "CaFile": kiosk.program_path(broker.tls["ca"])})
    kiosk.start()
    kiosk.wait_colour(kiosk.find_playback(), "red")
    wait_status(broker, kid, "standby over TLS", state="standby")
    code, out, err = kiosk.fleet_console("--broker", broker.url("tls"), "--ca",
                                         kiosk.program_path(broker.tls["ca"]), "send", kid, "volumnset|30")
    assert code == 0 and "%s  ok" % kid in out, out + err
    wait_status(broker, kid, "volume 30", volume=30)


def test_the_console_over_udp_lists_and_commands_the_kiosk(kiosk):
    kiosk.write_config(wait=("red",), play=("blue-long",), WaitTime=2, ResetComSecond=30, ControlMode=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    address = "127.0.0.1:%d" % REMOTE_PORT
    code, out, err = kiosk.fleet_console("--udp", "--to", address, "list")
    assert code == 0 and address in out and "standby" in out, out + err
    trigger(kiosk, pb)
    kiosk.wait_colour(pb, "blue", timeout=5)
    code, out, err = kiosk.fleet_console("--udp", "send", address, "stop")
    assert code == 0 and address in out, out + err
    kiosk.wait_colour(pb, "black", timeout=5)
    kiosk.wait_colour(pb, "red", timeout=8)
    tables = watch_until_shown(kiosk, ("--udp", "--to", address, "watch", "--for", "8"), "standby",
                               lambda: trigger(kiosk, pb))
    assert len(tables) >= 2 and "sensor" in tables[-1], tables
    code, out, err = kiosk.fleet_console("--broker", "mqtt://127.0.0.1:1", "list")
    assert code == 3 and "cannot reach the broker" in err, out + err
