"""Clips on file shares, the usual way one server feeds a museum's screens: a mapped network drive
and a UNC path play and are cued like local clips; a share that goes away after the start does
not hold the show (the program keeps answering, the ring goes on), and its clips play again once
it is back."""

import pytest

from harness import wait_until
from steps import trigger


@pytest.mark.targets("windows")
def test_clips_on_a_network_drive_and_a_unc_share_play_and_are_cued(kiosk):
    drive, unc = kiosk.share("drive"), kiosk.share("unc")
    kiosk.write_config(wait=(drive.put("red"), unc.put("lime")), play=(unc.put("yellow"),), WaitTime=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour_sequence(pb, ["red", "lime", "red"], timeout=30)
    # The sensor clip on the UNC share comes from a cue like a local one: at once, never black.
    kiosk.wait_colour(pb, "red")
    trigger(kiosk, pb)
    wait_until(lambda: kiosk.centre_colour(pb) == "yellow", 1.0, "the sensor clip from the share",
               interval=0.02)


def test_a_share_that_goes_away_does_not_hold_the_show_and_plays_again_once_back(kiosk):
    share = kiosk.share("drive")
    kiosk.write_config(wait=("red", share.put("lime")), play=("blue",), ControlMode=1)
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour_sequence(pb, ["red", "lime", "red"], timeout=30)
    share.take_away()
    # The ring goes on past the clip it cannot reach (a clip still open from before may play
    # on), and the program answers every second meanwhile.
    seen = []
    for _ in range(8):
        assert kiosk.query_status(timeout=1.0) is not None, "no status reply while the share is away"
        seen += [c for c in kiosk.watch(pb, 1.0) if c and (not seen or seen[-1] != c)]
    assert any(now == "red" and before != "red" for before, now in zip(seen, seen[1:])), seen
    share.bring_back()
    kiosk.wait_colour_sequence(pb, ["lime", "red", "lime"], timeout=40)
