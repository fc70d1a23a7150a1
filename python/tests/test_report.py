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

HEADER = ["angle", "legacy", "converged", "relative_difference"]


@pytest.fixture
def report(kovre_command):
    """report(*arguments, cwd=None, timeout=600): runs ``python3 -m kovre
    report`` with the arguments; returns the completed process (text)."""
    return lambda *arguments, **options: kovre_command(
        "report", *arguments, **options)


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


def kovint_ratio(program_path, program, case):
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


@pytest.mark.parametrize("program", ["kovren", "kovret"])
def test_report_of_an_example(program, tmp_path, report, examples,
                              control_file_name, run_program, program_path,
                              f10_8):
    import kovre
    control = tmp_path / control_file_name(program)
    shutil.copy(examples / control_file_name(program), control)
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
        expected = kovint_ratio(program_path, program, case)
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


def test_cases_after_a_failure_are_marked_and_get_converged_values(
        tmp_path, report):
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


def test_asterisks_and_html_in_titles(tmp_path, report):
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


def test_bad_inputs(tmp_path, report):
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
    one_line_error(report("/dev/zero", "--program", "kovret", "-o",
                          tmp_path / "o3"), "/dev/zero", "64 MiB")
    one_line_error(report("", "-o", tmp_path / "o4"),
                   "control: the file name is empty")
    for usage, says in ((["--rtol", "1"], "rtol must be between"),
                        (["--rtol", "x"], "not a number: 'x'"),
                        (["--program", "kovrex"], "invalid choice"),
                        (["-o", ""], "argument -o: the folder name is empty")):
        ran = report(good, *usage, cwd=tmp_path)
        assert ran.returncode == 2 and "usage:" in ran.stderr
        assert says in ran.stderr.splitlines()[-1], ran.stderr
        assert "Traceback" not in ran.stderr
    assert sorted(p.name for p in tmp_path.iterdir()) == [
        "KOVREN.DAT", "a_file", "bad", "cases.dat"]


def test_files_written_before_a_failure_stay_complete(tmp_path, report):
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


def test_a_named_pipe_is_read_once(tmp_path, report, fifo_control, examples):
    # Written once: a second open would wait for a writer that is gone, and
    # the command would outlive its timeout.
    fifo = fifo_control("FIFO.DAT", (examples / "KOVREN.DAT").read_bytes())
    ran = report(fifo, "--program", "kovren", "-o", tmp_path / "out",
                 timeout=120)
    assert (ran.returncode, ran.stderr) == (0, ""), ran.stderr
    for case in ("RING1", "RING2"):
        assert all(r[1] and r[2] for r in
                   read_csv(tmp_path / "out" / f"{case}.csv")[1])


class Rows(html.parser.HTMLParser):
    """The rows of the page's table: each a list of its cells' texts, the
    lines of a cell joined by newlines."""

    def __init__(self):
        super().__init__()
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attributes):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = []
        elif tag == "br" and self.cell is not None:
            self.cell.append("\n")

    def handle_endtag(self, tag):
        if tag in ("td", "th"):
            self.rows[-1].append("".join(self.cell))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)


def case_rows(folder):
    """The page's row of each case by its output file name: a dict of the
    cells by heading."""
    page = Rows()
    page.feed((folder / "index.html").read_text())
    headings, *rows = page.rows
    return {row[0]: dict(zip(headings, row)) for row in rows}


def test_notes_say_why_values_are_missing_or_not_compared(tmp_path, report):
    kovren = tmp_path / "n" / "KOVREN.DAT"
    kovren.parent.mkdir()
    kovren.write_text(
        "A.TXT\nNORMAL\nc\n1 2 0.5 0.1 10\n"
        "ZERO.TXT\nNO RING MEDIUM\nc\n1 2 0.5 0 10\n"
        "EQUAL.TXT\nNO RING\nc\n1 1 0.5 0.1 10\n"
        "AFTER.TXT\nNOT REACHED\nc\n1 2 0.5 0.1 10\n")
    ran = report(kovren, "-o", tmp_path / "kovren")
    assert (ran.returncode, ran.stderr) == (0, "")
    rows = case_rows(tmp_path / "kovren")
    difference = "largest relative difference"
    notes = "failures and notes"
    assert rows["A.TXT"][notes] == ""
    assert rows["A.TXT"][difference].endswith(" %")
    # STC = 0: kovren's own rule, compared all the same.
    assert rows["ZERO.TXT"][notes] == (
        "kovren's rule for STC = 0 sets every ratio to 1.0: its table is "
        "1.0 at every angle, not an approximation of the converged ratio")
    legacy = [float(r[1]) for r in read_csv(tmp_path / "kovren" /
                                            "ZERO.csv")[1]]
    assert legacy == [1.0] * 640
    assert rows["ZERO.TXT"][difference].endswith(" %")
    # A case that fails, with no converged kovren ratio either.
    assert rows["EQUAL.TXT"][notes] == (
        "kovren stops here: run-time error M6103: MATH - floating-point "
        "error: divide by zero\n"
        "no converged kovren ratio: with R2 = R1 there is no ring to "
        "average over")
    assert rows["EQUAL.TXT"][difference] == "not compared"
    assert all(r[1:] == ["", "", ""] for r in
               read_csv(tmp_path / "kovren" / "EQUAL.csv")[1])
    assert rows["AFTER.TXT"][notes] == (
        "not reached by kovren, which stops at case 3")
    assert rows["AFTER.TXT"][difference] == "not compared"

    kovret = tmp_path / "t" / "KOVRET.DAT"
    kovret.parent.mkdir()
    kovret.write_text(
        "SMALLER.TXT\nR2 BELOW R1\nc\n1.2 1 0.1 0.1 10\n"
        "STRONG.TXT\nBEYOND DOUBLE\nc\n1 2 1e4 1e4 10\n")
    ran = report(kovret, "-o", tmp_path / "kovret")
    assert (ran.returncode, ran.stderr) == (0, "")
    rows = case_rows(tmp_path / "kovret")
    # Numbers as the control file writes them, not 1.2000000476837158.
    assert rows["SMALLER.TXT"]["R1"] == "1.2"
    assert rows["SMALLER.TXT"][notes] == (
        "no converged values: R2 must not be less than R1 (got R1 = 1.2, "
        "R2 = 1)")
    assert rows["SMALLER.TXT"][difference] == "not compared"
    assert rows["STRONG.TXT"]["STS"] == "10000"
    assert rows["STRONG.TXT"][notes].startswith(
        "the converged kovret ratio overflows to infinity at 10, 10.2, "
        "10.4, 10.6, 10.8, ... (degrees)")
    assert rows["STRONG.TXT"][difference] == "not compared"
    for row in rows.values():
        assert "nan" not in row[difference] + row[notes]


def test_write_report_checks_its_arguments_before_it_reads(
        tmp_path, fifo_control):
    import kovre
    # A pipe that nobody reads would leave its writer waiting: the bad
    # rtol is refused before the file is opened.
    fifo = fifo_control("KOVRET.DAT", b"A.TXT\nT\nc\n1 2 0.5 0.1 10\n")
    with pytest.raises(ValueError, match="rtol must be between"):
        kovre.write_report(fifo, tmp_path / "out", rtol=5)
    assert not (tmp_path / "out").exists()
    index = kovre.write_report(fifo, tmp_path / "out")
    assert isinstance(index, str)
    assert index == str(tmp_path / "out" / "index.html")
