"""Measured patterns: the data files that a set-up names.

A data file holds one line per angle: the angle in degrees, the intensity
and optionally its uncertainty, separated by blanks or commas. ``#`` starts
a comment, to the end of its line; blank lines are ignored, and so is a
byte order mark at the start. Every line holds the same number of columns,
two or three. The angles increase strictly, as a scan records them: a file
whose angles go back (two scans joined, a decreasing scan) is refused, not
sorted, since which of two values at one angle is meant is the user's
choice. No value that is not finite is accepted, and an uncertainty is not
negative.
"""

import dataclasses
import pathlib
import re

import numpy as np

from .errors import InputError
from .values import decimal

MAX_BYTES = 64 * 2**20  # far beyond any pattern; bounds what is read
_BOM = b"\xef\xbb\xbf"
_SEPARATOR = re.compile(r"\s*,\s*|\s+")
COLUMNS = ("angle", "intensity", "uncertainty")


class PatternError(InputError):
    """A data file that is not a pattern: the message names the file and,
    where one is at fault, the line."""


@dataclasses.dataclass(frozen=True, eq=False)
class Pattern:
    """A measured pattern.

    Attributes:
        path: the data file.
        angle: the angles in degrees, strictly increasing (float64).
        intensity: the intensity at each angle (float64).
        uncertainty: the uncertainty of each intensity (float64, not
            negative); None when the file has two columns.
    """

    path: pathlib.Path
    angle: np.ndarray
    intensity: np.ndarray
    uncertainty: np.ndarray | None


def read_pattern(path):
    """Reads the data file at ``path`` (read once, at most MAX_BYTES) as a
    Pattern.

    Raises:
        PatternError: the file cannot be read, is too large, holds no data,
            or a line that breaks the rules above (naming its number).
    """
    path = pathlib.Path(path)
    try:
        with open(path, "rb") as f:
            data = f.read(MAX_BYTES + 1)
    except OSError as e:
        raise PatternError(f"{path}: {e.strerror or e}") from None
    if len(data) > MAX_BYTES:
        raise PatternError(f"{path}: larger than {MAX_BYTES // 2**20} MiB")
    if data.startswith(_BOM):
        data = data[len(_BOM):]
    rows, lines = [], []
    for number, line in enumerate(data.splitlines(), start=1):
        where = f"{path}: line {number}"
        row = _row(line.split(b"#", 1)[0], rows[0] if rows else None, where)
        if row:
            if rows and not row[0] > rows[-1][0]:
                raise PatternError(
                    f"{where}: the angle {row[0]!r} is not "
                    f"greater than {rows[-1][0]!r} on line {lines[-1]}: the "
                    "angles must increase strictly")
            rows.append(row)
            lines.append(number)
    if not rows:
        raise PatternError(f"{path}: holds no data (lines of angle, "
                           "intensity and optionally uncertainty)")
    columns = np.array(rows, dtype=np.float64).T
    return Pattern(path, columns[0], columns[1],
                   columns[2] if len(columns) == 3 else None)


def _row(text, first, where):
    """The numbers of one line without its comment ([] for a blank line);
    ``first`` is the first row of the file, ``where`` names the line in a
    PatternError."""
    try:
        text = text.decode("ascii").strip()
    except UnicodeDecodeError:
        raise PatternError(f"{where}: a character that is not ASCII outside "
                           "a comment") from None
    if not text:
        return []
    fields = _SEPARATOR.split(text)
    if len(fields) not in (2, 3):
        raise PatternError(f"{where}: {_columns(len(fields))}; a line holds "
                           f"{' and '.join(COLUMNS[:2])}, and optionally "
                           f"{COLUMNS[2]}")
    if first is not None and len(fields) != len(first):
        raise PatternError(f"{where}: {_columns(len(fields))} where the first "
                           f"line of data has {len(first)}")
    row = [decimal(field) for field in fields]
    for name, field, x in zip(COLUMNS, fields, row):
        if x is None:
            raise PatternError(f"{where}: the {name} {field!r} is not a "
                               "finite decimal number")
    if len(row) == 3 and row[2] < 0:
        raise PatternError(f"{where}: the uncertainty {fields[2]!r} is "
                           "negative")
    return row


def _columns(n):
    return "1 column" if n == 1 else f"{n} columns"
