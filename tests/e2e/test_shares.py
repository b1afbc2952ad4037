"""Clips on network places: a mapped network drive and a server's share (Windows), and a mount
point (both targets). A place that cannot be reached is passed over in black like any clip that
cannot play, and plays again once it is back.

Each place is a symlink to a folder of the scenario: taking the link away is the share going
away. Under Wine, N: is a drive link of the prefix that scripts/wine-setup.sh gives the network
type (Wine reads drive types only when its server starts), and \\\\orvanta-e2e\\clips is a link
under the prefix's dosdevices/unc."""

import os
import shutil

import pytest

E2E_SERVER = "orvanta-e2e"


class Place:
    """A folder of the scenario, reached by the program through `link` as `program_dir`."""

    def __init__(self, kiosk, name, link, program_dir):
        self.kiosk = kiosk
        self.folder = os.path.join(kiosk.root, "share-" + name)
        self.link = link
        self.program_dir = program_dir
        os.makedirs(self.folder)
        os.makedirs(os.path.dirname(link), exist_ok=True)
        # A place the prefix already had (N: of the unit tests) is put back at the end.
        self.before = os.readlink(link) if os.path.islink(link) else None
        self.plug()

    def clip(self, name):
        """The clip copied into the place, by its path as the program sees it."""
        src = self.kiosk.clips[name]
        shutil.copy(src, self.folder)
        separator = "\\" if self.kiosk.target == "windows" else "/"
        return self.program_dir + separator + os.path.basename(src)

    def unplug(self):
        os.unlink(self.link)

    def plug(self):
        if os.path.islink(self.link):
            os.unlink(self.link)
        os.symlink(self.folder, self.link)

    def restore(self):
        if os.path.islink(self.link):
            os.unlink(self.link)
        if self.before is not None:
            os.symlink(self.before, self.link)


def make_place(kiosk, kind):
    """A place of one kind: "drive" (N:), "share" (\\\\server\\share) or "mount" (a folder's link)."""
    if kind == "mount":
        link = os.path.join(kiosk.root, "mnt", "clips")
        return Place(kiosk, "mount", link, kiosk.program_path(link))
    dosdevices = os.path.join(os.environ["WINEPREFIX"], "dosdevices")
    if kind == "drive":
        return Place(kiosk, "drive", os.path.join(dosdevices, "n:"), "N:")
    return Place(kiosk, "unc", os.path.join(dosdevices, "unc", E2E_SERVER, "clips"),
                 "\\\\%s\\clips" % E2E_SERVER)


@pytest.fixture
def places(kiosk):
    made = []

    def make(kind):
        made.append(make_place(kiosk, kind))
        return made[-1]
    yield make
    kiosk.stop()
    for place in made:
        place.restore()
    if kiosk.target == "windows":
        shutil.rmtree(os.path.join(os.environ["WINEPREFIX"], "dosdevices", "unc", E2E_SERVER),
                      ignore_errors=True)


@pytest.mark.targets("windows")
def test_clips_on_a_network_drive_and_a_server_share_play(kiosk, places):
    drive = places("drive")
    share = places("share")
    kiosk.write_config(wait=("red", drive.clip("blue"), share.clip("lime")), play=("yellow",))
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour_sequence(pb, ["red", "blue", "lime", "red"], timeout=30)


@pytest.mark.parametrize("kind", [
    pytest.param("drive", marks=pytest.mark.targets("windows")),
    pytest.param("share", marks=pytest.mark.targets("windows")),
    "mount",
])
def test_a_place_that_goes_away_is_passed_over_and_plays_once_back(kiosk, places, kind):
    place = places(kind)
    kiosk.write_config(wait=("red", place.clip("blue"), "lime"), play=("yellow",))
    kiosk.start()
    pb = kiosk.find_playback()
    kiosk.wait_colour(pb, "red")
    place.unplug()
    # The clip prepared while its place was there (its file already open) may play once more;
    # from the next turn of the ring on it is passed over.
    kiosk.wait_colour_sequence(pb, ["lime", "red"], timeout=20)
    changes = kiosk.watch(pb, lambda changes: changes[-1][1] == "lime", 15, "lime after the slot gone away")
    colours = [c for _, c in changes]
    assert "blue" not in colours, "the clip of the place gone away played: %r" % changes
    assert "black" in colours, "no black in place of the clip gone away: %r" % changes
    place.plug()
    kiosk.wait_colour_sequence(pb, ["red", "blue"], timeout=20)
