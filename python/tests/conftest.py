"""Shared fixtures of the kovre tests: the built programs, run in a scratch
folder, the example control files, and an F10.8 field written from the
rules of the field, independent of the programs' formatter."""

import decimal
import os
import pathlib
import re
import subprocess

import numpy as np

EXAMPLES = pathlib.Path(os.environ["KOVRE_EXAMPLES"])
CONTROL_FILES = {"kovren": "KOVREN.DAT", "kovret": "KOVRET.DAT"}


def program_path(name):
    """The built program: kovren, kovret or kovint."""
    return os.environ[name.upper()]


def run_program(program, control, folder):
    """Runs kovren or kovret in ``folder`` on ``control`` (bytes) as its
    control file; returns the completed process (bytes)."""
    folder.mkdir(parents=True, exist_ok=True)
    (folder / CONTROL_FILES[program]).write_bytes(control)
    return subprocess.run([program_path(program)], cwd=folder,
                          stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=300)


def example_cases(program):
    """The example cases of ``program``: (four control records as bytes,
    output file name, the five reals parsed here)."""
    lines = (EXAMPLES / CONTROL_FILES[program]).read_bytes().splitlines(True)
    cases = []
    for i in range(0, len(lines), 4):
        records = lines[i:i + 4]
        reals = [float(x) for x in re.split(r"[,\s]+", records[3].decode())
                 if x]
        cases.append((b"".join(records), records[0].decode().strip(), reals))
    return cases


def _decimal_half_up(d, exponent):
    """``d`` rounded at 10**exponent, looking only at the first digit
    dropped: 5 or more rounds away from zero."""
    return d.quantize(decimal.Decimal(1).scaleb(exponent),
                      rounding=decimal.ROUND_HALF_UP)


def f10_8(x):
    """The F10.8 field of the float32 ``x``: its exact decimal cut to 18
    significant digits and rounded to 17, then to 8 places but at most 7
    significant digits (places beyond written as 0), ties away from zero;
    no 0 before the point, no sign for zero; 10 asterisks when too wide."""
    exact = decimal.Decimal(float(np.float32(x)))
    if exact == 0:
        return " .00000000"
    digits = exact.adjusted()  # position of the first significant digit
    cut = exact.quantize(decimal.Decimal(1).scaleb(digits - 17),
                         rounding=decimal.ROUND_DOWN)
    g = _decimal_half_up(cut, digits - 16)
    g_cut = g.quantize(decimal.Decimal(1).scaleb(digits - 16 - 1),
                       rounding=decimal.ROUND_DOWN)
    places = min(8, 6 - digits)
    shown = _decimal_half_up(g_cut, -places)
    text = f"{abs(shown):.8f}"
    if text.startswith("0."):
        text = text[1:]
    if shown < 0 and shown != 0:
        text = "-" + text
    return text.rjust(10) if len(text) <= 10 else "*" * 10


def table_records(values):
    """The 80 records of eight F10.8 fields that a table file holds after
    its title."""
    fields = [f10_8(v) for v in values]
    return b"".join(("".join(fields[i:i + 8]) + "\r\n").encode()
                    for i in range(0, len(fields), 8))
