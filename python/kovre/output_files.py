"""Files of the report: names that cannot clash, writes that are never seen
half done."""

import os
import re
import tempfile

_UNSAFE = re.compile(r"[^A-Za-z0-9_.-]")


def file_stems(file_names):
    """One stem per output file name, distinct even where file systems ignore
    case: the name without folder and extension, characters other than
    letters, digits, "_", "." and "-" made "_". A blank name gives "case<n>";
    a stem already taken gets "_2", "_3", ...

    Returns the stems, and for each the stem of the earlier case it would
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


def write_atomically(path, write):
    """Writes the file at ``path`` through ``write(binary_file)`` into a
    temporary file beside it, renamed to ``path`` once complete: a failure
    leaves ``path`` as it was and no temporary file. An OSError names
    ``path``, not the temporary file."""
    folder, name = os.path.split(path)
    try:
        fd, temporary = tempfile.mkstemp(dir=folder or ".",
                                         prefix=f".{name}.", suffix=".tmp")
    except OSError as e:
        raise OSError(e.errno, e.strerror, path) from e
    try:
        with os.fdopen(fd, "wb") as f:
            write(f)
        # mkstemp makes the file private; the report is as readable as any
        # file the user writes.
        os.chmod(temporary, 0o666 & ~_umask())
        os.replace(temporary, path)
    except BaseException as e:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        if isinstance(e, OSError):
            raise OSError(e.errno, e.strerror, path) from e
        raise
