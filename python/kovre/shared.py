"""What the commands of ``python3 -m kovre`` share: the command line and its
one-line failures, the output folder and its files, and the generic parts
of their pages and plots.

A command is a module with NAME, HELP, DESCRIPTION, ``add_arguments(parser)``
and ``run(args)``; ``run`` returns the exit status and raises InputError or
OSError for input it cannot use, which ``command_line`` reports in one line
with status 2.
"""

import argparse
import errno
import html
import io
import math
import os
import re
import sys
import tempfile
import warnings
from urllib.parse import quote

from . import checks
from .errors import ArgumentError, InputError

PROG = "python3 -m kovre"
# The status of a command ended by Ctrl-C, as a shell gives it.
INTERRUPTED = 130


# The command line.

def rtol_argument(text):
    """argparse type of --rtol: a float in the range kovint allows."""
    try:
        value = float(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a number: {text!r}") from None
    try:
        return checks.rtol(value)
    except ArgumentError as e:
        raise argparse.ArgumentTypeError(str(e)) from None


def folder_argument(text):
    """argparse type of -o: a folder name, not empty."""
    if text == "":
        raise argparse.ArgumentTypeError("the folder name is empty")
    if "\0" in text:
        raise argparse.ArgumentTypeError("the folder name holds a NUL "
                                         "character")
    return text


def _fail(prog, message):
    print(f"{prog}: error: {message}", file=sys.stderr)
    return 2


def _os_error_text(e):
    text = e.strerror or str(e)
    return text if e.filename is None else f"{e.filename}: {text}"


def command_line(description, commands, argv=None):
    """Parses ``argv`` (default: sys.argv[1:]) for one of ``commands`` (the
    command modules), runs it and returns the exit status: the command's,
    2 for input it cannot use (one line on standard error), 130 for
    Ctrl-C."""
    parser = argparse.ArgumentParser(prog=PROG, description=description)
    subparsers = parser.add_subparsers(dest="command", required=True)
    for command in commands:
        sub = subparsers.add_parser(command.NAME, help=command.HELP,
                                    description=command.DESCRIPTION)
        command.add_arguments(sub)
        sub.set_defaults(run=command.run, prog=sub.prog)
    args = parser.parse_args(argv)
    try:
        return args.run(args)
    except OSError as e:
        return _fail(args.prog, _os_error_text(e))
    except InputError as e:
        return _fail(args.prog, str(e))
    except KeyboardInterrupt:
        return INTERRUPTED


def number_field(x, digits=12):
    """A number of a CSV or data file, to ``digits`` significant digits;
    empty for no value (NaN)."""
    return "" if math.isnan(x) else f"{x:.{digits}g}"


def exact_field(x):
    """A number of a CSV or data file as the shortest text that reads back
    to the same double: an angle as the data gave it."""
    return repr(float(x))


# The output folder and its files.

def output_folder(out_dir, name="out_dir"):
    """The folder ``out_dir`` as a pathlib.Path, made with its parents if
    missing. An OSError names the folder."""
    folder = checks.path(name, out_dir, "folder")
    try:
        folder.mkdir(parents=True, exist_ok=True)
    except OSError as e:
        raise OSError(e.errno, e.strerror, str(folder)) from None
    return folder


_UNSAFE = re.compile(r"[^A-Za-z0-9_.-]")


def file_stems(file_names):
    """One stem per output file name, distinct even where file systems ignore
    case: the name without folder and extension, characters other than
    letters, digits, "_", "." and "-" made "_". A blank name gives "case<n>";
    a stem already taken gets "_2", "_3", ...

    Returns the stems, and for each the stem of the earlier name it would
    have overwritten (None where it is the first).
    """
    stems, clashes, taken = [], [], {}
    for n, name in enumerate(file_names, start=1):
        base = re.split(r"[/\\]", name.strip())[-1]
        stem = _UNSAFE.sub("_", os.path.splitext(base)[0]).lstrip(".")
        stem = stem or f"case{n}"
        first = taken.get(stem.lower())
        suffix = 2
        unique = stem
        while unique.lower() in taken:
            unique = f"{stem}_{suffix}"
            suffix += 1
        taken[unique.lower()] = unique
        stems.append(unique)
        clashes.append(first)
    return stems, clashes


def _umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def _complete_beside(path, write):
    """Writes a file through ``write(binary_file)`` into a new temporary
    file beside ``path`` and returns the temporary's name; a failure leaves
    no temporary file. An OSError names ``path``, not the temporary."""
    try:
        fd, temporary = tempfile.mkstemp(dir=path.parent,
                                         prefix=f".{path.name}.",
                                         suffix=".tmp")
    except OSError as e:
        raise OSError(e.errno, e.strerror, str(path)) from e
    try:
        with os.fdopen(fd, "wb") as f:
            write(f)
        # mkstemp makes the file private; the report is as readable as any
        # file the user writes.
        os.chmod(temporary, 0o666 & ~_umask())
    except BaseException as e:
        _remove(temporary)
        if isinstance(e, OSError):
            raise OSError(e.errno, e.strerror, str(path)) from e
        raise
    return temporary


def _remove(temporary):
    try:
        os.unlink(temporary)
    except OSError:
        pass


def _put_in_place(temporary, path):
    try:
        os.replace(temporary, path)
    except OSError as e:
        _remove(temporary)
        raise OSError(e.errno, e.strerror, str(path)) from e


def write_atomically(path, write):
    """Writes the file at ``path`` (a pathlib.Path) through
    ``write(binary_file)`` into a temporary file beside it, renamed to
    ``path`` once complete: a failure leaves ``path`` as it was and no
    temporary file. An OSError names ``path``, not the temporary file."""
    _put_in_place(_complete_beside(path, write), path)


def write_files(folder, files):
    """Writes the files ``files`` ({name: bytes}) into ``folder`` (a
    pathlib.Path), all or none: each is first written whole beside its
    place, and only when every one is complete, and no name is taken by a
    folder, are they renamed into place. A failure before that leaves the
    folder as it was, without temporary files; an OSError names the file.
    """
    paths = {folder / name: data for name, data in files.items()}
    for path in paths:
        if path.is_dir():
            raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR),
                                    str(path))
    done = {}
    try:
        for path, data in paths.items():
            done[path] = _complete_beside(path,
                                          lambda f, data=data: f.write(data))
        for path, temporary in done.items():
            _put_in_place(temporary, path)
    finally:
        # Those renamed are gone already.
        for temporary in done.values():
            _remove(temporary)


