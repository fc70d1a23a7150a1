"""python3 -m kovre report on the example files and on files made to fail:
the CSVs against the programs' tables and kovint, the plots, index.html."""

import csv
import html.parser
import os
import pathlib
import shutil
import struct
import subprocess
import sys

import numpy as np
import pytest

from conftest import (CONTROL_FILES, EXAMPLES, program_path, run_program,
                      f10_8)

HEADER = ["angle", "legacy", "converged", "relative_difference"]


def report(*arguments, cwd=None):
    return subprocess.run([sys.executable, "-m", "kovre", "report",
                           *map(str, arguments)], capture_output=True,
                          text=True, cwd=cwd, timeout=600)


def read_csv(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    return rows[0], rows[1:]


def table_fields(path):
    """The 640 F10.8 fields of a table file."""
    records = path.read_bytes().split(b"\r\n")[1:81]
    return [r[i:i + 10].decode() for r in records for i in range(0, 80, 10)]


def png_size(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
    return struct.unpack(">II", data[16:24])


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets, self.text = [], []

    def handle_starttag(self, tag, attributes):
        self.targets += [v for k, v in attributes if k in ("href", "src")]

    def handle_data(self, data):
        self.text.append(data)


def check_index(folder, cases):
    page = Links()
    page.feed((folder / "index.html").read_text())
    for target in page.targets:
        assert (folder / target).is_file(), target
    text = "".join(page.text)
    for case in cases:
        assert case.file_name in text and case.title in text


def kovint_ratio(program, case):
    """The converged ratio at the table angles, from kovint given the
    parameters as the program holds them."""
    held = [repr(float(x)) for x in (case.r1, case.r2, case.sts, case.stc)]
    end = float(case.tet0) + 127.8
    ran = subprocess.run([program_path("kovint"), *held,
                          f"{float(case.tet0)!r}:{end!r}:0.2"],
                         capture_output=True, text=True, timeout=300)
    if ran.returncode == 2:
        return None
    assert ran.returncode == 0, ran.stderr
    rows = list(csv.DictReader(ran.stdout.splitlines()))
    return np.array([float(r[program]) for r in rows])


@pytest.mark.parametrize("program", CONTROL_FILES)
def test_report_of_an_example(program, tmp_path):
    import kovre
    control = tmp_path / CONTROL_FILES[program]
    shutil.copy(EXAMPLES / CONTROL_FILES[program], control)
    ran = report(control, "-o", tmp_path / "out")
    assert (ran.returncode, ran.stderr) == (0, "")
    out = tmp_path / "out"
    assert ran.stdout.strip() == str(out / "index.html")
    programs_run = run_program(program, control.read_bytes(),
                               tmp_path / "run")
    assert programs_run.returncode == 0
    cases = kovre.read_control_file(control)
    for case in cases:
        stem = pathlib.Path(case.file_name).stem
        header, rows = read_csv(out / f"{stem}.csv")
        assert header == HEADER and len(rows) == 640
        angle = np.array([float(r[0]) for r in rows])
        np.testing.assert_allclose(angle, case.tet0 + 0.2 * np.arange(640),
                                   atol=1e-9)
        fields = table_fields(tmp_path / "run" / case.file_name)
        legacy = [np.float32(r[1]) for r in rows]
        for value, field in zip(legacy, fields):
            # The shortest text reads back to the float the file shows.
            assert f10_8(value) == field
        expected = kovint_ratio(program, case)
        if expected is None:
            assert all(r[2] == "" for r in rows)
        else:
            np.testing.assert_allclose([float(r[2]) for r in rows], expected,
                                       rtol=1e-11)
        assert png_size(out / f"{stem}.png") == (800, 600)
        # The program skips the grid angle 0 and keeps what it holds there.
        rows = (out / "index.html").read_text().splitlines()
        row = next(r for r in rows
                   if r.startswith(f"<tr><td>{case.file_name}<"))
        assert ("does not evaluate the grid angles 0 " in row) == (
            case.tet0 == 0)
    check_index(out, cases)


def test_cases_after_a_failure_are_marked_and_get_converged_values(tmp_path):
    control = tmp_path / "KOVREN.DAT"
    control.write_text(
        "A.TXT\nFIRST\nc\n1 2 0.5 0.1 10\n"
        "B.TXT\nFAILS\nc\n0.13 1.13 0.5 0.1 10\n"
        "a.txt\nNOT REACHED\nc\n1 2 0.5 0.1 10\n")
    ran = report(control, "-o", tmp_path / "out")
    assert (ran.returncode, ran.stderr) == (0, "")
    out = tmp_path / "out"
    legacy = {stem: [r[1] for r in read_csv(out / f"{stem}.csv")[1]]
              for stem in ("A", "B", "a_2")}
    converged = [r[2] for r in read_csv(out / "a_2.csv")[1]]
    assert all(legacy["A"]) and not any(legacy["B"] + legacy["a_2"])
    assert all(converged)
    page = (out / "index.html").read_text()
    assert "M6201" in page and "not reached by kovren" in page
    assert "as in an earlier case (A)" in page
    assert sorted(os.listdir(out)) == sorted(
        f"{s}.{e}" for s in ("A", "B", "a_2") for e in ("csv", "png")) + [
        "index.html"]


def test_asterisks_and_html_in_titles(tmp_path):
    control = tmp_path / "KOVRET.DAT"
    control.write_text("../BIG.TXT\n<b>R & D</b> $x^$\nc\n1 2 1 0.5 10\n")
    ran = report(control, "-o", tmp_path / "out")
    assert (ran.returncode, ran.stderr) == (0, "")
    page = (tmp_path / "out" / "index.html").read_text()
    assert "&lt;b&gt;R &amp; D&lt;/b&gt; $x^$" in page
    assert "asterisks for values &gt;= 10" in page
    header, rows = read_csv(tmp_path / "out" / "BIG.csv")
    assert min(float(r[1]) for r in rows) >= 10


def one_line_error(ran, *words):
    assert ran.returncode == 2 and ran.stdout == ""
    lines = ran.stderr.splitlines()
    assert len(lines) == 1, ran.stderr
    assert lines[0].startswith("python3 -m kovre report: error: ")
    for word in words:
        assert word in lines[0]


def test_bad_inputs(tmp_path):
    good = tmp_path / "KOVREN.DAT"
    good.write_text("A.TXT\nT\nc\n1 2 0.5 0.1 10\n")
    bad = tmp_path / "bad" / "KOVREN.DAT"
    bad.parent.mkdir()
    bad.write_text("A.TXT\nT\nc\n1 2 x 0.1 10\n")
    a_file = tmp_path / "a_file"
    a_file.write_text("")
    other = tmp_path / "cases.dat"
    shutil.copy(good, other)
    one_line_error(report(tmp_path / "missing.dat"), "missing.dat",
                   "No such file")
    one_line_error(report(tmp_path), "Is a directory")
    one_line_error(report(bad, "-o", tmp_path / "o1"), "F6103")
    one_line_error(report(good, "-o", a_file / "sub"), "a_file")
    one_line_error(report(other, "-o", tmp_path / "o2"), "cases.dat",
                   "program")
    for usage in (["--rtol", "1"], ["--rtol", "x"], ["--program", "kovrex"]):
        ran = report(good, *usage)
        assert ran.returncode == 2 and "usage:" in ran.stderr
        assert "Traceback" not in ran.stderr


def test_files_written_before_a_failure_stay_complete(tmp_path):
    # R2 < R1: no converged values to wait for.
    control = tmp_path / "KOVRET.DAT"
    control.write_text("A.TXT\nT\nc\n1.2 1.0 0.1 0.1 10\n")
    out = tmp_path / "out"
    (out / "index.html").mkdir(parents=True)
    one_line_error(report(control, "-o", out),
                   f"{out / 'index.html'}: Is a directory")
    assert len(read_csv(out / "A.csv")[1]) == 640
    assert png_size(out / "A.png") == (800, 600)
    assert sorted(os.listdir(out)) == ["A.csv", "A.png", "index.html"]


def test_progress_bar_only_on_a_terminal_and_for_several_cases(tmp_path):
    import pty
    # R2 < R1: no converged values to wait for.
    case = "A.TXT\nT\nc\n1.2 1.0 0.1 0.1 10\n"
    for cases, terminal, shown in ((5, True, True), (4, True, False),
                                   (5, False, False)):
        control = tmp_path / str(cases) / "KOVRET.DAT"
        control.parent.mkdir(exist_ok=True)
        control.write_text(case * cases)
        leader, follower = pty.openpty() if terminal else os.pipe()
        ran = subprocess.run(
            [sys.executable, "-m", "kovre", "report", control, "-o",
             tmp_path / f"out{cases}{terminal}"], stdout=subprocess.DEVNULL,
            stderr=follower, timeout=300)
        os.close(follower)
        try:
            err = os.read(leader, 65536).decode()
        except OSError:  # a terminal with nothing written reads as EIO
            err = ""
        os.close(leader)
        assert ran.returncode == 0
        assert (err != "") == shown and (f"{cases}/{cases}" in err) == shown
