"""legacy() and run_control_file() against the built programs' own files and
reports."""

import numpy as np
import pytest

import kovre


def table_after_title(path):
    data = path.read_bytes()
    return data[data.index(b"\r\n") + 2:]


def test_one_case_is_the_table_the_program_writes(example_case, tmp_path,
                                                  run_program, table_records):
    program, records, name, reals = example_case
    ran = run_program(program, records, tmp_path)
    assert ran.returncode == 0, ran.stderr
    t = kovre.legacy(program, *reals)
    assert table_records(t.table) == table_after_title(tmp_path / name)
    assert t.table.dtype == np.float32 and t.table.shape == (640,)
    assert t.ratio.dtype == np.float32 and t.ratio.shape == (129,)
    tet0 = float(np.float32(reals[4]))
    np.testing.assert_array_equal(t.angle, tet0 + np.arange(129))
    np.testing.assert_allclose(t.table_angle, tet0 + 0.2 * np.arange(640),
                               rtol=0, atol=1e-9)
    # The table runs through the ratios: every fifth value is one of them.
    np.testing.assert_array_equal(t.table[::5], t.ratio[:128])


@pytest.mark.parametrize("program", ["kovren", "kovret"])
def test_whole_example_file_carries_the_state_from_case_to_case(
        program, tmp_path, examples, control_file_name, run_program,
        table_records):
    control = (examples / control_file_name(program)).read_bytes()
    ran = run_program(program, control, tmp_path)
    assert ran.returncode == 0, ran.stderr
    run = kovre.run_control_file(examples / control_file_name(program),
                                 program)
    assert run.failure is None
    assert len(run.tables) == len(run.cases) == 2
    for case, table in zip(run.cases, run.tables):
        written = table_after_title(tmp_path / case.file_name)
        assert table_records(table.table) == written


FAILING_CASES = [
    # kovren, inner circle too close to the ring's bins: a square root of a
    # negative number.
    ("kovren", (0.13, 1.13, 0.5, 0.1, 10.0), "M6201"),
    # R1 underflows to 0 when read: a division by zero.
    ("kovren", (1e-50, 2.0, 0.5, 0.1, 10.0), "M6103"),
    ("kovret", (float("nan"), 2.0, 0.1, 0.1, 10.0), "F6103"),
    # TET0 so large that TET0 + 129 rounds 130 away: refused, no number.
    ("kovren", (1.0, 2.0, 0.5, 0.1, 16777218.0), None),
]


@pytest.mark.parametrize("program,reals,code", FAILING_CASES)
def test_failure_is_the_programs_report_and_the_next_call_works(
        program, reals, code, tmp_path, run_program):
    good = kovre.legacy(program, 1.0, 2.0, 0.5, 0.1, 10.0)
    numbers = " ".join(repr(x) for x in reals)
    ran = run_program(program, f"CASE.TXT\n\n\n{numbers}\n".encode(),
                      tmp_path)
    assert ran.returncode == 1
    with pytest.raises(kovre.RunFailure) as failure:
        kovre.legacy(program, *reals)
    assert failure.value.code == code
    # A refusal names the case by its values, not by a file name.
    assert failure.value.report == ran.stderr.decode().replace(
        'case stored in "CASE.TXT"',
        "case R1=1 R2=2 STS=0.5 STC=0.1 TET0=16777218")
    again = kovre.legacy(program, 1.0, 2.0, 0.5, 0.1, 10.0)
    assert again.table.tobytes() == good.table.tobytes()


def test_a_refused_case_is_named_by_its_values_as_written():
    with pytest.raises(kovre.RunFailure) as failure:
        kovre.legacy("kovret", 2.0, 1.2, 0.5, 0.1, 10)
    report = failure.value.report
    assert "case R1=2 R2=1.2 STS=0.5 STC=0.1 TET0=10 refused: R1 too large" \
        in report
    assert "KOVRE" not in report and ".TXT" not in report


def test_a_failure_in_a_run_leaves_the_cases_before_it(tmp_path, examples):
    control = (examples / "KOVREN.DAT").read_bytes()
    control = control.replace(b"0.5, 1.7, 0.2, 0.2, 0.0",
                              b"0.13 1.13 0.5 0.1 10.0")
    path = tmp_path / "KOVREN.DAT"
    path.write_bytes(control)
    run = kovre.run_control_file(path, "kovren")
    assert len(run.cases) == 2 and len(run.tables) == 1
    assert run.failure.code == "M6201"


def test_output_folders_are_those_beside_the_control_file(
        tmp_path, examples, run_program, table_records):
    # Cases writing into a folder that exists beside the control file, and
    # into one that does not: the program stops at the second.
    control = (examples / "KOVREN.DAT").read_bytes().splitlines(True)
    first, second = control[0:4], control[4:8]
    first[0] = b"out/" + first[0]
    second[0] = b"missing/" + second[0]
    control = b"".join(first + second)
    (tmp_path / "out").mkdir()
    ran = run_program("kovren", control, tmp_path)
    assert ran.returncode == 1
    run = kovre.run_control_file(tmp_path / "KOVREN.DAT", "kovren")
    assert len(run.tables) == 1
    written = table_after_title(tmp_path / run.cases[0].file_name)
    assert table_records(run.tables[0].table) == written
    assert run.failure.report == ran.stderr.decode()


@pytest.mark.parametrize("tet0", [-3.0, 0.0, 0.005, 0.02])
def test_angles_at_or_below_zero_are_not_evaluated_and_keep_one(tet0):
    t = kovre.legacy("kovren", 1.0, 2.0, 0.5, 0.1, tet0)
    # The program evaluates a grid angle whose half is above 1e-4 radian.
    np.testing.assert_array_equal(t.evaluated,
                                  t.angle * np.pi / 360.0 > 1e-4)
    assert (t.ratio[~t.evaluated] == 1.0).all()
    assert (t.ratio[t.evaluated] < 1.0).all()