# Pages: index.html, readable straight from the folder.

_STYLE = """
body { font-family: sans-serif; margin: 1em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.3em; vertical-align: top; }
td.number { text-align: right; font-family: monospace; }
img { width: 400px; height: auto; }
"""


def text_cell(text, number=False):
    """A table cell holding ``text``; right-aligned digits for a number."""
    kind = ' class="number"' if number else ""
    return f"<td{kind}>{html.escape(text)}</td>"


def lines_cell(lines):
    """A table cell holding each of ``lines`` on a line of its own."""
    return "<td>" + "<br>".join(html.escape(t) for t in lines) + "</td>"


def plot_cell(stem, files=()):
    """A table cell holding the plot <stem>.png, linked to itself, and a
    link to each of ``files`` (names in the same folder)."""
    link = quote(stem)
    parts = [f'<a href="{link}.png"><img src="{link}.png" width="{WIDTH_PX}" '
             f'height="{HEIGHT_PX}" alt="plot of {html.escape(stem)}"></a>']
    parts += [f'<a href="{quote(name)}">{html.escape(name)}</a>'
              for name in files]
    return "<td>" + "<br>".join(parts) + "</td>"


def table(headings, rows):
    """The lines of a table: a row of ``headings`` (texts), then ``rows``,
    each a sequence of cells."""
    lines = ["<table>",
             "<tr>" + "".join(f"<th>{html.escape(h)}</th>" for h in headings)
             + "</tr>"]
    lines += ["<tr>" + "".join(row) + "</tr>" for row in rows]
    lines.append("</table>")
    return lines


def page(title, body):
    """The bytes of an HTML page titled ``title`` (text) with the lines
    ``body`` (HTML)."""
    lines = ["<!DOCTYPE html>", '<html lang="en">', "<head>",
             '<meta charset="utf-8">', f"<title>{html.escape(title)}</title>",
             f"<style>{_STYLE}</style>", "</head>", "<body>", *body,
             "</body>", "</html>"]
    return ("\n".join(lines) + "\n").encode()


# Plots: PNG files of WIDTH_PX x HEIGHT_PX pixels.

WIDTH_PX, HEIGHT_PX = 800, 600
ANGLE_LABEL = "angle (degrees)"
_DPI = 100


def figure():
    """A new matplotlib Figure of WIDTH_PX x HEIGHT_PX pixels, drawn by Agg
    through the object interface: no display and no pyplot state."""
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure
    made = Figure(figsize=(WIDTH_PX / _DPI, HEIGHT_PX / _DPI), dpi=_DPI)
    FigureCanvasAgg(made)
    return made


def plain_text(text):
    """``text`` for a matplotlib title or label, drawn as written: a "$"
    would start math text."""
    return text.replace("$", r"\$")


def save_png(made, f):
    """Writes the figure ``made`` as PNG to the binary file ``f``."""
    with warnings.catch_warnings():
        # A character that the font lacks is drawn as a box, not reported.
        warnings.simplefilter("ignore")
        made.savefig(f, format="png", dpi=_DPI)


def png_bytes(made):
    """The figure ``made`` as the bytes of a PNG file."""
    f = io.BytesIO()
    save_png(made, f)
    return f.getvalue()
