"""Running alone: clips that cannot play, a clip share not mounted at start, what a controller
can ask and who may command the kiosk, Enter over the operator's dialog."""

import time

from harness import SETTINGS_TITLE, wait_until
from steps import end_program, open_settings, stays, trigger


def test_a_clip_that_cannot_play_is_passed_over(kiosk):
    kiosk.put_file("broken.mp4", b"this is no video\n")
    kiosk.write_config(wait=("red", "broken.mp4", "lime"), play=("blue",), ControlMode=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour_sequence(pb, ["red", "lime", "red", "lime"], timeout=40)
    status = wait_until(kiosk.query_status, 5, "a status reply")
    assert int(status["failed_clips"]) >= 1, status


def test_a_slot_whose_file_is_missing_at_start_keeps_its_path(kiosk):
    kiosk.write_config(wait=("red", "not-mounted-yet.mpg"), play=("blue",), StartPlay=0)
    kiosk.start()
    end_program(kiosk, kiosk.find_main())
    written = kiosk.config_value("two", "WaitList") or ""
    assert written.endswith("not-mounted-yet.mpg"), "slot 2 written as %r" % written


def test_status_tells_standby_sensor_and_the_wait(kiosk):
    kiosk.write_config(wait=("red-long",), play=("blue",), ControlMode=1, WaitTime=4, ResetComSecond=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    status = wait_until(kiosk.query_status, 5, "a status reply")
    assert (status["state"], status["clip"], status["slot"]) == ("standby", "red-long.mpg", "1"), status
    assert status["last_trigger_s"] == "-1", status
    # Proof that pictures reach the screen: the count of drawn pictures goes on growing (Wine's
    # Video Renderer keeps no count and says -1).
    drawn = int(status["frames_drawn"])
    if kiosk.target == "linux" or drawn != -1:
        assert drawn > 0, status
        wait_until(lambda: int(kiosk.query_status()["frames_drawn"]) > drawn, 3, "more pictures drawn")
    # The UI thread turns: its worst delay of the last minute is well under a second.
    assert 0 <= int(status["ui_delay_ms"]) < 1000, status
    trigger(kiosk, pb)
    kiosk.wait_colour(pb, "blue", timeout=6)
    status = kiosk.query_status()
    assert (status["state"], status["clip"], status["presence"]) == ("sensor", "blue.mpg", "1"), status
    kiosk.wait_colour(pb, "black", timeout=8)
    status = kiosk.query_status()
    assert (status["state"], status["clip"]) == ("wait", ""), status


def test_a_sender_outside_the_allow_list_changes_nothing(kiosk):
    kiosk.write_config(wait=("red-long",), play=("blue",), ControlMode=1, PlayVolume=50,
                       RemoteAllowFrom="10.0.0.0/8")
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    kiosk.send_udp("stop")
    kiosk.send_udp("VolumnIncrease")
    assert kiosk.query_status() is None, "answered a sender outside RemoteAllowFrom"
    stays(kiosk, pb, "red", 2.0)
    assert kiosk.config_value("PlayVolume") == "50"


def test_enter_over_the_advanced_dialog_leaves_start_at_logon_alone(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",), StartPlay=0)
    kiosk.start()
    dialog = open_settings(kiosk, kiosk.find_main())
    kiosk.keys(dialog, "Return")  # the sensor's Enter while the operator's dialog has the focus
    kiosk.keys(dialog, "KP_Enter")
    # Pressing the default button would add the entry and show a box at once; watch for 2 s.
    deadline = time.monotonic() + 2.0
    while time.monotonic() < deadline:
        assert kiosk.autorun_entry() is None, "Enter pressed the start-at-logon button"
        time.sleep(0.2)
    assert kiosk.find_window(SETTINGS_TITLE, timeout=2), "the dialog was closed by Enter"
