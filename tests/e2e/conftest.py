import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).parent))
# The skin's layout (scripts/layout.py), which the helpers and the tests read.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))

import gatewright as gw  # noqa: E402


@pytest.fixture(autouse=True)
def private_home():
    """An empty Unix home for the programs the test starts under Wine."""
    import shutil
    shutil.rmtree(gw.TEST_HOME, ignore_errors=True)
    gw.TEST_HOME.mkdir(parents=True)
    yield gw.TEST_HOME


@pytest.fixture(autouse=True)
def pointer_and_focus_as_the_display_started():
    """Every test starts with the pointer in the middle of the screen and the keyboard
    focus following it, as on a fresh display: without a window manager keys go to the
    window under the pointer, and a worker runs a test after any other test, in any
    order, not only after those that put both back."""
    import gwsettings

    gwsettings.reset_pointer_and_focus()
    yield


@pytest.fixture
def workdir(request) -> Path:
    """A fresh folder per test under the build folder; screenshots stay there."""
    path = gw.BUILD_DIR / "e2e" / request.node.name
    if path.exists():
        import shutil
        shutil.rmtree(path)
    path.mkdir(parents=True)
    return path


@pytest.fixture
def launchers():
    """Starts launchers for a test and stops every one of them afterwards."""
    started: list[gw.Launcher] = []

    def make(folder: Path, settings: str | None = None) -> gw.Launcher:
        launcher = gw.Launcher(folder, settings)
        started.append(launcher)
        return launcher

    yield make
    for launcher in started:
        launcher.stop()


@pytest.fixture
def per_user_settings() -> Path:
    """The host path of the launcher's settings folder in the player's profile, gone
    before the test and removed after it, so every test starts without that file."""
    import shutil

    folder = gw.per_user_settings_folder()[1]
    shutil.rmtree(folder.parent, ignore_errors=True)
    yield folder
    shutil.rmtree(folder.parent, ignore_errors=True)
