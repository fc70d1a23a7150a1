"""Fixtures of the kovre tests: the built programs, run in a scratch folder,
the example control files, the command line of the package, a control file
written once through a named pipe, and an F10.8 field written from the rules
of the field, independent of the programs' formatter.

ctest gives the build's paths (KOVRE_BUILD, KOVREN, KOVRET, KOVINT,
KOVRE_EXAMPLES), and a build named so must be complete. Run by hand,
``pytest python/tests`` takes the build of tests/run.sh, build/test, and the
examples beside the tests; where that build is missing, the whole session is
one skip that says how to make it.
"""

import collections
import decimal
import os
import pathlib
import re
import subprocess
import sys

import numpy as np
import pytest

_ROOT = pathlib.Path(__file__).resolve().parents[2]
_BUILD_NAMED = "KOVRE_BUILD" in os.environ
_BUILD = pathlib.Path(os.environ.get("KOVRE_BUILD", _ROOT / "build" / "test"))
_PROGRAMS = {name: pathlib.Path(os.environ.get(
    name.upper(), _BUILD / "apps" / name)) for name in
    ("kovren", "kovret", "kovint")}
_EXAMPLES = pathlib.Path(os.environ.get("KOVRE_EXAMPLES", _ROOT / "examples"))
_CONTROL_FILES = {"kovren": "KOVREN.DAT", "kovret": "KOVRET.DAT"}


def _find_build():
    """Makes the build's module importable, here and in child processes;
    returns why the build cannot be used, or None."""
    module_dir = str(_BUILD / "python")
    sys.path.insert(0, module_dir)
    os.environ["PYTHONPATH"] = os.pathsep.join(
        p for p in (module_dir, os.environ.get("PYTHONPATH")) if p)
    try:
        import kovre  # noqa: F401
    except ImportError as e:
        return f"kovre does not import ({e})"
    missing = [str(p) for p in _PROGRAMS.values() if not p.is_file()]
    if missing:
        return f"the programs are missing ({', '.join(missing)})"
    return None


_MISSING = _find_build()
if _MISSING and _BUILD_NAMED:
    raise RuntimeError(f"the build {_BUILD} is incomplete: {_MISSING}")


class _BuildMissing(pytest.Item):
    def runtest(self):
        pytest.skip(f"no build of kovre in {_BUILD}: {_MISSING}. Build it "
                    f"with tests/run.sh (or cmake -S . -B build/test && "
                    f"cmake --build build/test -j2), or name another build "
                    f"folder in KOVRE_BUILD.")

    def reportinfo(self):
        return self.path, None, "the build of kovre"


class _NotCollected(pytest.File):
    def collect(self):
        return []


def pytest_pycollect_makemodule(module_path, parent):
    """Without the build, the test files are not imported at all."""
    if _MISSING:
        return _NotCollected.from_parent(parent, path=module_path)
    return None


def pytest_collection_modifyitems(session, config, items):
    """Without the build, the session is one skip that says so."""
    if _MISSING:
        items[:] = [_BuildMissing.from_parent(session, name="kovre build")]


# The examples.

ExampleCase = collections.namedtuple(
    "ExampleCase", "program records file_name reals")


def _example_cases():
    """Each case of the example control files: its program, its four
    records (bytes), its output file name and its five reals parsed here."""
    cases = []
    for program, name in _CONTROL_FILES.items():
        lines = (_EXAMPLES / name).read_bytes().splitlines(True)
        for i in range(0, len(lines), 4):
            records = lines[i:i + 4]
            reals = [float(x) for x in
                     re.split(r"[,\s]+", records[3].decode()) if x]
            cases.append(ExampleCase(program, b"".join(records),
                                     records[0].decode().strip(), reals))
    return cases


def pytest_generate_tests(metafunc):
    """A test taking ``example_case`` runs once per case of the examples."""
    if "example_case" in metafunc.fixturenames and not _MISSING:
        cases = _example_cases()
        metafunc.parametrize("example_case", cases, ids=[
            f"{c.program}-{c.file_name}" for c in cases])


@pytest.fixture(scope="session")
def examples():
    """The folder of the example control files."""
    return _EXAMPLES


