"""The old programs kovren and kovret, run in memory as a library."""

import dataclasses

import numpy as np

from . import _kovre, checks
from .control import (REAL_NAMES, REALS, case_records, describe_reals,
                      parse_cases, read_bytes)
from .errors import RunFailure

GRID_ANGLES = _kovre.GRID_ANGLES
TABLE_VALUES = _kovre.TABLE_VALUES


@dataclasses.dataclass(frozen=True, eq=False)
class LegacyTable:
    """The ratios and the table of one case, as the program holds them.

    Attributes:
        program: "kovren" or "kovret".
        r1, r2, sts, stc, tet0: the parameters as the program holds them
            (single precision, given as floats).
        angle: the 129 grid angles in degrees, TET0 + k for k = 0..128
            (float64).
        ratio: the ratio the program forms at each grid angle (float32, bit
            for bit).
        evaluated: False at each grid angle that the program does not
            evaluate (half the angle at most 1e-4 radian, such as 0 and
            negative angles, or beyond its count of angles): its ratio is
            the one left there, 1.0 or an earlier case's.
        table_angle: the 640 angles of the table in degrees,
            TET0 + 0.2*(m - 1) for m = 1..640 (float64).
        table: the 640 values the program writes, resampled from the ratios
            (float32, bit for bit; the file shows them in F10.8 fields,
            which hold asterisks for values of 10 or more).
    """

    program: str
    r1: float
    r2: float
    sts: float
    stc: float
    tet0: float
    angle: np.ndarray
    ratio: np.ndarray
    evaluated: np.ndarray
    table_angle: np.ndarray
    table: np.ndarray


@dataclasses.dataclass(frozen=True)
class LegacyRun:
    """A whole run of a control file, as run_control_file gives it.

    Attributes:
        program: "kovren" or "kovret".
        cases: every case of the control file (ControlCase objects).
        tables: the LegacyTable of each case the program wrote, in order:
            the first len(tables) cases.
        failure: None when the run ended normally; otherwise the RunFailure
            that ended it, in case number len(tables) + 1 (or, should
            len(tables) equal len(cases), after the last case).
    """

    program: str
    cases: list
    tables: list
    failure: RunFailure | None


def _table(program, written):
    r1, r2, sts, stc, tet0 = (getattr(written, n) for n in REAL_NAMES)
    return LegacyTable(
        program, r1, r2, sts, stc, tet0,
        angle=tet0 + np.arange(GRID_ANGLES, dtype=np.float64),
        ratio=written.RAT, evaluated=written.evaluated,
        table_angle=tet0 + np.arange(TABLE_VALUES, dtype=np.float64) / 5.0,
        table=written.OUT)


def _run(program, control, folders=()):
    run = _kovre.legacy_run(program, control, sorted(folders))
    tables = [_table(program, w) for w in run.cases]
    failure = None
    if run.status:
        failure = RunFailure(run.report.decode("utf-8", "replace"))
    return tables, failure


# The output file name that legacy() gives its case: the program names it
# in a refusal, where legacy() names the case by its values instead.
_STAND_IN = "KOVRE.TXT"


def legacy(program, r1, r2, sts, stc, tet0):
    """Evaluates one case with kovren or kovret; returns its LegacyTable.

    The case runs exactly as a control file holding only this case would:
    the five numbers are written as the shortest text that reads back to
    each (``repr``), which the program's own free-form reader converts to
    single precision, and the program starts from its fresh state. The
    ratios and the table are the program's floats, bit for bit.

    Example:
        >>> t = legacy("kovret", 1.0, 2.0, 0.1, 0.05, 10.0)
        >>> t.table.shape, t.table.dtype
        ((640,), dtype('float32'))

    Raises:
        TypeError: ``program`` is not a str, or a parameter is not a real
            number (a str, None, a complex, an array).
        ValueError: ``program`` is neither "kovren" nor "kovret".
        RunFailure: the program would end with a failure report, such as
            kovren with R1 = 0.13, R2 = 1.13 (``code`` "M6201", a square
            root of a negative number). A case it refuses is named by its
            values ("case R1=2 R2=1 STS=0.5 STC=0.1 TET0=10 refused: ...").
            The process goes on and the next call works normally.
    """
    checks.program(program)
    reals = [checks.real(name, x)
             for name, x in zip(REALS, (r1, r2, sts, stc, tet0))]
    tables, failure = _run(program, case_records(reals, _STAND_IN))
    if failure:
        raise RunFailure(failure.report.replace(
            f'case stored in "{_STAND_IN}"', f"case {describe_reals(reals)}"))
    return tables[0]


def run_control_file(path, program):
    """Runs ``program`` on the control file at ``path``; returns a LegacyRun.

    The file is read once (a named pipe works as for the program). The
    cases are evaluated in order with the program's state carried from
    case to case, as in a run of the program on that file: the tables are
    those of the files it writes. A failure that ends the run is returned in
    the LegacyRun, not raised. An output file name with a folder is
    taken as the program takes it when run in the control file's folder:
    written where that folder exists there, a failure where it does not.

    Raises:
        TypeError: ``path`` is not a str or os.PathLike, or ``program`` not
            a str.
        ValueError: ``path`` is empty, or ``program`` is neither "kovren"
            nor "kovret".
        OSError: the file cannot be read, or holds more than 64 MiB.
        RunFailure: a record of the file does not read (see
            read_control_file).
    """
    path = checks.path("path", path)
    checks.program(program)
    return run_control_bytes(path, read_bytes(path), program)


def run_control_bytes(path, data, program):
    """run_control_file on the bytes ``data`` already read from the control
    file at ``path`` (a pathlib.Path, for its name and its folder)."""
    cases = parse_cases(path.name, data)
    folders = {folder for c in cases
               if (folder := c.file_name.rpartition("/")[0])
               and (path.parent / folder).is_dir()}
    tables, failure = _run(program, data, folders)
    return LegacyRun(program, cases, tables, failure)
