"""What the commands on a set-up file share: their command line, the set-up
and its patterns read, and the results written all at once.

Such a command computes everything before it writes anything: input it
cannot use leaves the output folder as it was.
"""

from . import checks, shared
from .converged import DEFAULT_RTOL
from .patterns import read_pattern
from .setup_file import read_setup


def add_arguments(parser, default_folder):
    """The command line of a command on a set-up file: SETUP, -o DIR (by
    default ``default_folder``) and --rtol X."""
    parser.add_argument("setup", metavar="SETUP",
                        help="the set-up file (TOML)")
    parser.add_argument("-o", dest="out_dir", metavar="DIR",
                        default=default_folder, type=shared.folder_argument,
                        help=f"the folder of the results (default: "
                        f"{default_folder})")
    parser.add_argument("--rtol", type=shared.rtol_argument,
                        default=DEFAULT_RTOL, metavar="X",
                        help="relative accuracy of the averages "
                        f"(default: {DEFAULT_RTOL:g})")


def read(setup_path):
    """The Setup of the file ``setup_path`` and the Pattern of each
    measurement (None for one without data), in the set-up's order.

    Raises:
        InputError: an empty file name, a set-up file or a data file that
            cannot be used (SetupError, PatternError), in one line.
    """
    setup = read_setup(checks.path("SETUP", setup_path))
    patterns = tuple(None if m.data is None else read_pattern(m.data)
                     for m in setup.measurements)
    return setup, patterns


def write(out_dir, files):
    """Writes ``files`` ({name: bytes}, index.html among them) into the
    folder ``out_dir``, made if missing, all or none; returns the path of
    index.html (a str)."""
    folder = shared.output_folder(out_dir)
    shared.write_files(folder, files)
    return str(folder / "index.html")


def run(args, files_of):
    """Runs a set-up command on its parsed command line: reads the set-up
    and its data, makes every file with ``files_of(setup, patterns, rtol)``
    and only then writes them; prints the path of index.html and returns
    0."""
    setup, patterns = read(args.setup)
    print(write(args.out_dir, files_of(setup, patterns, args.rtol)))
    return 0
