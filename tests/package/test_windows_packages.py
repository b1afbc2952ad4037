"""The Windows release packages of build/release-windows: the resources of Orvanta.exe, the
portable zip, and the installer under Wine in a prefix of its own (build/package-wineprefix,
prepared by scripts/wine-setup.sh): a silent install, the installed program playing a red clip
on the X display (DISPLAY), a silent reinstall that keeps the operator's settings, a silent
uninstall that keeps the settings and clips, and one with /REMOVEDATA that leaves nothing.

Only release builds are packaged, so the program contains the real power-off: the settings
have no power-off hour."""

import glob
import os
import shutil
import subprocess
import unittest
import zipfile

import playback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.environ.get("ORV_RELEASE_WINDOWS_DIR", os.path.join(ROOT, "build", "release-windows"))
PREFIX = os.path.join(ROOT, "build", "package-wineprefix")
CLIPS = os.path.join(ROOT, "build", "package-clips")
MARKER = b"ORVANTA-BUILD-CONTAINS-REAL-POWER-OFF"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta"
RUN_VALUE = "QUENDARIVE"
PROGRAM_FILES = ["Orvanta.exe", "Feltrask.dll", "Uninstall.exe"]


def only(pattern):
    found = glob.glob(os.path.join(BUILD, pattern))
    if len(found) != 1:
        raise AssertionError("expected one %s in %s, found %r" % (pattern, BUILD, found))
    return found[0]


def wine_env():
    env = dict(os.environ)
    env.update(WINEPREFIX=PREFIX, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
               HOME=os.path.join(PREFIX, "home"))
    return playback.mark(env)


def wine(*args, timeout=120, check=True):
    result = subprocess.run(["timeout", "-s", "KILL", str(timeout), "wine"] + list(args),
                            env=wine_env(), capture_output=True, text=True, errors="replace",
                            stdin=subprocess.DEVNULL)
    if check and result.returncode != 0:
        raise AssertionError("wine %s failed (%d): %s" % (args, result.returncode, result.stderr))
    return result


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def reg_value(key, name):
    """The value's data, or None when there is no such value."""
    result = wine("reg", "query", key, "/v", name, check=False, timeout=60)
    if result.returncode != 0:
        return None
    for line in result.stdout.splitlines():
        if line.strip().startswith(name):
            return line.split("REG_SZ", 1)[-1].strip()
    return ""


