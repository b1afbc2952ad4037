"""Prints the closing line of the end-to-end run, `e2e: N passed, N failed`, summed over the
JUnit reports given; a report that is missing (its run did not finish) counts as a failure."""

import sys
import xml.etree.ElementTree as ElementTree


def main(paths):
    passed, failed, missing = 0, 0, []
    for path in paths:
        try:
            root = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError):
            missing.append(path)
            continue
        for suite in root.iter("testsuite"):
            broken = int(suite.get("failures", 0)) + int(suite.get("errors", 0))
            failed += broken
            passed += int(suite.get("tests", 0)) - broken - int(suite.get("skipped", 0))
    for path in missing:
        print("e2e: no report %s (the run did not finish)" % path)
    print("e2e: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 and not missing else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
