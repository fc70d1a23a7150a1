"""Data files read as patterns, and every line that is refused with the
file and its line number."""

import numpy as np
import pytest

from kovre import patterns


@pytest.fixture
def data_file(tmp_path):
    """Writes ``content`` (bytes) as a data file; returns its path."""
    def write(content):
        path = tmp_path / "sample.xye"
        path.write_bytes(content)
        return path
    return write


def test_blanks_commas_comments_and_line_ends(data_file):
    path = data_file(
        b"\xef\xbb\xbf# sample in capillary, \xc5ngstr\xf6m in a comment\r\n"
        b"\r\n"
        b"  10.0   120.5\r\n"
        b"10.5,118.25  # a comment after the numbers\n"
        b"\t11 , -3e-1\n"
        b"+1.15E1\t.5\n"
        b"# the end\n")
    p = patterns.read_pattern(path)
    assert p.path == path and p.uncertainty is None
    np.testing.assert_array_equal(p.angle, [10.0, 10.5, 11.0, 11.5])
    np.testing.assert_array_equal(p.intensity, [120.5, 118.25, -0.3, 0.5])
    assert p.angle.dtype == np.float64


def test_three_columns(data_file):
    p = patterns.read_pattern(data_file(b"1 10 0.5\n2 20 0\n3, 30, 1e-3\n"))
    np.testing.assert_array_equal(p.angle, [1, 2, 3])
    np.testing.assert_array_equal(p.intensity, [10, 20, 30])
    np.testing.assert_array_equal(p.uncertainty, [0.5, 0.0, 1e-3])


@pytest.mark.parametrize("content,message", [
    (b"10 1\n9 2\n", "line 2: the angle 9.0 is not greater than 10.0 on "
     "line 1: the angles must increase strictly"),
    (b"10 1\n\n# again\n10 2\n", "line 4: the angle 10.0 is not greater "
     "than 10.0 on line 1"),
    (b"10 1 0.1\n11 2\n", "line 2: 2 columns where the first line of data "
     "has 3"),
    (b"10 1\n11 2 0.1\n", "line 2: 3 columns where the first line of data "
     "has 2"),
    (b"10\n", "line 1: 1 column; a line holds angle and intensity, and "
     "optionally uncertainty"),
    (b"10 1 2 3\n", "line 1: 4 columns"),
    (b"angle intensity\n10 1\n", "line 1: the angle 'angle' is not a finite "
     "decimal number"),
    (b"10 nan\n", "line 1: the intensity 'nan' is not a finite decimal"),
    (b"10 1\n11 inf\n", "line 2: the intensity 'inf' is not"),
    (b"10 1e999\n", "line 1: the intensity '1e999' is not a finite"),
    (b"10,,1\n", "line 1: the intensity '' is not"),
    (b"0x10 1\n", "line 1: the angle '0x10' is not"),
    (b"10 1 -0.5\n", "line 1: the uncertainty '-0.5' is negative"),
    (b"10 1 nan\n", "line 1: the uncertainty 'nan' is not"),
    (b"10 1\n11 2\xc2\xb5\n", "line 2: a character that is not ASCII "
     "outside a comment"),
    (b"", "holds no data"),
    (b"# nothing but comments\n\n   \n", "holds no data"),
])
def test_refused_lines(data_file, content, message):
    path = data_file(content)
    with pytest.raises(patterns.PatternError) as raised:
        patterns.read_pattern(path)
    assert str(raised.value).startswith(f"{path}: ")
    assert message in str(raised.value)
    assert "\n" not in str(raised.value)


def test_files_that_cannot_be_read(tmp_path):
    with pytest.raises(patterns.PatternError,
                       match="missing.xye: No such file or directory"):
        patterns.read_pattern(tmp_path / "missing.xye")
    with pytest.raises(patterns.PatternError, match="Is a directory"):
        patterns.read_pattern(tmp_path)
    # A file without end is read no further than the bound.
    with pytest.raises(patterns.PatternError,
                       match="/dev/zero: larger than 64 MiB"):
        patterns.read_pattern("/dev/zero")
