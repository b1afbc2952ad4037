"""The end-to-end scenarios: each takes a fresh Kiosk and raises on failure."""

import ctypes
import os
import subprocess
import time

from harness import E2EError, Kiosk, X, wait_until

SCENARIOS = []


def scenario(*targets):
    def register(fn):
        SCENARIOS.append((fn.__name__, fn, targets or ("linux", "windows")))
        return fn
    return register


def trigger(k, window, key="Return"):
    """The presence sensor: a key press. Linux grabs the key on the root window, so the press
    must go through the server (XTest); Wine sees keys only while a Wine window has focus, so
    they are sent to its window."""
    if k.target == "linux":
        X.key_focused(key)
    else:
        X.key(window, key)


def press(k, window, key):
    if k.target == "linux":
        X.key_focused(key)
    else:
        X.key(window, key)


def stays(k, window, colour, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        now = k.centre_colour(window)
        if now != colour:
            raise E2EError("expected %s to stay, saw %s" % (colour, now))
        time.sleep(0.1)


# --- the walking skeleton ---------------------------------------------------------------

@scenario()
def start_shows_standby_slot_one(k):
    k.write_config(wait=("red",), play=("blue",))
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    k.shot(pb, "standby")


@scenario()
def automatic_start_without_delay_plays_above_the_dialog(k):
    # The presentation starts inside the dialog's initialisation, before the dialog itself is
    # shown; the dialog appearing afterwards must not cover the playback window.
    k.write_config(wait=("red",), play=("blue",), DelayPlay=0)
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")


@scenario()
def standby_ring_plays_slots_one_and_three_in_turn(k):
    k.write_config(wait=("red", None, "lime"), play=("blue",))
    k.start()
    pb = k.find_playback()
    k.wait_colour_sequence(pb, ["red", "lime", "red"], timeout=30)


@scenario()
def esc_brings_the_dialog_back(k):
    k.write_config(wait=("red",), play=("blue",))
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    press(k, pb, "Escape")
    wait_until(lambda: not k.playback_visible(), 10, "the playback window to hide")
    main = k.find_main()
    k.shot(main, "main-dialog")


@scenario()
def empty_standby_slot_one_is_refused_with_its_message(k):
    k.write_config(wait=(None, "red"), play=("blue",))
    k.start()
    box = k.find_window("提示")
    k.shot(box, "slot-one-message")
    if k.playback_visible():
        raise E2EError("playback started without standby slot 1")
    X.close(box)


@scenario()
def second_start_shows_the_first_and_exits(k):
    k.write_config(wait=("red",), play=("blue",), StartPlay=0)
    k.start()
    main = k.find_main()
    second = k.spawn()
    try:
        code = second.wait(timeout=30)
    except subprocess.TimeoutExpired:
        second.kill()
        raise E2EError("the second start did not end")
    if code != 0:
        raise E2EError("the second start ended with %d" % code)
    if not k.running():
        raise E2EError("the first copy ended")
    if X.search("^Tips$"):
        raise E2EError("the second start showed a message although the first dialog exists")
    if X.geometry(main)[4] != "IsViewable":
        raise E2EError("the first copy's dialog is not shown")


@scenario()
def settings_dialog_screenshots(k):
    k.write_config(wait=("red",), play=("blue",), StartPlay=0)
    k.start()
    main = k.find_main()
    k.shot(main, "dialog-102")


# --- presence -----------------------------------------------------------------------------

@scenario()
def visitor_switches_to_sensor_then_waits_in_black_then_standby_resumes(k):
    k.write_config(wait=("red", "lime"), play=("blue", "yellow"), WaitTime=3, ResetComSecond=1)
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    trigger(k, pb)
    k.wait_colour(pb, "blue", timeout=5)
    # Presence lapses after 1 s; when the sensor clip ends the screen stays black.
    k.wait_colour(pb, "black", timeout=6)
    start_black = time.monotonic()
    # Standby resumes with the slot after the one that was cut off.
    k.wait_colour(pb, "lime", timeout=8)
    black_for = time.monotonic() - start_black
    if black_for < 2.0:
        raise E2EError("standby resumed after %.1f s of black; WaitTime is 3" % black_for)


@scenario()
def trigger_during_the_wait_continues_the_sensor_ring(k):
    k.write_config(wait=("red",), play=("blue", "yellow"), WaitTime=6, ResetComSecond=1)
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    trigger(k, pb)
    k.wait_colour(pb, "blue", timeout=5)
    k.wait_colour(pb, "black", timeout=6)
    trigger(k, pb)
    k.wait_colour(pb, "yellow", timeout=5)


@scenario()
def presence_held_plays_the_sensor_ring_in_order(k):
    k.write_config(wait=("red",), play=("blue", "yellow"), WaitTime=3, ResetComSecond=30)
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    trigger(k, pb)
    k.wait_colour_sequence(pb, ["blue", "yellow", "blue"], timeout=20)


@scenario()
def shift_left_bracket_triggers_and_shift_right_bracket_does_nothing(k):
    k.write_config(wait=("red-long",), play=("blue",), ResetComSecond=1)
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    trigger(k, pb, "shift+bracketright")
    stays(k, pb, "red", 1.5)
    trigger(k, pb, "shift+bracketleft")
    k.wait_colour(pb, "blue", timeout=5)


class _XGrabber:
    """Another X client holding a key, through libX11 directly."""

    def __init__(self, keysym):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                                    ctypes.c_int, ctypes.c_int, ctypes.c_int]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(os.environ["DISPLAY"].encode())
        root = self.x.XDefaultRootWindow(self.display)
        code = self.x.XKeysymToKeycode(self.display, keysym)
        for mods in (0, 2, 16, 18):  # none, Lock, Mod2, both
            self.x.XGrabKey(self.display, code, mods, root, 1, 1, 1)
        self.x.XSync(self.display, 0)

    def close(self):
        self.x.XCloseDisplay(self.display)


