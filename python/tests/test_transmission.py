"""transmission() against kovint's CSV and kovint's refusals."""

import csv
import dataclasses
import io
import subprocess

import numpy as np
import pytest

import kovre

COLUMNS = ("inner_both", "inner_only", "ring_both", "ring_only", "kovret",
           "kovren", "error")


@pytest.fixture
def kovint(program_path):
    """kovint(*arguments): the completed run of kovint (text)."""
    def run(*arguments):
        return subprocess.run([program_path("kovint"), *map(str, arguments)],
                              capture_output=True, text=True, timeout=300)
    return run


@pytest.mark.parametrize("geometry,angles", [
    ((1.0, 2.0, 0.5, 0.1), "10:138:1"),
    ((0.5, 1.7, 0.2, 0.2), "0:360:7.5"),
    ((1.2, 1.2, 0.3, 0.0), "-90:90:30"),  # no ring: NaN ring columns
])
def test_values_are_kovints(geometry, angles, kovint):
    ran = kovint(*geometry, angles)
    assert ran.returncode == 0, ran.stderr
    rows = list(csv.DictReader(io.StringIO(ran.stdout)))
    angle = np.array([float(r["angle"]) for r in rows])
    c = kovre.transmission(*geometry, angle)
    np.testing.assert_array_equal(c.angle, angle)
    for name in COLUMNS[:-1]:
        printed = np.array([float(r[name]) for r in rows])
        # kovint prints 12 significant digits.
        np.testing.assert_allclose(getattr(c, name), printed, rtol=6e-12,
                                   equal_nan=True, err_msg=name)
        assert getattr(c, name).dtype == np.float64
    assert (c.error <= 1e-9).all()


def test_shape_follows_the_angles():
    c = kovre.transmission(1.0, 2.0, 0.5, 0.1, [[10.0, 20.0], [30.0, 40.0]])
    assert c.kovret.shape == (2, 2)
    flat = kovre.transmission(1.0, 2.0, 0.5, 0.1, [10.0, 20.0, 30.0, 40.0])
    np.testing.assert_array_equal(c.kovret.ravel(), flat.kovret)


# Each refused the same way by kovint: (R1, R2, STS, STC, rtol).
REFUSED = [
    (0.0, 2.0, 0.5, 0.1, 1e-9),
    (2.0, 1.0, 0.5, 0.1, 1e-9),
    (1.0, 2.0, -0.5, 0.1, 1e-9),
    (1.0, 2.0, 0.5, -0.1, 1e-9),
    (1.0, 2.0, 0.5, 0.1, 0.1),
    (1.0, 2.0, 0.5, 0.1, 1e-14),
]


@pytest.mark.parametrize("r1,r2,sts,stc,rtol", REFUSED)
def test_refusals_are_worded_as_kovints(r1, r2, sts, stc, rtol, kovint):
    ran = kovint("--rtol", rtol, r1, r2, sts, stc, "0:10:1")
    assert ran.returncode == 2 and ran.stdout == ""
    assert ran.stderr.startswith("kovint: ")
    with pytest.raises(ValueError) as refused:
        kovre.transmission(r1, r2, sts, stc, [0.0, 10.0], rtol)
    assert str(refused.value) == ran.stderr[len("kovint: "):].rstrip("\n")


def test_accuracy_out_of_reach_is_not_converged_as_kovint_says(kovint):
    geometry = (1.0, 2.0, 1e4, 1e4)
    ran = kovint("--rtol", 1e-13, *geometry, "80:90:10")
    assert ran.returncode == 1 and ran.stdout == ""
    with pytest.raises(kovre.NotConverged) as failed:
        kovre.transmission(*geometry, [80.0, 90.0], rtol=1e-13)
    assert isinstance(failed.value, ArithmeticError)
    assert str(failed.value) == ran.stderr[len("kovint: "):].rstrip("\n")
    assert failed.value.angle in (80.0, 90.0)
    assert failed.value.reached > 1e-13
    # The process goes on.
    assert kovre.transmission(*geometry, [90.0], rtol=1e-6).error[0] <= 1e-6


def test_fields_are_named_once_across_the_extension():
    c = kovre.transmission(1.0, 2.0, 0.5, 0.1, [10.0])
    fields = [f.name for f in dataclasses.fields(c)]
    assert fields == ["angle", *COLUMNS]


@pytest.mark.parametrize("angles", [10.0, np.float32(10.0), 10, [],
                                    np.arange(3, dtype=np.int64),
                                    np.array([[10.0], [20.0]],
                                             dtype=np.float32)])
def test_any_real_angles_of_any_shape(angles):
    c = kovre.transmission(1.0, 2.0, 0.5, 0.1, angles)
    shape = np.shape(angles)
    assert c.angle.shape == c.kovren.shape == c.error.shape == shape
    assert c.angle.dtype == c.kovren.dtype == np.float64
    np.testing.assert_array_equal(c.angle, np.asarray(angles, np.float64))


def test_the_thread_count_does_not_change_a_value():
    angles = np.linspace(-30.0, 400.0, 301)
    one = kovre.transmission(0.5, 1.7, 0.2, 0.2, angles, threads=1)
    for threads in (2, 3, 2**40):
        other = kovre.transmission(0.5, 1.7, 0.2, 0.2, angles,
                                   threads=threads)
        for name in COLUMNS:
            np.testing.assert_array_equal(getattr(one, name),
                                          getattr(other, name))


def test_the_angles_given_are_not_the_angles_kept():
    angles = np.array([10.0, 20.0])
    c = kovre.transmission(1.0, 2.0, 0.5, 0.1, angles)
    angles[0] = 99.0
    assert c.angle[0] == 10.0
