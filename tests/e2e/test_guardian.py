"""The kiosk comes back by itself: a crash or a frozen UI thread (test builds' datagrams
"testcrash" and "testhang") and the standby clip is on screen again, presented by a new
process, with the reason in the event log; the operator's exit is never undone."""

import time

from harness import wait_until
from steps import end_program


def standby_running(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",), ControlMode=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    children = kiosk.program_pids()
    assert len(children) == 2, "expected the guardian and the program, saw %r" % children
    return [p for p in children if p != kiosk.process.pid][0]


def back_on_standby(kiosk, old_child, within):
    """The standby colour on screen again from a program process other than `old_child`;
    returns how long it took."""
    start = time.monotonic()

    def back():
        if old_child in kiosk.program_pids():
            return False
        window = kiosk._playback_window()
        return window is not None and kiosk.centre_colour(window) == "red"
    wait_until(back, within, "standby back on screen from a new process")
    return time.monotonic() - start


def test_a_crash_brings_standby_back_and_says_why(kiosk, target):
    child = standby_running(kiosk)
    kiosk.send_udp("testcrash")
    back_on_standby(kiosk, child, within=10)
    assert kiosk.running(), "the guardian ended"
    expected = "restarted after a crash (signal 11)" if target == "linux" else \
        "restarted after a crash (exception 0xC0000005)"
    wait_until(lambda: expected in kiosk.log_text(), 5, "the log line %r" % expected)
    # The program that came back is the only one, and it answers as before.
    assert len(kiosk.program_pids()) == 2
    assert kiosk.query_status() is not None, "the restarted program does not answer"


def test_a_frozen_ui_thread_is_replaced(kiosk):
    child = standby_running(kiosk)
    kiosk.send_udp("testhang")
    # The freeze is noticed after 15 s; the new program presents within 10 s after that.
    back_on_standby(kiosk, child, within=25)
    expected = "restarted after the UI thread stopped for 15 s"
    wait_until(lambda: expected in kiosk.log_text(), 5, "the log line %r" % expected)
    assert kiosk.log_text().count("start Orvanta") == 2


def test_the_operators_exit_after_a_restart_ends_the_guard_too(kiosk):
    child = standby_running(kiosk)
    kiosk.send_udp("testcrash")
    back_on_standby(kiosk, child, within=10)
    # Esc brings the dialog back; closing it ends the program and its guardian for good.
    pb = kiosk.find_playback()
    kiosk.keys(pb, "Escape")
    wait_until(lambda: not kiosk.playback_visible(), 10, "the playback window to hide")
    end_program(kiosk, kiosk.find_main())
    assert kiosk.log_text().count("start Orvanta") == 2, "the program started again after the exit"
