"""Every public function on arguments of a wrong type or value: one row per
argument and kind of fault, with the exception and a fragment of its
message, which names the argument. No misuse shows the extension's
signature, and write_report writes nothing before its arguments pass."""

import numpy as np
import pytest

import kovre

GOOD = {
    "transmission": dict(r1=1.0, r2=2.0, sts=0.5, stc=0.1, angles=[10.0],
                         rtol=1e-9, threads=0),
    "legacy": dict(program="kovren", r1=1.0, r2=2.0, sts=0.5, stc=0.1,
                   tet0=10.0),
    "read_control_file": dict(path="CONTROL"),
    "run_control_file": dict(path="CONTROL", program="kovren"),
    "program_for_file": dict(path="CONTROL"),
    "write_report": dict(control="CONTROL", out_dir="OUT", program="kovren",
                         rtol=1e-9),
    "layer_averages": dict(radii=[0.5, 1.0], mu_in=[0.2, 0.1], angles=[10.0],
                           mu_out=None, beam=None, elevation=0.0, rtol=1e-9,
                           threads=0),
}

# (function, argument, value, exception, fragment of the message)
MISUSE = [
    ("layer_averages", "radii", "1", TypeError,
     "radii must be real numbers, not str"),
    ("layer_averages", "radii", [1.0, None], TypeError,
     "radii must be real numbers, not an array of objects"),
    ("layer_averages", "radii", [], ValueError,
     "radii must be a sequence of at least one radius"),
    ("layer_averages", "radii", [1.0, 1.0], ValueError,
     "the radii must increase from the centre outwards (got 1 for layer 2 "
     "after 1)"),
    ("layer_averages", "radii", [-1.0, 1.0], ValueError,
     "the radius of layer 1 must be greater than 0 (got -1)"),
    ("layer_averages", "radii", list(range(1, 18)), ValueError,
     "at most 16 layers are allowed (got 17)"),
    ("layer_averages", "mu_in", [0.2], ValueError,
     "mu_in must hold one coefficient per layer (2; got shape (1,))"),
    ("layer_averages", "mu_in", [0.2, -0.1], ValueError,
     "MU of layer 2 must not be negative (got -0.1)"),
    ("layer_averages", "mu_in", [0.2, float("nan")], ValueError,
     "MU of layer 2 must be a finite number (got nan)"),
    ("layer_averages", "mu_out", [0.2, 1j], TypeError,
     "mu_out must be real numbers, not an array of complex numbers"),
    ("layer_averages", "mu_out", [-1.0, 0.1], ValueError,
     "MU_OUT of layer 1 must not be negative (got -1)"),
    ("layer_averages", "beam", 0.0, ValueError,
     "the beam's width must be a finite number greater than 0 (got 0)"),
    ("layer_averages", "beam", (1.0, 5.0), ValueError,
     "the beam reaches no layer"),
    ("layer_averages", "beam", (1.0, 2.0, 3.0), ValueError,
     "beam must be a width or a pair (width, centre)"),
    ("layer_averages", "beam", "wide", TypeError,
     "beam must be a real number, not str"),
    ("layer_averages", "elevation", 90.0, ValueError,
     "the elevation must lie strictly between -90 and 90 degrees (got 90)"),
    ("layer_averages", "elevation", None, TypeError,
     "elevation must be a real number, not None"),
    ("layer_averages", "rtol", 1.0, ValueError, "rtol must be between"),
    ("transmission", "r1", "1", TypeError,
     "r1 must be a real number, not str"),
    ("transmission", "r1", None, TypeError,
     "r1 must be a real number, not None"),
    ("transmission", "r2", 2j, TypeError,
     "r2 must be a real number, not complex"),
    ("transmission", "sts", np.array([0.5]), TypeError,
     "sts must be a real number, not ndarray"),
    ("transmission", "stc", True, TypeError,
     "stc must be a real number, not bool"),
    ("transmission", "r1", 0.0, ValueError,
     "R1 must be greater than 0 (got R1 = 0)"),
    ("transmission", "r1", float("nan"), ValueError,
     "R1 must be a finite number (got nan)"),
    ("transmission", "r2", 0.5, ValueError,
     "R2 must not be less than R1 (got R1 = 1, R2 = 0.5)"),
    ("transmission", "sts", -0.5, ValueError,
     "STS must not be negative (got STS = -0.5)"),
    ("transmission", "stc", float("inf"), ValueError,
     "STC must be a finite number (got inf)"),
    ("transmission", "r1", 10**400, ValueError, "r1 is too large for a float"),
    ("transmission", "angles", None, TypeError,
     "angles must be real numbers, not None"),
    ("transmission", "angles", "10", TypeError,
     "angles must be real numbers, not str"),
    ("transmission", "angles", 1j, TypeError,
     "angles must be real numbers, not complex"),
    ("transmission", "angles", [10.0, 1j], TypeError,
     "angles must be real numbers, not an array of complex numbers"),
    ("transmission", "angles", np.array([10.0, None], dtype=object), TypeError,
     "angles must be real numbers, not an array of objects"),
    ("transmission", "angles", [10.0, None], TypeError,
     "angles must be real numbers, not an array of objects"),
    ("transmission", "angles", ["10"], TypeError,
     "angles must be real numbers, not an array of str"),
    ("transmission", "angles", [True], TypeError,
     "angles must be real numbers, not an array of bools"),
    ("transmission", "angles", [[1.0, 2.0], [3.0]], TypeError,
     "angles must be a number or an array of numbers of one shape"),
    ("transmission", "angles", [10.0, float("nan")], ValueError,
     "an angle must be a finite number (got nan)"),
    ("transmission", "angles", np.zeros(1000001), ValueError,
     "at most 1000000 angles are allowed (got 1000001)"),
    ("transmission", "rtol", "1e-9", TypeError,
     "rtol must be a real number, not str"),
    ("transmission", "rtol", None, TypeError,
     "rtol must be a real number, not None"),
    ("transmission", "rtol", 1e-9j, TypeError,
     "rtol must be a real number, not complex"),
    ("transmission", "rtol", 5, ValueError,
     "rtol must be between 1e-13 and 0.01 (got 5)"),
    ("transmission", "rtol", float("nan"), ValueError,
     "rtol must be between 1e-13 and 0.01 (got nan)"),
    ("transmission", "threads", None, TypeError,
     "threads must be an int, not None"),
    ("transmission", "threads", 1.5, TypeError,
     "threads must be an int, not float"),
    ("transmission", "threads", "2", TypeError,
     "threads must be an int, not str"),
    ("transmission", "threads", False, TypeError,
     "threads must be an int, not bool"),
    ("transmission", "threads", -1, ValueError,
     "threads must not be negative (got -1)"),
    ("legacy", "program", None, TypeError,
     "program must be 'kovren' or 'kovret' (a str), not None"),
    ("legacy", "program", b"kovren", TypeError,
     "program must be 'kovren' or 'kovret' (a str), not bytes"),
    ("legacy", "program", "KOVREN", ValueError,
     "program must be 'kovren' or 'kovret', not 'KOVREN'"),
    ("legacy", "r1", "1", TypeError, "r1 must be a real number, not str"),
    ("legacy", "r2", None, TypeError, "r2 must be a real number, not None"),
    ("legacy", "sts", 0.5 + 0j, TypeError,
     "sts must be a real number, not complex"),
    ("legacy", "stc", [0.1], TypeError, "stc must be a real number, not list"),
    ("legacy", "tet0", np.array(10.0), TypeError,
     "tet0 must be a real number, not ndarray"),
    ("read_control_file", "path", None, TypeError,
     "path must be a path (str or os.PathLike), not None"),
    ("read_control_file", "path", b"KOVREN.DAT", TypeError,
     "path must be a path (str or os.PathLike), not bytes"),
    ("read_control_file", "path", 5, TypeError,
     "path must be a path (str or os.PathLike), not int"),
    ("read_control_file", "path", "", ValueError,
     "path: the file name is empty"),
    ("read_control_file", "path", "A\0B", ValueError,
     "path: the file name holds a NUL character"),
    ("run_control_file", "path", None, TypeError,
     "path must be a path (str or os.PathLike), not None"),
    ("run_control_file", "path", "", ValueError,
     "path: the file name is empty"),
    ("run_control_file", "program", None, TypeError,
     "program must be 'kovren' or 'kovret' (a str), not None"),
    ("run_control_file", "program", "kovrex", ValueError,
     "program must be 'kovren' or 'kovret', not 'kovrex'"),
    ("program_for_file", "path", None, TypeError,
     "path must be a path (str or os.PathLike), not None"),
    ("program_for_file", "path", "", ValueError,
     "path: the file name is empty"),
    ("write_report", "control", None, TypeError,
     "control must be a path (str or os.PathLike), not None"),
    ("write_report", "control", "", ValueError,
     "control: the file name is empty"),
    ("write_report", "out_dir", None, TypeError,
     "out_dir must be a path (str or os.PathLike), not None"),
    ("write_report", "out_dir", 3, TypeError,
     "out_dir must be a path (str or os.PathLike), not int"),
    ("write_report", "out_dir", "", ValueError,
     "out_dir: the folder name is empty"),
    ("write_report", "program", 1, TypeError,
     "program must be 'kovren' or 'kovret' (a str), not int"),
    ("write_report", "program", "kovrex", ValueError,
     "program must be 'kovren' or 'kovret', not 'kovrex'"),
    ("write_report", "rtol", "1e-9", TypeError,
     "rtol must be a real number, not str"),
    ("write_report", "rtol", None, TypeError,
     "rtol must be a real number, not None"),
    ("write_report", "rtol", 5, ValueError,
     "rtol must be between 1e-13 and 0.01 (got 5)"),
    ("write_report", "rtol", 0.0, ValueError,
     "rtol must be between 1e-13 and 0.01 (got 0)"),
]


