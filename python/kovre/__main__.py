"""python3 -m kovre COMMAND ...: dispatches to the command's module (see
``python3 -m kovre --help``)."""

import sys

from kovre import correct, factors, report, shared

DESCRIPTION = ("Tables of kovren and kovret beside the converged values they "
               "approximate; the averages of a stack of layers, and the "
               "correction of patterns measured through them.")
# One module per command (kovre.shared says what a command module holds).
COMMANDS = (report, factors, correct)


def main(argv=None):
    """Runs the command line ``argv`` (default: sys.argv[1:]); returns the
    exit status."""
    return shared.command_line(DESCRIPTION, COMMANDS, argv)


if __name__ == "__main__":
    sys.exit(main())
