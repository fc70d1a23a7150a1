"""Control files: the cases that kovren and kovret read."""

import dataclasses
import os

from . import _kovre
from .errors import RunFailure

PROGRAMS = ("kovren", "kovret")


@dataclasses.dataclass(frozen=True)
class ControlCase:
    """One case of a control file, as the programs read it.

    Attributes:
        file_name: the output file named by the case's first record (its
            first 40 characters, trimmed of blanks; blank asks for a name).
        title: the title record (80 characters, trailing blanks removed),
            the first record of the case's table.
        comment: the comment record (80 characters, trailing blanks removed).
        r1, r2, sts, stc, tet0: the five reals R1, R2, STS, STC and TET0 as
            the programs hold them (single precision, given as floats).
    """

    file_name: str
    title: str
    comment: str
    r1: float
    r2: float
    sts: float
    stc: float
    tet0: float


def _text(field):
    return field.decode("utf-8", "replace")


def read_control_file(path):
    """Returns the cases of the control file at ``path`` (ControlCase).

    The file is read with the programs' own record reader and free-form
    reader: four records per case (output file name, title, comment, the
    five reals), until the file ends where a case would begin. A real left
    unset (a null value such as ``1.0,,0.5``, or a slash) keeps its value
    from the case before, zero in the first, as in a run.

    Raises:
        OSError: the file cannot be read.
        RunFailure: a record that the programs would not read, with the
            failure number they report (``F6501`` for a case cut short,
            ``F6103`` for a number that does not read).
    """
    with open(path, "rb") as f:
        data = f.read()
    name = os.path.basename(os.fspath(path))
    cases, report = _kovre.control_cases(name, data)
    if report:
        raise RunFailure(_text(report))
    return [ControlCase(_text(name).strip(" "), _text(title).rstrip(" "),
                        _text(comment).rstrip(" "), *reals)
            for name, title, comment, *reals in cases]


def program_for_file(path):
    """The program that reads the control file: "kovren" for a file named
    KOVREN.DAT, "kovret" for KOVRET.DAT (any case), else None."""
    name = os.path.basename(os.fspath(path)).upper()
    return {"KOVREN.DAT": "kovren", "KOVRET.DAT": "kovret"}.get(name)


def check_program(program):
    """Raises ValueError unless ``program`` is "kovren" or "kovret"."""
    if program not in PROGRAMS:
        raise ValueError(
            f"program must be 'kovren' or 'kovret', not {program!r}")
