"""Control files: the cases that kovren and kovret read.

The layout, described here once: four records per case, until the file ends
where a case would begin,

    1. the output file name, its first NAME_LENGTH (40) characters;
    2. the title, TITLE_LENGTH (80) characters, the first record of the
       case's table;
    3. a comment, TITLE_LENGTH characters;
    4. the five reals R1 R2 STS STC TET0 in free form.

The programs' own record and free-form readers read it (in the extension);
``case_records`` writes a case that they read back.
"""

import dataclasses
import errno

import numpy as np

from . import _kovre, checks
from .errors import RunFailure

NAME_LENGTH = _kovre.NAME_LENGTH
TITLE_LENGTH = _kovre.TITLE_LENGTH
# The five reals of the fourth record: the ControlCase fields and the names
# the programs give them.
REALS = ("r1", "r2", "sts", "stc", "tet0")
REAL_NAMES = ("R1", "R2", "STS", "STC", "TET0")
# The most a control file may hold: a file without end (/dev/zero) is
# refused, not read until memory runs out.
MAX_BYTES = 64 * 2**20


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

    def reals(self):
        """The five reals, in the order of the fourth record."""
        return tuple(getattr(self, name) for name in REALS)


def single_text(x):
    """The shortest text that reads back to the single-precision value of
    ``x``: "1.2" for the float32 nearest 1.2, "10" for 10.0, "1e-05"."""
    text = str(np.float32(x))
    return text[:-2] if text.endswith(".0") else text


def describe_reals(values, separator=" "):
    """The five reals as the programs name them, such as "R1=1 R2=2 STS=0.5
    STC=0.1 TET0=10", each in its shortest single-precision text."""
    return separator.join(f"{name}={single_text(x)}"
                          for name, x in zip(REAL_NAMES, values))


def case_records(reals, file_name="", title="", comment=""):
    """The four records of one case (bytes, LF line ends). Each real is
    written as the shortest text that reads back to the float (``repr``),
    which the programs convert to single precision as they read it."""
    numbers = " ".join(repr(float(x)) for x in reals)
    return f"{file_name}\n{title}\n{comment}\n{numbers}\n".encode()


def read_bytes(path):
    """The bytes of the control file at ``path`` (a pathlib.Path), read
    once, from its start to its end, as the programs read it: a named pipe
    from its writer's first bytes to the writer's end.

    Raises:
        OSError: the file cannot be read, or it holds more than MAX_BYTES
            (errno EFBIG).
    """
    with open(path, "rb") as f:
        data = f.read(MAX_BYTES + 1)
    if len(data) > MAX_BYTES:
        raise OSError(errno.EFBIG, f"more than {MAX_BYTES // 2**20} MiB, "
                      f"too large for a control file", str(path))
    return data


def _text(field):
    return field.decode("utf-8", "replace")


def parse_cases(name, data):
    """The cases of a control file named ``name`` holding ``data``
    (bytes); see read_control_file."""
    read = _kovre.control_cases(name, data)
    if read.report:
        raise RunFailure(_text(read.report))
    return [ControlCase(_text(c.file_name).strip(" "),
                        _text(c.title).rstrip(" "),
                        _text(c.comment).rstrip(" "),
                        *(getattr(c, n) for n in REAL_NAMES))
            for c in read.cases]


def read_control_file(path):
    """Returns the cases of the control file at ``path`` (ControlCase).

    The file is read once, with the programs' own record reader and
    free-form reader (a named pipe works as for the programs): four records
    per case (output file name, title, comment, the five reals), until the
    file ends where a case would begin. A real left unset (a null value such
    as ``1.0,,0.5``, or a slash) keeps its value from the case before, zero
    in the first, as in a run.

    Raises:
        TypeError: ``path`` is not a str or os.PathLike.
        ValueError: ``path`` is empty.
        OSError: the file cannot be read, or holds more than 64 MiB.
        RunFailure: a record that the programs would not read, with the
            failure number they report (``F6501`` for a case cut short,
            ``F6103`` for a number that does not read).
    """
    path = checks.path("path", path)
    return parse_cases(path.name, read_bytes(path))


def program_for_file(path):
    """The program that reads the control file: "kovren" for a file named
    KOVREN.DAT, "kovret" for KOVRET.DAT (any case), else None. Only the
    name is looked at.

    Raises:
        TypeError: ``path`` is not a str or os.PathLike.
        ValueError: ``path`` is empty.
    """
    name = checks.path("path", path).name.upper()
    return {"KOVREN.DAT": "kovren", "KOVRET.DAT": "kovret"}.get(name)