@scenario("linux")
def a_key_held_by_another_program_is_reported_at_start(k):
    grabber = _XGrabber(0xFF0D)  # Return
    try:
        k.write_config(wait=("red",), play=("blue",), StartPlay=0)
        k.start()
        box = k.find_window("信息提示")
        k.shot(box, "enter-taken")
        X.close(box)
        k.find_main()
        if not k.running():
            raise E2EError("the program ended")
    finally:
        grabber.close()


# --- remote control -------------------------------------------------------------------------

@scenario()
def remote_stop_during_a_sensor_clip_goes_black_then_standby(k):
    k.write_config(wait=("red",), play=("blue-long",), WaitTime=2, ResetComSecond=30, ControlMode=1)
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    trigger(k, pb)
    k.wait_colour(pb, "blue", timeout=5)
    k.send_udp("stop")
    k.wait_colour(pb, "black", timeout=5)
    k.wait_colour(pb, "red", timeout=8)


@scenario()
def remote_volume_up_is_written_to_the_settings(k):
    k.write_config(wait=("red",), play=("blue",), ControlMode=1, PlayVolume=50)
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    k.send_udp("VolumnIncrease")
    wait_until(lambda: k.config_value("PlayVolume") == "60", 10, "PlayVolume=60 in the file")


@scenario()
def remote_pause_holds_off_triggers_and_resume_plays_on(k):
    k.write_config(wait=("red-long",), play=("blue",), ControlMode=1)
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    k.send_udp("pause")
    time.sleep(0.5)  # the datagram's handling has no visible sign; give it a moment
    trigger(k, pb)
    stays(k, pb, "red", 2.0)  # paused: the trigger was ignored
    k.send_udp("play|3")
    time.sleep(0.5)
    trigger(k, pb)
    k.wait_colour(pb, "blue", timeout=6)
