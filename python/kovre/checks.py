"""The checks of the arguments of every public function and command.

A wrong type is a TypeError, a wrong value an ArgumentError (a ValueError);
each names the argument as the caller wrote it, and says what it got. No
argument reaches the extension unchecked, so its internal signature never
shows.
"""

import numbers
import os
import pathlib

import numpy as np

from . import _kovre
from .errors import ArgumentError

PROGRAMS = ("kovren", "kovret")


def _kind(x):
    """The type of ``x`` as a message names it."""
    return "None" if x is None else type(x).__name__


def real(name, x):
    """``x`` as a float: an int, a float or a numpy real scalar; not a bool,
    a str, a complex, None or an array."""
    if isinstance(x, (bool, np.bool_)) or not isinstance(x, numbers.Real):
        raise TypeError(f"{name} must be a real number, not {_kind(x)}")
    try:
        return float(x)
    except OverflowError:
        raise ArgumentError(f"{name} is too large for a float (got {x})") \
            from None


def count(name, x):
    """``x`` as an int of at least 0: an int or a numpy integer, not a bool,
    a float or a str."""
    if isinstance(x, (bool, np.bool_)) or not isinstance(x, numbers.Integral):
        raise TypeError(f"{name} must be an int, not {_kind(x)}")
    if x < 0:
        raise ArgumentError(f"{name} must not be negative (got {x})")
    return int(x)


def reals(name, x):
    """``x`` as a float64 array of its shape: a real number or an array (or
    nested sequence) of them; not str, None, complex, bool or objects."""
    try:
        array = np.asarray(x)
    except ValueError:  # ragged nesting
        raise TypeError(f"{name} must be a number or an array of numbers "
                        f"of one shape") from None
    if array.dtype.kind not in "iuf":
        if array.ndim == 0:
            what = _kind(x)
        else:
            what = "an array of " + {
                "b": "bools", "c": "complex numbers", "O": "objects",
                "U": "str", "S": "bytes"}.get(array.dtype.kind,
                                              str(array.dtype))
        raise TypeError(f"{name} must be real numbers, not {what}")
    return array.astype(np.float64, copy=True)


def rtol(x):
    """The accuracy ``rtol`` as a float, in the range kovint allows."""
    value = real("rtol", x)
    problem = _kovre.rtol_problem(value)
    if problem:
        raise ArgumentError(problem)
    return value


def program(x, name="program"):
    """``x``, one of the programs "kovren" and "kovret"."""
    if not isinstance(x, str):
        raise TypeError(f"{name} must be 'kovren' or 'kovret' (a str), "
                        f"not {_kind(x)}")
    if x not in PROGRAMS:
        raise ArgumentError(f"{name} must be 'kovren' or 'kovret', "
                            f"not {x!r}")
    return x


def path(name, x, what="file"):
    """``x`` as a pathlib.Path: a str or an os.PathLike of a str, not empty
    and without a NUL character."""
    if not isinstance(x, (str, os.PathLike)):
        raise TypeError(f"{name} must be a path (str or os.PathLike), "
                        f"not {_kind(x)}")
    text = os.fspath(x)
    if not isinstance(text, str):
        raise TypeError(f"{name} must be a path of text, not "
                        f"{_kind(text)}")
    if text == "":
        raise ArgumentError(f"{name}: the {what} name is empty")
    if "\0" in text:
        raise ArgumentError(f"{name}: the {what} name holds a NUL "
                            f"character ({text!r})")
    return pathlib.Path(text)
