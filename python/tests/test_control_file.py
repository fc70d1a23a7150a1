"""read_control_file() against the example files read here and against the
failures the programs report for malformed files."""

import re

import numpy as np
import pytest

import kovre
from conftest import CONTROL_FILES, EXAMPLES, run_program


@pytest.mark.parametrize("program", CONTROL_FILES)
def test_example_cases(program):
    path = EXAMPLES / CONTROL_FILES[program]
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
                                                       tmp_path):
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
