"""The Linux release packages of build/release-linux: the .deb's control data and file list,
the tar.gz unpacked anywhere and run in place, and the .deb's launcher run from the package's
files (unpacked with dpkg-deb -x: installing it into a system needs a Debian mirror).

Each run of the program plays a red clip and is checked on the X display (DISPLAY). Only
release builds are packaged, so these programs contain the real power-off: the settings have
no power-off hour, and the system bus is pointed at nothing."""

import glob
import os
import shutil
import subprocess
import tarfile
import tempfile
import unittest

import playback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.environ.get("ORV_RELEASE_LINUX_DIR", os.path.join(ROOT, "build", "release-linux"))
CLIPS = os.path.join(ROOT, "build", "package-clips")
CHECK = os.path.join(ROOT, "scripts", "check-no-real-poweroff.sh")
FOLDER_FILES = ["Orvanta", "libFeltrask.so", "Bin/config.ini", "orvanta.desktop", "orvanta.png"]
CLIP_FOLDERS = ["待机视频", "感应视频"]


def only(pattern):
    found = glob.glob(os.path.join(BUILD, pattern))
    if len(found) != 1:
        raise AssertionError("expected one %s in %s, found %r" % (pattern, BUILD, found))
    return found[0]


def program_env(scratch):
    env = dict(os.environ)
    for name in ("runtime", "config"):
        os.makedirs(os.path.join(scratch, name), mode=0o700, exist_ok=True)
    env.update(XDG_RUNTIME_DIR=os.path.join(scratch, "runtime"),
               XDG_CONFIG_HOME=os.path.join(scratch, "config"),
               GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1",
               # The release program's power-off asks logind on the system bus: no bus here.
               DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(scratch, "no-system-bus"))
    return playback.mark(env)


def dpkg_deb(*args):
    return subprocess.run(["dpkg-deb"] + list(args), capture_output=True, text=True, check=True,
                          timeout=60).stdout


class LinuxPackages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = only("orvanta_*.deb")
        cls.tarball = only("Orvanta-*-linux-*.tar.gz")
        cls.clip = playback.make_red_clip(os.path.join(CLIPS, "red.mpg"))
        cls.screen = playback.Screen()

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="orvanta-package-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def start(self, command, cwd, **extra_env):
        log = open(os.path.join(self.scratch, "program.log"), "ab")
        self.addCleanup(log.close)
        env = dict(program_env(self.scratch), **extra_env)
        process = subprocess.Popen(command, cwd=cwd, env=env, stdout=log,
                                   stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.addCleanup(playback.stop, process)
        return process

    def test_deb_control_data(self):
        info = dpkg_deb("-f", self.deb, "Package", "Version", "Architecture", "Depends")
        fields = dict(line.split(": ", 1) for line in info.splitlines())
        self.assertEqual(fields["Package"], "orvanta")
        self.assertEqual(fields["Version"], "1.0.0")
        self.assertEqual(fields["Architecture"], "amd64")
        depends = [d.strip().split(" ")[0] for d in fields["Depends"].split(",")]
        for library in ("libmpv2", "libgtk-3-0", "libc6", "libstdc++6"):
            self.assertIn(library, depends)

    def test_deb_file_list(self):
        listing = {}
        for line in dpkg_deb("-c", self.deb).splitlines():
            mode, path = line.split()[0], line.split(None, 5)[5]
            listing[path.rstrip("/").split(" -> ")[0]] = mode
        expected = {"./usr/bin/orvanta": "-rwxr-xr-x",
                    "./usr/lib/orvanta/Orvanta": "-rwxr-xr-x",
                    "./usr/share/applications/orvanta.desktop": "-rw-r--r--",
                    "./usr/share/icons/hicolor/48x48/apps/orvanta.png": "-rw-r--r--"}
        for name in FOLDER_FILES:
            expected.setdefault("./usr/lib/orvanta/" + name, None)
        for folder in CLIP_FOLDERS:
            expected["./usr/lib/orvanta/" + folder] = "drwxr-xr-x"
        for path, mode in expected.items():
            self.assertIn(path, listing)
            if mode:
                self.assertEqual(listing[path], mode, path)

    def test_tarball_runs_where_unpacked_and_plays_a_clip(self):
        with tarfile.open(self.tarball) as archive:
            names = archive.getnames()
            top = names[0].split("/")[0]
            self.assertTrue(all(n == top or n.startswith(top + "/") for n in names), names)
            for name in FOLDER_FILES + CLIP_FOLDERS:
                self.assertIn(top + "/" + name, names)
            archive.extractall(self.scratch)
        folder = os.path.join(self.scratch, "kiosk dir")  # anywhere, a space in the path too
        os.rename(os.path.join(self.scratch, top), folder)

        # A release: the marker of the real power-off is there (and the checker finds it).
        check = subprocess.run([CHECK, folder], capture_output=True, timeout=60)
        self.assertEqual(check.returncode, 1, check.stderr)
        with open(os.path.join(folder, "Orvanta"), "rb") as f:
            self.assertNotIn(playback.TEST_HOOKS_MARKER, f.read())
        result = subprocess.run(["desktop-file-validate", os.path.join(folder, "orvanta.desktop")],
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

        clip = os.path.join(folder, "待机视频", "red.mpg")
        shutil.copy(self.clip, clip)
        playback.write_settings(os.path.join(folder, "Bin", "config.ini"), clip)
        process = self.start([os.path.join(folder, "Orvanta")], cwd=self.scratch)
        self.screen.wait_playing(process, playback.RED)

    def test_deb_launcher_runs_a_user_copy_and_keeps_its_settings(self):
        root = os.path.join(self.scratch, "root")
        dpkg_deb("-x", self.deb, root)
        launcher = os.path.join(root, "usr", "bin", "orvanta")
        data_home = os.path.join(self.scratch, "data")
        user_dir = os.path.join(data_home, "orvanta")

        # First start: the folder is copied for the user, and the main dialog opens from there.
        first = self.start([launcher], cwd=self.scratch, XDG_DATA_HOME=data_home)
        self.screen.wait_window(first, "播放器设置")
        self.assertEqual(os.path.realpath("/proc/%d/exe" % first.pid),
                         os.path.join(user_dir, "Orvanta"))
        # The program knows the launcher started it, so its start-at-logon entry starts the
        # launcher, which brings the copy up to an upgraded package before each logon's run.
        with open("/proc/%d/environ" % first.pid, "rb") as f:
            environ = f.read().split(b"\0")
        self.assertIn(b"ORVANTA_LAUNCHER=" + os.path.realpath(launcher).encode(), environ)
        for name in ["Orvanta", "libFeltrask.so", "Bin/config.ini"] + CLIP_FOLDERS:
            self.assertTrue(os.path.exists(os.path.join(user_dir, name)), name)
        playback.stop(first)

        # The operator's settings there survive the next start, which plays their clip; a
        # program there that differs from the package's (an older version) is replaced first.
        clip = os.path.join(user_dir, "待机视频", "red.mpg")
        shutil.copy(self.clip, clip)
        playback.write_settings(os.path.join(user_dir, "Bin", "config.ini"), clip)
        playback.replace_when_free(os.path.join(user_dir, "Orvanta"), b"#!/bin/sh\nexit 3\n")
        second = self.start([launcher], cwd=self.scratch, XDG_DATA_HOME=data_home)
        self.screen.wait_playing(second, playback.RED)


if __name__ == "__main__":
    unittest.main(verbosity=2)
