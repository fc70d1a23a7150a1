"""The command ``report``: per case of a control file a CSV and a plot of the
legacy table beside the converged values, and index.html over all cases."""

import dataclasses
import html
import math
import re
import sys

import numpy as np

from . import checks, shared
from .control import (REAL_NAMES, describe_reals, program_for_file,
                      read_bytes, single_text)
from .converged import DEFAULT_RTOL, transmission
from .errors import InputError, NotConverged, ProgramUnknown, RunFailure
from .legacy import TABLE_VALUES, run_control_bytes

NAME = "report"
HELP = "CSV and plot per case, and index.html"
DESCRIPTION = ("Runs the program on the control file and writes, per case, "
               "<stem of its output file>.csv and .png, and index.html.")


@dataclasses.dataclass(frozen=True)
class Column:
    """A column of a case's table: its name in the CSV and its label in the
    plot and on the page."""

    name: str
    label: str


# The table of a case, as the CSV, the plot and the page name its columns.
ANGLE = Column("angle", "angle (degrees)")
LEGACY = Column("legacy", "{program} table (legacy)")
CONVERGED = Column("converged", "converged")
DIFFERENCE = Column("relative_difference", "legacy / converged - 1")
COLUMNS = (ANGLE, LEGACY, CONVERGED, DIFFERENCE)
CSV_HEADER = ",".join(c.name for c in COLUMNS)

# The legacy table's F10.8 fields hold asterisks from 10 on (the ratios are
# positive): below it, no float's seven significant digits round up to 10.
_ASTERISKS_FROM = 10.0
# A progress bar is worth its lines from this many cases on.
_PROGRESS_FROM = 5
# Where a note lists angles, the first few.
_LISTED = 5


