"""The end-to-end scenarios: each takes a fresh Kiosk and raises on failure."""

import subprocess
import time

import xclient
from harness import MAIN_TITLE, SETTINGS_TITLE, E2EError, X, wait_until

SCENARIOS = []

# Controls by their template rectangles (dialog units).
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


def scenario(*targets):
    def register(fn):
        SCENARIOS.append((fn.__name__, fn, targets or ("linux", "windows")))
        return fn
    return register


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
        k.process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise E2EError("the program did not end when its dialog was closed")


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
    geometry = X.geometry(pb)
    X.move(pb, geometry[2] // 2, geometry[3] // 2)
    wait_until(lambda: xclient.cursor_shown() is False, 5, "the cursor hidden over the playing video")
    k.keys(pb, "Escape")
    wait_until(lambda: not k.playback_visible(), 10, "the playback window to hide")
    main = k.find_main()
    k.shot(main, "main-dialog")
    # The cursor, hidden while playing, shows again over the dialog.
    x, y = k.control_point(main, MAIN_TITLE, START)
    X.move(main, x, y)
    wait_until(xclient.cursor_shown, 5, "the cursor to show over the dialog")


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


@scenario("linux")
def shift_right_bracket_reaches_no_other_program(k):
    k.write_config(wait=("red-long",), play=("blue",))
    k.start()
    pb = k.find_playback()
    k.wait_colour(pb, "red")
    watcher = xclient.KeyWatcher()
    try:
        X.key_focused("shift+bracketright")
        X.key_focused("a")  # a key nobody holds: once it arrives, "}" would have arrived before it
        if not watcher.wait_key(ord("a")):
            raise E2EError("the other program's window does not get keys at all")
        if watcher.got(0x5D):  # bracketright
            raise E2EError("Shift+] reached another program while the dialog holds it")
    finally:
        watcher.close()
    stays(k, pb, "red", 1.0)


@scenario("linux")
def a_key_held_by_another_program_is_reported_at_start(k):
    grabber = xclient.KeyGrabber(0xFF0D)  # Return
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


# --- operator dialogs -------------------------------------------------------------------------

@scenario()
def browse_puts_the_clip_in_its_slot_and_the_ring_plays_it_after_start(k):
    k.write_config(wait=("red",), play=("blue",), StartPlay=0)
    k.clip_path("lime")  # lime.mpg lies in the standby folder the dialog opens in
    k.start()
    main = k.find_main()
    k.click_control(main, MAIN_TITLE, standby_browse(2))
    chooser = k.find_new_window({main})
    k.shot(chooser, "open-file-dialog")
    if k.target == "linux":
        k.keys(chooser, "ctrl+l")
        k.type_text(chooser, "lime.mpg")
        k.keys(chooser, "Return")
    else:
        # Enter is the sensor's hot key system-wide; the button's access key opens.
        k.type_text(chooser, "lime.mpg")
        k.keys(chooser, "alt+o")
    k.wait_gone(chooser)
    wait_until(lambda: k.control_has_text(main, MAIN_TITLE, standby_edit(2)), 5, "the file name in slot 2")
    k.shot(main, "slot-two-picked")
    k.click_control(main, MAIN_TITLE, START)
    pb = k.find_playback()
    k.wait_colour_sequence(pb, ["red", "lime", "red"], timeout=30)
    k.keys(pb, "Escape")
    end_program(k, k.find_main())
    written = k.config_value("two", "WaitList") or ""
    if not written.endswith("lime.mpg"):
        raise E2EError("slot 2 written as %r" % written)


@scenario()
def delete_takes_the_slot_out_of_the_ring_and_the_settings(k):
    k.write_config(wait=("red", "lime", "yellow"), play=("blue",), StartPlay=0)
    k.start()
    main = k.find_main()
    wait_until(lambda: k.control_has_text(main, MAIN_TITLE, standby_edit(2)), 5, "slot 2 loaded")
    k.click_control(main, MAIN_TITLE, standby_delete(2))
    wait_until(lambda: not k.control_has_text(main, MAIN_TITLE, standby_edit(2)), 5, "slot 2 emptied")
    if not k.control_has_text(main, MAIN_TITLE, standby_edit(1)):
        raise E2EError("deleting row 2 emptied row 1")
    k.click_control(main, MAIN_TITLE, START)
    pb = k.find_playback()
    seen = k.wait_colour_sequence(pb, ["red", "yellow", "red"], timeout=30)
    if "lime" in seen:
        raise E2EError("the deleted slot still played: %r" % seen)
    k.keys(pb, "Escape")
    end_program(k, k.find_main())
    if k.config_value("two", "WaitList") not in ("", None):
        raise E2EError("the deleted slot was written as %r" % k.config_value("two", "WaitList"))
    if not (k.config_value("three", "WaitList") or "").endswith("yellow.mpg"):
        raise E2EError("slot 3 lost")


@scenario()
def wait_time_changed_in_the_advanced_dialog_is_written_when_the_program_ends(k):
    k.write_config(wait=("red",), play=("blue",), StartPlay=0, WaitTime=3, PowerOffHour=None)
    k.start()
    main = k.find_main()
    dialog = open_settings(k, main)
    k.shot(dialog, "dialog-131")
    k.click_control(dialog, SETTINGS_TITLE, WAIT_TIME)
    k.keys(dialog, "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
    k.type_text(dialog, "7")
    close_box(k, dialog)
    k.wait_gone(dialog)
    # Closing writes the power-off hour at once; the timings wait for the end of the program.
    wait_until(lambda: k.config_value("PowerOffHour") is not None, 5, "PowerOffHour written on close")
    if k.config_value("WaitTime") != "3":
        raise E2EError("WaitTime written before the end: %r" % k.config_value("WaitTime"))
    end_program(k, main)
    if k.config_value("WaitTime") != "7":
        raise E2EError("WaitTime at the end is %r, not 7" % k.config_value("WaitTime"))


@scenario()
def start_at_logon_is_added_then_removed_by_the_same_button(k):
    k.write_config(wait=("red",), play=("blue",), StartPlay=0)
    k.start()
    main = k.find_main()
    dialog = open_settings(k, main)
    for expect_entry in (True, False):
        k.click_control(dialog, SETTINGS_TITLE, AUTORUN)
        box = k.find_window("Tips")
        k.shot(box, "autorun-%s" % ("added" if expect_entry else "removed"))
        xclient.request_close(box)
        k.wait_gone(box)
        if expect_entry:
            entry = wait_until(k.autorun_entry, 10, "the start-at-logon entry")
            if "Orvanta" not in entry or '"' not in entry:
                raise E2EError("the entry does not start the program by its quoted path: %r" % entry)
        else:
            wait_until(lambda: k.autorun_entry() is None, 10, "the start-at-logon entry to go")
    close_box(k, dialog)
    k.wait_gone(dialog)