@pytest.fixture
def control_file_name():
    """The control file name of a program: "KOVREN.DAT", "KOVRET.DAT"."""
    return _CONTROL_FILES.__getitem__


@pytest.fixture
def program_path():
    """The path of a built program: kovren, kovret or kovint."""
    return lambda name: str(_PROGRAMS[name])


@pytest.fixture
def run_program():
    """run_program(program, control, folder): runs kovren or kovret in
    ``folder`` on ``control`` (bytes) as its control file; returns the
    completed process (bytes)."""
    def run(program, control, folder):
        folder.mkdir(parents=True, exist_ok=True)
        (folder / _CONTROL_FILES[program]).write_bytes(control)
        return subprocess.run([str(_PROGRAMS[program])], cwd=folder,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=300)
    return run


@pytest.fixture(scope="session")
def kovre_command():
    """kovre_command(*arguments, cwd=None, timeout=600): runs ``python3 -m
    kovre`` with the arguments; returns the completed process (text)."""
    def run(*arguments, cwd=None, timeout=600):
        return subprocess.run([sys.executable, "-m", "kovre",
                               *map(str, arguments)], capture_output=True,
                              text=True, cwd=cwd, timeout=timeout)
    return run


@pytest.fixture
def python_child():
    """python_child(code, timeout=120): runs ``code`` in a child interpreter
    that imports the build's kovre; returns the completed process (text).
    A child that outlives the timeout fails the test."""
    def run(code, timeout=120):
        return subprocess.run([sys.executable, "-c", code],
                              capture_output=True, text=True,
                              timeout=timeout)
    return run


@pytest.fixture
def fifo_control(tmp_path):
    """fifo_control(name, data): a named pipe ``name`` in a folder of its
    own, which a writer process fills with ``data`` once: it opens it, waits
    for a reader, writes and closes. Returns the pipe's path. The writer is
    ended with the test."""
    writers = []

    def make(name, data):
        folder = tmp_path / f"fifo{len(writers)}"
        folder.mkdir()
        path = folder / name
        os.mkfifo(path)
        writers.append(subprocess.Popen(
            [sys.executable, "-c",
             "import sys; open(sys.argv[1], 'wb').write(sys.stdin.buffer"
             ".read())", str(path)], stdin=subprocess.PIPE))
        writers[-1].stdin.write(data)
        writers[-1].stdin.close()
        return path

    yield make
    for writer in writers:
        writer.kill()
        writer.wait()


# The tables as the programs write them.

def _decimal_half_up(d, exponent):
    """``d`` rounded at 10**exponent, looking only at the first digit
    dropped: 5 or more rounds away from zero."""
    return d.quantize(decimal.Decimal(1).scaleb(exponent),
                      rounding=decimal.ROUND_HALF_UP)


def _f10_8(x):
    exact = decimal.Decimal(float(np.float32(x)))
    if exact == 0:
        return " .00000000"
    digits = exact.adjusted()  # position of the first significant digit
    cut = exact.quantize(decimal.Decimal(1).scaleb(digits - 17),
                         rounding=decimal.ROUND_DOWN)
    g = _decimal_half_up(cut, digits - 16)
    g_cut = g.quantize(decimal.Decimal(1).scaleb(digits - 16 - 1),
                       rounding=decimal.ROUND_DOWN)
    places = min(8, 6 - digits)
    shown = _decimal_half_up(g_cut, -places)
    text = f"{abs(shown):.8f}"
    if text.startswith("0."):
        text = text[1:]
    if shown < 0 and shown != 0:
        text = "-" + text
    return text.rjust(10) if len(text) <= 10 else "*" * 10


@pytest.fixture
def f10_8():
    """f10_8(x): the F10.8 field of the float32 ``x``: its exact decimal cut
    to 18 significant digits and rounded to 17, then to 8 places but at most
    7 significant digits (places beyond written as 0), ties away from zero;
    no 0 before the point, no sign for zero; 10 asterisks when too wide."""
    return _f10_8


@pytest.fixture
def table_records():
    """table_records(values): the 80 records of eight F10.8 fields that a
    table file holds after its title."""
    def records(values):
        fields = [_f10_8(v) for v in values]
        return b"".join(("".join(fields[i:i + 8]) + "\r\n").encode()
                        for i in range(0, len(fields), 8))
    return records