@dataclasses.dataclass
class CaseReport:
    """What the report says about one case.

    Attributes:
        case: the ControlCase.
        stem: the name of its files, <stem>.csv and <stem>.png.
        largest_difference: the largest |legacy / converged - 1| over the
            table, NaN where the values cannot be compared (a note says
            why).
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
            "" if converged is None else shared.number_field(converged[m]),
            "" if difference is None
            else shared.number_field(difference[m], 6))))
    f.write(("\n".join(lines) + "\n").encode())


_NUMBER = re.compile(r"(?<![\w.])-?(?:\d+\.?\d*(?:e[-+]?\d+)?)")


def _as_written(message, case):
    """``message`` with each number that is one of the case's reals, which
    kovint's wording gives in double precision, in its shortest
    single-precision text: "R1 = 1.2", not 1.2000000476837158."""
    held = {float(x): single_text(x) for x in case.reals()}
    return _NUMBER.sub(lambda m: held.get(float(m.group()), m.group()),
                       message)


def _listed(angles):
    shown = ", ".join(single_text(a) for a in angles[:_LISTED])
    return shown + (", ..." if len(angles) > _LISTED else "")


def _converged(case, program, angle, rtol, notes):
    try:
        c = transmission(case.r1, case.r2, case.sts, case.stc, angle, rtol)
    except (ValueError, NotConverged) as e:
        notes.append(f"no converged values: {_as_written(str(e), case)}")
        return None
    ratio = getattr(c, program)
    missing = np.isnan(ratio)
    if program == "kovren" and case.r2 == case.r1:
        notes.append("no converged kovren ratio: with R2 = R1 there is no "
                     "ring to average over")
    elif missing.any():
        notes.append(f"the converged {program} ratio is not a number at "
                     f"{_listed(angle[missing])} (degrees): its averages "
                     f"are beyond double precision there, so no difference "
                     f"is given")
    infinite = np.isinf(ratio)
    if infinite.any():
        notes.append(f"the converged {program} ratio overflows to infinity "
                     f"at {_listed(angle[infinite])} (degrees): its "
                     f"averages are beyond double precision there, so no "
                     f"difference is given")
    return ratio


def _legacy(run, index, notes):
    done = len(run.tables)
    if index < done:
        legacy = run.tables[index]
        skipped = legacy.angle[~legacy.evaluated]
        if skipped.size:
            notes.append(f"{run.program} does not evaluate the grid angles "
                         f"{_listed(skipped)} (degrees): the table keeps the "
                         f"ratio left there, 1.0 or an earlier case's")
        if run.program == "kovren" and legacy.stc == 0:
            notes.append("kovren's rule for STC = 0 sets every ratio to 1.0: "
                         "its table is 1.0 at every angle, not an "
                         "approximation of the converged ratio")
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
    title = case.title.strip() or case.file_name
    return shared.plain_text(
        f"{title}\n{describe_reals(case.reals(), separator='  ')}")


def _write_plot(f, heading, angle, legacy, converged, difference, program):
    made = shared.figure()
    values, below = made.subplots(
        2, 1, sharex=True, gridspec_kw={"height_ratios": [2, 1]})
    if legacy is not None:
        values.plot(angle, legacy, ".", markersize=2,
                    label=LEGACY.label.format(program=program))
    finite = None if converged is None else np.isfinite(converged)
    if finite is not None and finite.any():
        values.plot(angle, np.where(finite, converged, np.nan), "-",
                    linewidth=1, label=CONVERGED.label)
    values.set_ylabel("ratio (dimensionless)")
    if values.lines:
        values.legend(loc="best", fontsize="small")
    values.grid(True, linewidth=0.3)
    if difference is not None and np.isfinite(difference).any():
        below.plot(angle, 100.0 * difference, "-", linewidth=1)
    below.set_ylabel(f"{DIFFERENCE.label} (%)")
    below.set_xlabel(ANGLE.label)
    below.grid(True, linewidth=0.3)
    made.suptitle(heading, fontsize="medium")
    shared.save_png(made, f)


def _report_case(run, index, report, out_dir, rtol):
    case = report.case
    angle = float(case.tet0) + np.arange(TABLE_VALUES, dtype=np.float64) / 5.0
    legacy = _legacy(run, index, report.notes)
    converged = _converged(case, run.program, angle, rtol, report.notes)
    difference = None
    if legacy is not None and converged is not None:
        with np.errstate(divide="ignore", invalid="ignore"):
            difference = np.where(np.isfinite(converged),
                                  legacy.astype(np.float64) / converged - 1.0,
                                  np.nan)
        finite = np.abs(difference[np.isfinite(difference)])
        if finite.size:
            report.largest_difference = float(finite.max())
        elif np.isfinite(converged).any():
            report.notes.append("no angle where the legacy and the converged "
                                "values give a finite relative difference")
    shared.write_atomically(out_dir / f"{report.stem}.csv",
                            lambda f: _write_csv(f, angle, legacy, converged,
                                                 difference))
    shared.write_atomically(out_dir / f"{report.stem}.png",
                            lambda f: _write_plot(
                                f, _heading(case), angle, legacy, converged,
                                difference, run.program))


def _percent(x):
    return "not compared" if math.isnan(x) else f"{100.0 * x:.3g} %"


def _index(control, program, rtol, reports):
    name = control.name
    rows = []
    for r in reports:
        c = r.case
        rows.append([shared.text_cell(c.file_name), shared.text_cell(c.title),
                     *(shared.text_cell(single_text(x), True)
                       for x in c.reals()),
                     shared.text_cell(_percent(r.largest_difference), True),
                     shared.lines_cell(r.notes),
                     shared.plot_cell(r.stem, [f"{r.stem}.csv"])])
    headings = ("output file", "title", *REAL_NAMES,
                "largest relative difference", "failures and notes",
                "plot and values")
    columns = ", ".join(c.name for c in COLUMNS)
    body = [
        f"<h1>{html.escape(name)}: {program} beside the converged "
        f"values</h1>",
        f"<p>Each case: the table {program} writes (legacy) and the converged "
        f"ratio to a relative accuracy of {rtol:g}; the largest relative "
        f"difference is |{DIFFERENCE.label}| over the {TABLE_VALUES} table "
        f"angles. Each CSV has the columns {columns}.</p>",
        *shared.table(headings, rows),
    ]
    return shared.page(f"{name}: {program}", body)


def _progress(n):
    from tqdm import tqdm
    shown = sys.stderr.isatty() and n >= _PROGRESS_FROM
    return tqdm(total=n, file=sys.stderr, disable=not shown, unit="case")


def write_report(control, out_dir, program=None, rtol=DEFAULT_RTOL):
    """Writes the report of the control file ``control`` into the folder
    ``out_dir`` (made if missing) and returns the path of its index.html
    (a str).

    ``program`` is "kovren" or "kovret"; None takes it from the file name
    (KOVREN.DAT, KOVRET.DAT). Every argument is checked before anything is
    read or written. The control file is read once (a named pipe works as
    for the programs). The program runs the whole file in order, as it would
    on its own; each case gets <stem>.csv (header
    ``angle,legacy,converged,relative_difference``, one row per table angle;
    the legacy value as the float32 the program holds, in its shortest text;
    the converged value to 12 significant digits, ``rtol`` its accuracy;
    empty fields where there is no value) and <stem>.png, where <stem> comes
    from the case's output file name. Cases after a failure of the program
    are marked as not reached and still get their converged values; every
    case whose values cannot be compared says why in its notes. Each file is
    written whole or not at all.

    Raises:
        TypeError: an argument of a wrong type.
        ValueError: an argument of a wrong value (an empty path, an unknown
            program, ``rtol`` out of 1e-13..1e-2); ProgramUnknown (a
            ValueError) when no program is given and the file name does not
            tell.
        OSError: the control file cannot be read or holds more than 64 MiB,
            or a file or the folder cannot be written.
        RunFailure: a record of the control file does not read.
    """
    control = checks.path("control", control)
    out_path = checks.path("out_dir", out_dir, "folder")
    if program is not None:
        checks.program(program)
    rtol = checks.rtol(rtol)
    data = read_bytes(control)
    if program is None:
        program = program_for_file(control)
        if program is None:
            raise ProgramUnknown(
                f"cannot tell the program from the file name "
                f"{control.name!r} (not KOVREN.DAT or KOVRET.DAT)")
    run = run_control_bytes(control, data, program)
    folder = shared.output_folder(out_path)
    stems, clashes = shared.file_stems([c.file_name for c in run.cases])
    reports = []
    with _progress(len(run.cases)) as bar:
        for index, (case, stem, clash) in enumerate(
                zip(run.cases, stems, clashes)):
            report = CaseReport(case, stem)
            if clash is not None:
                report.notes.append(f"output file name as in an earlier case "
                                    f"({clash}); these files are {stem}.*")
            _report_case(run, index, report, folder, rtol)
            reports.append(report)
            bar.update()
    index_path = folder / "index.html"
    page = _index(control, program, rtol, reports)
    shared.write_atomically(index_path, lambda f: f.write(page))
    return str(index_path)


def add_arguments(parser):
    """The command line of ``report``."""
    parser.add_argument("control", metavar="CONTROL",
                        help="the control file (KOVREN.DAT, KOVRET.DAT)")
    parser.add_argument("-o", dest="out_dir", metavar="DIR", default="report",
                        type=shared.folder_argument,
                        help="the folder of the report (default: report)")
    parser.add_argument("--program", choices=checks.PROGRAMS,
                        help="the program (default: from the file name)")
    parser.add_argument("--rtol", type=shared.rtol_argument,
                        default=DEFAULT_RTOL, metavar="X",
                        help="relative accuracy of the converged values "
                        f"(default: {DEFAULT_RTOL:g})")


def run(args):
    """Runs ``report`` on the parsed command line; prints the path of
    index.html and returns 0."""
    try:
        index = write_report(args.control, args.out_dir, args.program,
                             args.rtol)
    except RunFailure as e:
        raise InputError(f"{args.control}: {e}") from None
    except ProgramUnknown as e:
        raise InputError(f"{e}: give --program kovren or kovret") from None
    print(index)
    return 0
