"""The exceptions of kovre."""

import re

_FAILURE_NUMBER = re.compile(r"run-time error ([A-Z][0-9]{4})")


class RunFailure(RuntimeError):
    """A failure that ends a run of kovren or kovret, or its reading of a case.

    The process goes on; the next call starts from a fresh state.

    Attributes:
        code: the failure number of the report, such as ``"M6201"`` (a math
            routine met a bad argument) or ``"F6501"`` (the control file ended
            inside a case); None for a case that the programs refuse because
            it lies outside their tables, whose report carries no number.
        report: the text that the program writes to standard error, with its
            CR LF line ends.
    """

    def __init__(self, report):
        self.report = report
        found = _FAILURE_NUMBER.search(report)
        self.code = found.group(1) if found else None
        super().__init__(" ".join(report.split()))


class NotConverged(ArithmeticError):
    """The converged averages did not reach the requested accuracy.

    The work limit was met first, or the accuracy lies below what double
    precision can hold there; no value is passed off as converged. The
    message is kovint's.

    Attributes:
        angle: the angle (degrees) where the accuracy was not reached.
        reached: the relative accuracy that was reached there.
    """

    def __init__(self, angle, reached, message):
        self.angle = angle
        self.reached = reached
        super().__init__(message)


class InputError(ValueError):
    """Input that kovre cannot use: a bad argument, a file that is not what
    it should be. A command says it in one line and ends with status 2."""


class ArgumentError(InputError):
    """An argument of a wrong value; the message names the argument and the
    value."""


class ProgramUnknown(InputError):
    """No program was given, and the control file's name does not tell."""
