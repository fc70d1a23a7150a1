"""python3 -m kovre report CONTROL [-o DIR] [--program kovren|kovret]
[--rtol X]: the report of a control file (see kovre.write_report)."""

import argparse
import sys

from . import _kovre
from .control import PROGRAMS
from .converged import DEFAULT_RTOL
from .errors import RunFailure
from .report import ProgramUnknown, write_report

PROG = "python3 -m kovre"


def _parser():
    parser = argparse.ArgumentParser(
        prog=PROG, description="Tables of kovren and kovret beside the "
        "converged values they approximate.")
    commands = parser.add_subparsers(dest="command", required=True)
    report = commands.add_parser(
        "report", help="CSV and plot per case, and index.html",
        description="Runs the program on the control file and writes, per "
        "case, <stem of its output file>.csv and .png, and index.html.")
    report.add_argument("control", metavar="CONTROL",
                        help="the control file (KOVREN.DAT, KOVRET.DAT)")
    report.add_argument("-o", dest="out_dir", metavar="DIR", default="report",
                        help="the folder of the report (default: report)")
    report.add_argument("--program", choices=PROGRAMS,
                        help="the program (default: from the file name)")
    report.add_argument("--rtol", type=float, default=DEFAULT_RTOL,
                        metavar="X", help="relative accuracy of the "
                        f"converged values (default: {DEFAULT_RTOL:g})")
    return parser, report


def _fail(prog, message):
    print(f"{prog}: error: {message}", file=sys.stderr)
    return 2


def main(argv=None):
    """Runs the command line; returns the exit status."""
    parser, report = _parser()
    args = parser.parse_args(argv)
    problem = _kovre.rtol_problem(args.rtol)
    if problem:
        report.error(f"argument --rtol: {problem}")
    try:
        index = write_report(args.control, args.out_dir, args.program,
                             args.rtol)
    except OSError as e:
        name = e.filename if e.filename is not None else args.control
        return _fail(report.prog, f"{name}: {e.strerror or e}")
    except RunFailure as e:
        return _fail(report.prog, f"{args.control}: {e}")
    except ProgramUnknown as e:
        return _fail(report.prog, f"{e}: give --program kovren or kovret")
    except KeyboardInterrupt:
        return 130
    print(index)
    return 0


if __name__ == "__main__":
    sys.exit(main())
