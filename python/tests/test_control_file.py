"""read_control_file() against the example files read here, against the
failures the programs report for malformed files, and on files that are no
ordinary files: a named pipe, a file without end."""

import errno
import re

import numpy as np
import pytest

import kovre


@pytest.mark.parametrize("program", ["kovren", "kovret"])
def test_example_cases(program, examples, control_file_name):
    path = examples / control_file_name(program)
    lines = path.read_text().splitlines()
    cases = kovre.read_control_file(path)
    assert len(cases) == len(lines) // 4
    for n, case in enumerate(cases):
        name, title, comment, numbers = lines[4 * n:4 * n + 4]
        assert (case.file_name, case.title, case.comment) == (
            name, title, comment)
        reals = [np.float32(x) for x in re.split(r"[,\s]+", numbers) if x]
        assert [case.r1, case.r2, case.sts, case.stc, case.tet0] == reals


def test_fields_are_cut_as_the_programs_cut_them(tmp_path):
    path = tmp_path / "cases.dat"
    long_name = "N" * 45
    path.write_text(f"  {long_name}\n{'T' * 90}\n{'C' * 85}\n1 2 3 4 5\n")
    [case] = kovre.read_control_file(path)
    assert case.file_name == "N" * 38
    assert case.title == "T" * 80 and case.comment == "C" * 80


def test_unset_reals_keep_the_value_of_the_case_before(tmp_path):
    path = tmp_path / "cases.dat"
    path.write_text("A\nT\nC\n1 2 3 4 5\nB\nT\nC\n,,0.5 /\n")
    second = kovre.read_control_file(path)[1]
    assert [second.r1, second.r2, second.sts, second.stc, second.tet0] == [
        1, 2, 0.5, 4, 5]


MALFORMED = [
    ("cut short after a title", b"A.TXT\nTITLE\n"),
    ("cut short in the reals", b"A.TXT\nT\nC\n1 2 3\n"),
    ("a real that does not read", b"A.TXT\nT\nC\n1 2 x 4 5\n"),
    ("a blank record after the last case",
     b"A.TXT\nT\nC\n1 2 0.5 0.1 10\n\n"),
    ("a repeat count of zero", b"A.TXT\nT\nC\n0*1 2 3 4 5\n"),
]


@pytest.mark.parametrize("what,control", MALFORMED,
                         ids=[m[0] for m in MALFORMED])
def test_malformed_file_fails_with_the_programs_number(what, control,
                                                       tmp_path, run_program):
    ran = run_program("kovren", control, tmp_path / "run")
    assert ran.returncode == 1
    number = re.search(rb"run-time error (\w+)", ran.stderr).group(1)
    path = tmp_path / "cases.dat"
    path.write_bytes(control)
    with pytest.raises(kovre.RunFailure) as failure:
        kovre.read_control_file(path)
    assert failure.value.code == number.decode()
    assert "READ(cases.dat)" in failure.value.report


def test_unreadable_file(tmp_path):
    with pytest.raises(FileNotFoundError):
        kovre.read_control_file(tmp_path / "missing.dat")


def test_a_named_pipe_is_read_once(fifo_control, python_child, examples):
    # The pipe's writer writes once: a second open of the pipe would wait
    # for a writer that is gone, and the child would outlive its timeout.
    data = (examples / "KOVREN.DAT").read_bytes()
    fifo = fifo_control("FIFO.DAT", data)
    ran = python_child(
        "import kovre\n"
        f"run = kovre.run_control_file({str(fifo)!r}, 'kovren')\n"
        "print(len(run.cases), len(run.tables), run.failure)\n"
        "print(run.tables[-1].table.tobytes().hex())\n", timeout=60)
    assert ran.returncode == 0, ran.stderr
    counts, table = ran.stdout.splitlines()
    assert counts == "2 2 None"
    expected = kovre.run_control_file(examples / "KOVREN.DAT", "kovren")
    assert table == expected.tables[-1].table.tobytes().hex()
    fifo = fifo_control("KOVRET.DAT", data)
    ran = python_child(
        "import kovre\n"
        f"print(len(kovre.read_control_file({str(fifo)!r})))\n", timeout=60)
    assert (ran.returncode, ran.stdout) == (0, "2\n"), ran.stderr


def test_a_file_without_end_is_refused_not_read_to_exhaustion():
    with pytest.raises(OSError) as refused:
        kovre.read_control_file("/dev/zero")
    assert refused.value.errno == errno.EFBIG
    assert refused.value.filename == "/dev/zero"
    assert "64 MiB" in str(refused.value)
    with pytest.raises(OSError) as refused:
        kovre.run_control_file("/dev/zero", "kovret")
    assert refused.value.errno == errno.EFBIG


def test_a_file_of_the_largest_size_is_read(tmp_path):
    # Exactly 64 MiB: the cases, then blanks that end the last record.
    case = b"A.TXT\nT\nC\n1 2 0.5 0.1 10"
    path = tmp_path / "big.dat"
    path.write_bytes(case + b" " * (64 * 2**20 - len(case) - 1) + b"\n")
    assert len(kovre.read_control_file(path)) == 1
