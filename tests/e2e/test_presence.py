"""The presence sensor: a visitor's key press switches to the sensor ring, the wait in black after
it, and which keys the program holds."""

import time

import pytest

import xclient
from harness import X
from steps import stays, trigger


def test_visitor_switches_to_sensor_then_waits_in_black_then_standby_resumes(kiosk):
    kiosk.write_config(wait=("red", "lime"), play=("blue", "yellow"), WaitTime=3, ResetComSecond=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    trigger(kiosk, pb)
    kiosk.wait_colour(pb, "blue", timeout=5)
    # Presence lapses after 1 s; when the sensor clip ends the screen stays black.
    kiosk.wait_colour(pb, "black", timeout=6)
    start_black = time.monotonic()
    # Standby resumes with the slot after the one that was cut off.
    kiosk.wait_colour(pb, "lime", timeout=8)
    black_for = time.monotonic() - start_black
    assert black_for >= 2.0, "standby resumed after %.1f s of black; WaitTime is 3" % black_for


def test_trigger_during_the_wait_continues_the_sensor_ring(kiosk):
    kiosk.write_config(wait=("red",), play=("blue", "yellow"), WaitTime=6, ResetComSecond=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    trigger(kiosk, pb)
    kiosk.wait_colour(pb, "blue", timeout=5)
    kiosk.wait_colour(pb, "black", timeout=6)
    trigger(kiosk, pb)
    kiosk.wait_colour(pb, "yellow", timeout=5)


def test_presence_held_plays_the_sensor_ring_in_order(kiosk):
    kiosk.write_config(wait=("red",), play=("blue", "yellow"), WaitTime=3, ResetComSecond=30)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    trigger(kiosk, pb)
    kiosk.wait_colour_sequence(pb, ["blue", "yellow", "blue"], timeout=20)


def test_shift_left_bracket_triggers_and_shift_right_bracket_does_nothing(kiosk):
    kiosk.write_config(wait=("red-long",), play=("blue",), ResetComSecond=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    trigger(kiosk, pb, "shift+bracketright")
    stays(kiosk, pb, "red", 1.5)
    trigger(kiosk, pb, "shift+bracketleft")
    kiosk.wait_colour(pb, "blue", timeout=5)


@pytest.mark.targets("linux")
def test_shift_right_bracket_reaches_no_other_program(kiosk):
    kiosk.write_config(wait=("red-long",), play=("blue",))
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    watcher = xclient.KeyWatcher()
    try:
        X.key_focused("shift+bracketright")
        X.key_focused("a")  # a key nobody holds: once it arrives, "}" would have arrived before it
        assert watcher.wait_key(ord("a")), "the other program's window does not get keys at all"
        assert not watcher.got(0x5D), "Shift+] reached another program while the dialog holds it"  # bracketright
    finally:
        watcher.close()
    stays(kiosk, pb, "red", 1.0)


@pytest.mark.targets("linux")
def test_a_key_held_by_another_program_is_reported_at_start(kiosk):
    grabber = xclient.KeyGrabber(0xFF0D)  # Return
    try:
        kiosk.write_config(wait=("red",), play=("blue",), StartPlay=0)
        kiosk.start()
        box = kiosk.find_window("信息提示")
        kiosk.shot(box, "enter-taken")
        X.close(box)
        kiosk.find_main()
        assert kiosk.running(), "the program ended"
    finally:
        grabber.close()
