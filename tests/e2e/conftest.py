"""pytest wiring of the end-to-end suite: the target to run (--target; the scenarios marked
`targets(...)` are deselected for the others), its shipping folder, the clips made once per run,
and a fresh installed copy of the program (a Kiosk) for every scenario, removed after it."""

import os
import subprocess

import pytest

from harness import Kiosk, make_clips

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TARGETS = ("linux", "windows")


def pytest_addoption(parser):
    group = parser.getgroup("e2e", "Orvanta end-to-end suite")
    group.addoption("--target", choices=TARGETS, default="linux",
                    help="which build to run: linux, or windows under Wine (WINEPREFIX) (default: linux)")
    group.addoption("--ship-dir", default=None, help="the shipping folder (default: build/<target>/out)")
    group.addoption("--work-dir", default=None, help="scratch folder (default: e2e-work beside the ship dir)")
    group.addoption("--clip-cache", default=os.path.join(REPO, "build", "e2e-clips"),
                    help="where the solid-colour clips are made once and kept")
    group.addoption("--artifacts", default=os.path.join(REPO, "build", "e2e-artifacts"),
                    help="where the screenshots go")


def pytest_configure(config):
    config.addinivalue_line("markers", "targets(*names): the only targets the scenario applies to")


def pytest_generate_tests(metafunc):
    # The target shows in every scenario's name, e.g. test_esc_brings_the_dialog_back[windows].
    if "target" in metafunc.fixturenames:
        metafunc.parametrize("target", [metafunc.config.getoption("target")], scope="session")


def pytest_collection_modifyitems(config, items):
    target = config.getoption("target")
    kept, dropped = [], []
    for item in items:
        marker = item.get_closest_marker("targets")
        (dropped if marker is not None and target not in marker.args else kept).append(item)
    if dropped:
        config.hook.pytest_deselected(items=dropped)
        items[:] = kept


@pytest.fixture(scope="session")
def ship_dir(request, target):
    path = request.config.getoption("ship_dir") or os.path.join(REPO, "build", target, "out")
    program = os.path.join(path, "Orvanta.exe" if target == "windows" else "Orvanta")
    if not os.path.exists(program):
        pytest.fail("%s not built" % program, pytrace=False)
    # A build that can really switch the machine off is never started by a test.
    check = subprocess.run(["bash", os.path.join(REPO, "scripts", "check-no-real-poweroff.sh"), path],
                           capture_output=True, text=True)
    if check.returncode != 0:
        pytest.exit("refusing to run %s: %s%s" % (path, check.stdout, check.stderr), returncode=3)
    return path


@pytest.fixture(scope="session")
def work_dir(request, ship_dir):
    path = request.config.getoption("work_dir") or os.path.join(os.path.dirname(os.path.abspath(ship_dir)),
                                                                "e2e-work")
    os.makedirs(path, exist_ok=True)
    return path


@pytest.fixture(scope="session")
def clips(request):
    return make_clips(request.config.getoption("clip_cache"))


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    if report.when == "call" and report.failed:
        item.scenario_failed = True


@pytest.fixture(scope="session")
def broker(work_dir):
    """One Mosquitto broker on loopback for the run (see broker.py); scenarios use kiosk ids of
    their own, so their retained messages do not meet."""
    from broker import Broker
    b = Broker(os.path.join(work_dir, "broker-%d" % os.getpid()))
    yield b
    b.stop()


@pytest.fixture
def kiosk(target, ship_dir, work_dir, clips, request):
    k = Kiosk(target, ship_dir, work_dir, clips, request.config.getoption("artifacts"))
    yield k
    k.stop()
    if getattr(request.node, "scenario_failed", False):
        # What the program printed and logged goes with the failure: its copy is removed next.
        k.keep_logs(request.node.name)
    k.cleanup()