@pytest.fixture
def arguments(tmp_path, examples):
    """arguments(function, **changes): the good arguments of the function,
    with ``changes``; "CONTROL" and "OUT" stand for an example control file
    and a folder not yet made."""
    control = tmp_path / "KOVREN.DAT"
    control.write_bytes((examples / "KOVREN.DAT").read_bytes())
    stand_ins = {"CONTROL": control, "OUT": tmp_path / "out"}

    def make(function, **changes):
        good = {k: stand_ins.get(v, v) if isinstance(v, str) else v
                for k, v in GOOD[function].items()}
        return good | changes
    return make


@pytest.mark.parametrize(
    "function,argument,value,error,says", MISUSE,
    ids=[f"{m[0]}-{m[1]}-{type(m[2]).__name__}-{m[3].__name__}"
         for m in MISUSE])
def test_misuse(function, argument, value, error, says, arguments, tmp_path):
    with pytest.raises(error) as raised:
        getattr(kovre, function)(**arguments(function, **{argument: value}))
    message = str(raised.value)
    assert says in message
    for internal in ("incompatible function arguments", "_kovre",
                     "Invoked with"):
        assert internal not in message
    # Checked before anything is written.
    assert not (tmp_path / "out").exists()


def test_the_good_arguments_are_good(arguments, tmp_path):
    for function in GOOD:
        getattr(kovre, function)(**arguments(function))
    assert (tmp_path / "out" / "index.html").is_file()


@pytest.mark.parametrize("value", [2, np.int32(2), np.float32(2.0),
                                   np.float64(2.0)])
def test_numpy_and_int_scalars_are_real_numbers(value):
    t = kovre.legacy("kovren", 1, value, 0.5, 0.1, 10)
    assert t.r2 == 2.0
    c = kovre.transmission(1, value, 0.5, 0.1, 10, rtol=np.float32(1e-6),
                           threads=np.int64(1))
    assert c.kovren.shape == ()
