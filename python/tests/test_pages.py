"""The pages of the commands as a reader sees them: each index.html opened
in Debian's headless chromium, every image on it loaded and nothing logged
by the page; every link leads to a file of the folder."""

import html.parser
import re
import shutil
import subprocess

import pytest

CHROMIUM = shutil.which("chromium")
pytestmark = pytest.mark.skipif(
    CHROMIUM is None, reason="Debian's chromium is not installed (the tests' "
    "packages in tools/need_packages.sh include it)")

# Appended to a copy of the page: once the page has loaded, the body says
# how many images it holds and how many of them loaded.
_CHECK = """<script>
window.addEventListener("load", () => {
  const images = [...document.images];
  const loaded = images.filter(i => i.complete && i.naturalWidth > 0);
  document.body.setAttribute("data-images",
                             images.length + ":" + loaded.length);
});
</script>"""
_IMAGES = re.compile(r'data-images="(\d+):(\d+)"')
# What chromium logs for the page's console and its uncaught errors.
_PAGE_LOG = re.compile(r"CONSOLE|Uncaught")

CASE = "A.TXT\nA case\nc\n1 2 0.5 0.1 10\n"


@pytest.fixture(scope="module")
def pages(tmp_path_factory, kovre_command, examples):
    """The folder of each command's report: report on one case, factors
    and correct on the example set-up."""
    folder = tmp_path_factory.mktemp("pages")
    control = folder / "KOVRET.DAT"
    control.write_text(CASE)
    setup = examples / "correction" / "setup.toml"
    runs = {"report": (control,), "factors": (setup,), "correct": (setup,)}
    for command, arguments in runs.items():
        ran = kovre_command(command, *arguments, "-o", folder / command,
                            "--rtol", "1e-5")
        assert ran.returncode == 0, ran.stderr
    return folder


class _Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []

    def handle_starttag(self, tag, attributes):
        self.targets += [v for k, v in attributes if k in ("href", "src")]


def open_in_chromium(page, profile):
    """Opens a copy of ``page`` with the check appended, beside it so that
    its links resolve; returns (images, loaded, what the page logged)."""
    checked = page.with_name(".check.html")
    checked.write_text(page.read_text().replace("</body>",
                                                _CHECK + "</body>"))
    try:
        ran = subprocess.run(
            [CHROMIUM, "--headless", "--disable-gpu", "--no-sandbox",
             f"--user-data-dir={profile}", "--enable-logging=stderr",
             "--v=0", "--dump-dom", checked.as_uri()],
            capture_output=True, text=True, timeout=120)
    finally:
        checked.unlink()
    assert ran.returncode == 0, ran.stderr
    found = _IMAGES.search(ran.stdout)
    assert found, f"the check did not run: {ran.stdout[:500]}"
    logged = [line for line in ran.stderr.splitlines()
              if _PAGE_LOG.search(line)]
    return int(found.group(1)), int(found.group(2)), logged


@pytest.mark.parametrize("command,images", [
    ("report", 1), ("factors", 3), ("correct", 1)])
def test_page_as_a_reader_sees_it(command, images, pages, tmp_path):
    page = pages / command / "index.html"
    shown, loaded, logged = open_in_chromium(page, tmp_path / "profile")
    assert (shown, loaded) == (images, images)
    assert logged == []
    links = _Links()
    links.feed(page.read_text())
    for target in links.targets:
        assert (page.parent / target).is_file(), target


def test_the_check_sees_a_broken_page(tmp_path):
    page = tmp_path / "index.html"
    page.write_text('<!DOCTYPE html><html><body><img src="missing.png">'
                    '<script>undefinedFunction();</script></body></html>')
    shown, loaded, logged = open_in_chromium(page, tmp_path / "profile")
    assert (shown, loaded) == (1, 0)
    assert len(logged) == 1 and "Uncaught ReferenceError" in logged[0]
