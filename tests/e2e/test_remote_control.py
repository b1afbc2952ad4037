"""Remote control: commands as UDP datagrams on loopback while the presentation plays."""

import time

from harness import wait_until
from steps import stays, trigger


def test_remote_stop_during_a_sensor_clip_goes_black_then_standby(kiosk):
    kiosk.write_config(wait=("red",), play=("blue-long",), WaitTime=2, ResetComSecond=30, ControlMode=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    trigger(kiosk, pb)
    kiosk.wait_colour(pb, "blue", timeout=5)
    kiosk.send_udp("stop")
    kiosk.wait_colour(pb, "black", timeout=5)
    kiosk.wait_colour(pb, "red", timeout=8)


def test_remote_volume_up_is_written_to_the_settings(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",), ControlMode=1, PlayVolume=50)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    kiosk.send_udp("VolumnIncrease")
    wait_until(lambda: kiosk.config_value("PlayVolume") == "60", 10, "PlayVolume=60 in the file")


def test_remote_pause_holds_off_triggers_and_resume_plays_on(kiosk):
    kiosk.write_config(wait=("red-long",), play=("blue",), ControlMode=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    kiosk.send_udp("pause")
    time.sleep(0.5)  # the datagram's handling has no visible sign; give it a moment
    trigger(kiosk, pb)
    stays(kiosk, pb, "red", 2.0)  # paused: the trigger was ignored
    kiosk.send_udp("play|3")
    time.sleep(0.5)
    trigger(kiosk, pb)
    kiosk.wait_colour(pb, "blue", timeout=6)
