"""Starting the program: the standby ring on screen, Esc back to the dialog, the refusals at start."""

import subprocess

import xclient
from harness import MAIN_TITLE, X, wait_until
from steps import START


def test_start_shows_standby_slot_one(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",))
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    kiosk.shot(pb, "standby")


def test_automatic_start_without_delay_plays_above_the_dialog(kiosk):
    # The presentation starts inside the dialog's initialisation, before the dialog itself is
    # shown; the dialog appearing afterwards must not cover the playback window.
    kiosk.write_config(wait=("red",), play=("blue",), DelayPlay=0)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")


def test_standby_ring_plays_slots_one_and_three_in_turn(kiosk):
    kiosk.write_config(wait=("red", None, "lime"), play=("blue",))
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour_sequence(pb, ["red", "lime", "red"], timeout=30)


def test_esc_brings_the_dialog_back(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",))
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    geometry = X.geometry(pb)
    X.move(pb, geometry[2] // 2, geometry[3] // 2)
    wait_until(lambda: xclient.cursor_shown() is False, 5, "the cursor hidden over the playing video")
    kiosk.keys(pb, "Escape")
    wait_until(lambda: not kiosk.playback_visible(), 10, "the playback window to hide")
    main = kiosk.find_main()
    kiosk.shot(main, "main-dialog")
    # The cursor, hidden while playing, shows again over the dialog.
    x, y = kiosk.control_point(main, MAIN_TITLE, START)
    X.move(main, x, y)
    wait_until(xclient.cursor_shown, 5, "the cursor to show over the dialog")


def test_empty_standby_slot_one_is_refused_with_its_message(kiosk):
    kiosk.write_config(wait=(None, "red"), play=("blue",))
    kiosk.start()
    box = kiosk.find_window("提示")
    kiosk.shot(box, "slot-one-message")
    assert not kiosk.playback_visible(), "playback started without standby slot 1"
    X.close(box)


def test_second_start_shows_the_first_and_exits(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",), StartPlay=0)
    kiosk.start()
    main = kiosk.find_main()
    second = kiosk.spawn()
    try:
        code = second.wait(timeout=30)
    except subprocess.TimeoutExpired:
        second.kill()
        raise AssertionError("the second start did not end")
    assert code == 0, "the second start ended with %d" % code
    assert kiosk.running(), "the first copy ended"
    assert not X.search("^Tips$"), "the second start showed a message although the first dialog exists"
    assert X.geometry(main)[4] == "IsViewable", "the first copy's dialog is not shown"


def test_settings_dialog_screenshots(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",), StartPlay=0)
    kiosk.start()
    main = kiosk.find_main()
    kiosk.shot(main, "dialog-102")
