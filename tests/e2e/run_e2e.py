#!/usr/bin/env python3
"""Runs the end-to-end scenarios against one target's shipping folder.

Usage: run_e2e.py --target linux|windows --ship-dir DIR [--only NAME] [--artifacts DIR]
Needs DISPLAY (a private Xvfb) and, for Windows, WINEPREFIX prepared by scripts/wine-setup.sh.
"""

import argparse
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Kiosk, make_clips  # noqa: E402
from scenarios import SCENARIOS  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target", required=True, choices=["linux", "windows"])
    parser.add_argument("--ship-dir", required=True)
    parser.add_argument("--work-dir", default=None)
    parser.add_argument("--clip-cache", default=None)
    parser.add_argument("--artifacts", default=None)
    parser.add_argument("--only", action="append")
    args = parser.parse_args()

    program = os.path.join(args.ship_dir, "Orvanta.exe" if args.target == "windows" else "Orvanta")
    if not os.path.exists(program):
        print("e2e: %s not built" % program)
        return 1
    work = args.work_dir or os.path.join(os.path.dirname(os.path.abspath(args.ship_dir)), "e2e-work")
    os.makedirs(work, exist_ok=True)
    clips = make_clips(args.clip_cache or os.path.join(work, "clips"))

    passed, failed = 0, 0
    for name, fn, targets in SCENARIOS:
        if args.target not in targets or (args.only and name not in args.only):
            continue
        kiosk = Kiosk(args.target, args.ship_dir, work, clips, args.artifacts)
        began = time.monotonic()
        try:
            fn(kiosk)
            passed += 1
            print("[%s] PASS %s (%.1f s)" % (args.target, name, time.monotonic() - began), flush=True)
        except Exception as error:  # noqa: BLE001 - every failure is reported and counted
            failed += 1
            print("[%s] FAIL %s (%.1f s): %s" % (args.target, name, time.monotonic() - began, error), flush=True)
            if not isinstance(error, AssertionError):
                traceback.print_exc()
        finally:
            kiosk.cleanup()
    print("e2e-%s: %d passed, %d failed" % (args.target, passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