class WindowsPackages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.installer = only("Orvanta-*-win64.exe")
        cls.zip = only("Orvanta-*-win64.zip")
        cls.clip = playback.make_red_clip(os.path.join(CLIPS, "red.mpg"))

    def test_program_resources_icon_and_version(self):
        with zipfile.ZipFile(self.zip) as archive:
            top = archive.namelist()[0].split("/")[0]
            exe = archive.read(top + "/Orvanta.exe")
        path = os.path.join(BUILD, "resource-check.exe")
        with open(path, "wb") as f:
            f.write(exe)
        rc = subprocess.run(["x86_64-w64-mingw32-windres", "-i", path, "-O", "rc"],
                            capture_output=True, text=True, errors="replace", check=True,
                            timeout=60).stdout
        os.remove(path)
        # The icon the window layer links in and the version resource, merged into one exe.
        self.assertRegex(rc, r"(?m)^128 14 /\* RT_GROUP_ICON \*/")
        self.assertIn("\n1 VERSIONINFO\n", rc)
        version = rc[rc.index("\n1 VERSIONINFO\n"):]
        self.assertRegex(version, r"FILEVERSION 1, ?0, ?0, ?0")
        for key, value in (("ProductName", "Orvanta"), ("FileVersion", "1.0.0"),
                           ("ProductVersion", "1.0.0"), ("OriginalFilename", "Orvanta.exe")):
            self.assertIn('VALUE "%s", "%s"' % (key, value), version)

    def test_zip_holds_the_shipping_folder(self):
        with zipfile.ZipFile(self.zip) as archive:
            names = archive.namelist()
            top = names[0].split("/")[0]
            self.assertTrue(all(n.startswith(top + "/") for n in names), names)
            for name in ("Orvanta.exe", "Feltrask.dll", "Bin/config.ini", "待机视频/", "感应视频/"):
                self.assertIn(top + "/" + name, names)
            self.assertNotIn(top + "/Uninstall.exe", names)
            program = archive.read(top + "/Orvanta.exe")
            self.assertIn(MARKER, program)
            self.assertNotIn(playback.TEST_HOOKS_MARKER, program)

    def test_install_play_reinstall_and_uninstall(self):
        shutil.rmtree(PREFIX, ignore_errors=True)
        os.makedirs(PREFIX)
        env = dict(os.environ, WINEPREFIX=PREFIX)
        # The prefix's wineserver stays and keeps the setup's output open: a file, not a pipe.
        self.addCleanup(subprocess.run, ["bash", os.path.join(ROOT, "scripts", "wine-stop.sh")],
                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        with open(os.path.join(PREFIX, "setup.log"), "wb") as log:
            subprocess.run(["bash", os.path.join(ROOT, "scripts", "wine-setup.sh")], env=env,
                           check=True, stdout=log, stderr=subprocess.STDOUT,
                           stdin=subprocess.DEVNULL, timeout=400)

        wine(self.installer, "/S")
        found = glob.glob(os.path.join(PREFIX, "drive_c/users/*/AppData/Local/Programs/Orvanta"))
        self.assertEqual(len(found), 1, "install folder under %LOCALAPPDATA%\\Programs")
        folder = found[0]
        user_root = folder.split("/AppData/")[0]
        shortcut = os.path.join(user_root, "AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
                                "Orvanta.lnk")
        for name in PROGRAM_FILES + ["Bin/config.ini", "待机视频", "感应视频"]:
            self.assertTrue(os.path.exists(os.path.join(folder, name)), name)
        self.assertTrue(os.path.exists(shortcut))
        self.assertEqual(reg_value(UNINSTALL_KEY, "DisplayVersion"), "1.0.0")
        program = os.path.join(folder, "Orvanta.exe")

        # The operator's clip and settings; the installed program plays the clip.
        clip = os.path.join(folder, "待机视频", "red.mpg")
        shutil.copy(self.clip, clip)
        config = os.path.join(folder, "Bin", "config.ini")
        playback.write_settings(config, windows_path(clip))
        with open(config, "rb") as f:
            settings = f.read()
        process = subprocess.Popen(["wine", program], env=wine_env(), cwd=PREFIX,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   stdin=subprocess.DEVNULL)
        self.addCleanup(playback.stop, process)
        playback.Screen().wait_playing(process, playback.RED, timeout=90)
        playback.stop(process)

        # Installing again (an upgrade) replaces the program and keeps the settings.
        wine(self.installer, "/S")
        with open(config, "rb") as f:
            self.assertEqual(f.read(), settings)

        # Start at logon, as the advanced dialog sets it for this copy; then uninstall.
        wine("reg", "add", RUN_KEY, "/v", RUN_VALUE, "/t", "REG_SZ", "/d",
             wine("winepath", "-w", program).stdout.strip(), "/f")
        self.uninstall(folder)
        for name in PROGRAM_FILES:
            self.assertFalse(os.path.exists(os.path.join(folder, name)), name)
        self.assertFalse(os.path.exists(shortcut))
        self.assertIsNone(reg_value(RUN_KEY, RUN_VALUE))
        self.assertIsNone(reg_value(UNINSTALL_KEY, "DisplayVersion"))
        with open(config, "rb") as f:
            self.assertEqual(f.read(), settings)
        self.assertTrue(os.path.exists(clip))
        self.assertTrue(os.path.isdir(os.path.join(folder, "感应视频")))

        # Asked to, the uninstaller removes the settings and clips too, and the folder (with
        # the previous log and a settings write's temp file a power cut left); a Run value
        # that starts another copy of the program (a portable one) stays.
        wine(self.installer, "/S")
        for leftover in ("orvanta.log.1", "config.ini.tmp-4242-0"):
            with open(os.path.join(folder, "Bin", leftover), "wb") as f:
                f.write(b"left by the program\r\n")
        other_copy = r"D:\Kiosk\Orvanta.exe"
        wine("reg", "add", RUN_KEY, "/v", RUN_VALUE, "/t", "REG_SZ", "/d", other_copy, "/f")
        self.uninstall(folder, "/REMOVEDATA")
        playback.wait_until(lambda: not os.path.exists(folder), 60, "the install folder removed")
        self.assertEqual(reg_value(RUN_KEY, RUN_VALUE), other_copy)

    def uninstall(self, folder, *options):
        """The uninstaller copies itself away and returns at once; it is done when it has
        removed itself."""
        uninstaller = os.path.join(folder, "Uninstall.exe")
        wine(uninstaller, "/S", *options)
        playback.wait_until(lambda: not os.path.exists(uninstaller), 60, "the uninstaller's end")


if __name__ == "__main__":
    unittest.main(verbosity=2)
