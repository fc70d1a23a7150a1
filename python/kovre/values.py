"""The numbers a user gives: real numbers and arrays of them, and decimal
numbers written in text. A wrong type is a TypeError naming the argument; a
number that is not finite, or outside its range, a ValueError naming the
argument and the value."""

import re

import numpy as np

# A decimal number as written in a data file or on a command line: no
# "nan", "inf", hexadecimal or digit separators, which float() would take.
_DECIMAL = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?")


def _kind(value, array):
    if array.ndim == 0:
        return type(value).__name__
    return f"{type(value).__name__} of {array.dtype}"


def real_array(name, value, finite=True):
    """``value`` (a number or any array of numbers) as a float64 array, of
    finite values unless ``finite`` is False.

    Raises:
        TypeError: ``value`` is not real numbers (a string, None, bool,
            complex, an object array, a ragged list).
        ValueError: a value that is not finite.
    """
    try:
        array = np.asarray(value)
    except (ValueError, OverflowError) as e:
        raise TypeError(f"{name} must be real ({e})") from None
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{name} must be real, not {_kind(value, array)}")
    array = array.astype(np.float64)
    bad = ~np.isfinite(array)
    if finite and bad.any():
        raise ValueError(
            f"{name} must be finite (got {float(array[bad][0])!r})")
    return array


def real(name, value):
    """``value`` as one finite float (see real_array)."""
    array = real_array(name, value)
    if array.ndim:
        raise TypeError(f"{name} must be one number, not an array of "
                        f"shape {array.shape}")
    return float(array)


def check_positive(name, array):
    """Raises ValueError naming the first value of ``array`` that is not
    greater than 0."""
    bad = ~(np.asarray(array) > 0)
    if bad.any():
        raise ValueError(f"{name} must be greater than 0 (got "
                         f"{float(np.asarray(array)[bad][0])!r})")


def decimal(text):
    """The float of a decimal number that takes the whole ``text``, or None
    when ``text`` is not one or is beyond the range of a double."""
    if not _DECIMAL.fullmatch(text):
        return None
    x = float(text)
    return x if np.isfinite(x) else None
