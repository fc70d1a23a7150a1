"""The report of a control file: per case a CSV and a plot of the legacy
table beside the converged values, and index.html over all cases."""

import dataclasses
import os
import sys

import numpy as np

from .control import program_for_file
from .converged import DEFAULT_RTOL, transmission
from .errors import NotConverged
from .index_page import write_index
from .legacy import TABLE_VALUES, run_control_file
from .output_files import file_stems, write_atomically
from .plot import write_plot

CSV_HEADER = "angle,legacy,converged,relative_difference"
# The legacy table's F10.8 fields hold asterisks from 10 on (the ratios are
# positive): below it, no float's seven significant digits round up to 10.
_ASTERISKS_FROM = 10.0
# A progress bar is worth its lines from this many cases on.
_PROGRESS_FROM = 5


class ProgramUnknown(ValueError):
    """No program was given, and the control file's name does not tell."""


@dataclasses.dataclass
class CaseReport:
    """What the report says about one case.

    Attributes:
        case: the ControlCase.
        stem: the name of its files, <stem>.csv and <stem>.png.
        largest_difference: the largest |legacy / converged - 1| over the
            table, NaN where either is missing.
        notes: failures and remarks, each one sentence.
    """

    case: object
    stem: str
    largest_difference: float = float("nan")
    notes: list = dataclasses.field(default_factory=list)


def _write_csv(f, angle, legacy, converged, difference):
    lines = [CSV_HEADER]
    for m in range(TABLE_VALUES):
        # The float32 as its shortest text that reads back to it.
        held = "" if legacy is None else str(legacy[m])
        lines.append(",".join((
            f"{angle[m]:.12g}", held,
            "" if converged is None else f"{converged[m]:.12g}",
            "" if difference is None else f"{difference[m]:.6g}")))
    f.write(("\n".join(lines) + "\n").encode())


def _converged(case, program, angle, rtol, notes):
    try:
        c = transmission(case.r1, case.r2, case.sts, case.stc, angle, rtol)
    except (ValueError, NotConverged) as e:
        notes.append(f"no converged values: {e}")
        return None
    return getattr(c, program)


def _legacy(run, index, notes):
    done = len(run.tables)
    if index < done:
        legacy = run.tables[index]
        skipped = legacy.angle[~legacy.evaluated]
        if skipped.size:
            angles = ", ".join(f"{a:g}" for a in skipped[:5])
            more = ", ..." if skipped.size > 5 else ""
            notes.append(f"{run.program} does not evaluate the grid angles "
                         f"{angles}{more} (degrees): the table keeps the "
                         f"ratio left there, 1.0 or an earlier case's")
        if (legacy.table >= _ASTERISKS_FROM).any():
            notes.append("legacy table prints asterisks for values >= 10")
        return legacy.table
    if index == done:
        notes.append(f"{run.program} stops here: {run.failure}")
    else:
        notes.append(f"not reached by {run.program}, which stops at case "
                     f"{done + 1}")
    return None


def _heading(case):
    # A "$" would start matplotlib's math text.
    title = (case.title.strip() or case.file_name).replace("$", r"\$")
    return (f"{title}\n"
            f"R1={case.r1:g}  R2={case.r2:g}  STS={case.sts:g}  "
            f"STC={case.stc:g}  TET0={case.tet0:g}")


def _report_case(run, index, report, out_dir, rtol):
    case = report.case
    angle = float(case.tet0) + np.arange(TABLE_VALUES, dtype=np.float64) / 5.0
    legacy = _legacy(run, index, report.notes)
    converged = _converged(case, run.program, angle, rtol, report.notes)
    difference = None
    if legacy is not None and converged is not None:
        with np.errstate(divide="ignore", invalid="ignore"):
            difference = legacy.astype(np.float64) / converged - 1.0
        finite = np.abs(difference[np.isfinite(difference)])
        if finite.size:
            report.largest_difference = float(finite.max())
    base = os.path.join(out_dir, report.stem)
    write_atomically(base + ".csv", lambda f: _write_csv(
        f, angle, legacy, converged, difference))
    write_atomically(base + ".png", lambda f: write_plot(
        f, _heading(case), angle, legacy, converged, difference, run.program))


def _progress(n):
    from tqdm import tqdm
    shown = sys.stderr.isatty() and n >= _PROGRESS_FROM
    return tqdm(total=n, file=sys.stderr, disable=not shown, unit="case")


def write_report(control, out_dir, program=None, rtol=DEFAULT_RTOL):
    """Writes the report of the control file ``control`` into the folder
    ``out_dir`` (made if missing) and returns the path of its index.html.

    ``program`` is "kovren" or "kovret"; None takes it from the file name
    (KOVREN.DAT, KOVRET.DAT). The program runs the whole file in order, as
    it would on its own; each case gets <stem>.csv (header
    ``angle,legacy,converged,relative_difference``, one row per table angle;
    the legacy value as the float32 the program holds, in its shortest text;
    the converged value to 12 significant digits; empty fields where there
    is no value) and <stem>.png, where <stem> comes from the case's output
    file name. Cases after a failure of the program are marked as not
    reached and still get their converged values. Each file is written
    whole or not at all.

    Raises:
        OSError: the control file cannot be read, or a file or the folder
            cannot be written.
        RunFailure: a record of the control file does not read.
        ProgramUnknown: no program is given and the file name does not
            tell.
    """
    if program is None:
        # A file that cannot be read says so before its name is looked at.
        open(control, "rb").close()
        program = program_for_file(control)
        if program is None:
            raise ProgramUnknown(
                f"cannot tell the program from the file name "
                f"{os.path.basename(control)!r} (not KOVREN.DAT or "
                f"KOVRET.DAT)")
    run = run_control_file(control, program)
    os.makedirs(out_dir, exist_ok=True)
    stems, clashes = file_stems([c.file_name for c in run.cases])
    reports = []
    with _progress(len(run.cases)) as bar:
        for index, (case, stem, clash) in enumerate(
                zip(run.cases, stems, clashes)):
            report = CaseReport(case, stem)
            if clash is not None:
                report.notes.append(f"output file name as in an earlier case "
                                    f"({clash}); these files are {stem}.*")
            _report_case(run, index, report, out_dir, rtol)
            reports.append(report)
            bar.update()
    index_path = os.path.join(out_dir, "index.html")
    write_atomically(index_path, lambda f: write_index(
        f, control, program, rtol, reports))
    return index_path
