"""Chemical formulas: the one grammar that the coefficients accept, whichever
library computes them.

A formula is a sequence of element symbols and parenthesised groups, each
followed by an optional count, a positive decimal number:
``"H2O"``, ``"SiO2"``, ``"Ca5(PO4)3OH"``, ``"Fe0.5Ni0.5"``. Nothing else:
no blanks, no charges, no mixtures, no densities written into the formula.
"""

import re

# Each token: a symbol, "(", ")", a count, or any other character.
_TOKEN = re.compile(r"([A-Z][a-z]?)|(\()|(\))|([0-9]+(?:\.[0-9]+)?)|(.)",
                    re.DOTALL)


def _malformed(text, problem):
    return ValueError(f"malformed formula {text!r}: {problem}")


def parse_formula(text, symbols):
    """The atoms of the formula ``text``: {symbol: count}, counts summed over
    every place a symbol appears, in order of first appearance.

    ``symbols`` holds the symbols that are known; any other is an unknown
    element.

    Raises:
        TypeError: ``text`` is not a str.
        ValueError: a malformed formula or an unknown element, naming it.
    """
    if not isinstance(text, str):
        raise TypeError(f"formula must be a str, not {type(text).__name__}")
    if not text:
        raise _malformed(text, "it is empty")
    # Each open group: its atoms and where it opened. "pending" is the last
    # element or closed group, which a count may still multiply.
    groups = [({}, None)]
    pending = None
    for m in _TOKEN.finditer(text):
        symbol, opening, closing, count, other = m.groups()
        at = f"at position {m.start() + 1}"
        if count:
            if pending is None:
                raise _malformed(text, f"the count {count!r} {at} follows "
                                 "no element or group")
            if float(count) <= 0:
                raise _malformed(text, f"the count {count!r} {at} is not "
                                 "greater than 0")
            _add(groups[-1][0], pending, float(count))
            pending = None
            continue
        _add(groups[-1][0], pending, 1.0)
        pending = None
        if symbol:
            if symbol not in symbols:
                raise ValueError(
                    f"unknown element {symbol!r} in formula {text!r}")
            pending = {symbol: 1.0}
        elif opening:
            groups.append(({}, m.start()))
        elif closing:
            if len(groups) == 1:
                raise _malformed(text, f"')' {at} closes no '('")
            pending, _ = groups.pop()
            if not pending:
                raise _malformed(text, f"the group closed {at} is empty")
        else:
            raise _malformed(text, f"unexpected {other!r} {at}")
    if len(groups) > 1:
        raise _malformed(text, f"'(' at position {groups[-1][1] + 1} is not "
                         "closed")
    _add(groups[0][0], pending, 1.0)
    return groups[0][0]


def _add(atoms, item, times):
    for symbol, count in (item or {}).items():
        atoms[symbol] = atoms.get(symbol, 0.0) + count * times
