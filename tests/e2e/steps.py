"""What the scenarios do with the program, in the operator's and the visitor's terms, and where
the dialogs' controls lie (their template rectangles, in dialog units)."""

import subprocess
import time

import xclient
from harness import MAIN_TITLE, SETTINGS_TITLE, E2EError, X, wait_until

ROWS = (58, 83, 110, 136, 166)
START = (399, 212, 50, 14)
SETTINGS = (339, 212, 50, 14)
AUTORUN = (90, 9, 56, 14)
WAIT_TIME = (107, 57, 25, 14)


def standby_edit(row):
    return (36, ROWS[row - 1], 81, 14)


def standby_browse(row):
    return (130, ROWS[row - 1], 35, 14)


def standby_delete(row):
    return (171, ROWS[row - 1], 35, 14)


def trigger(k, window, key="Return"):
    """The presence sensor: a key press. Linux grabs the key on the root window, so the press
    must go through the server (XTest); Wine sees keys only while a Wine window has focus, so
    they are sent to its window."""
    k.keys(window, key)


def close_box(k, window):
    """The dialog's close box: Wine draws it in the caption's right corner; on Linux the window
    manager's close box asks the window to close, which is what is sent."""
    if k.target == "windows":
        width = X.geometry(window)[2]
        X.click(window, width - 13, 12)
    else:
        xclient.request_close(window)


def end_program(k, main):
    """The operator closes the main dialog; the program writes its settings and ends."""
    close_box(k, main)
    try:
        code = k.process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise E2EError("the program did not end when its dialog was closed")
    if code != 0:
        raise E2EError("the program ended with code %d when its dialog was closed" % code)
    # The guardian ended with it: nothing of this copy runs on or comes back.
    wait_until(lambda: not k.program_pids(), 10, "every process of the program to end")
    time.sleep(1.0)
    if k.program_pids():
        raise E2EError("the program came back after its dialog was closed")


def open_settings(k, main):
    k.click_control(main, MAIN_TITLE, SETTINGS)
    return k.find_window(SETTINGS_TITLE)


def stays(k, window, colour, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        now = k.centre_colour(window)
        if now != colour:
            raise E2EError("expected %s to stay, saw %s" % (colour, now))
        time.sleep(0.1)
