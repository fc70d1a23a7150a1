"""kovre.layer_averages: the stack's averages through the extension, checked
against the two-layer averages they generalise and against a limit the
test computes itself."""

import math

import numpy as np
import pytest

import kovre

ANGLES = [0.0, 10.0, 75.0, 150.0, 180.0, -30.0, 390.0]


@pytest.mark.parametrize("r1,r2,sts,stc", [(1.0, 2.0, 0.5, 0.1),
                                           (1.0, 1.05, 2.0, 3.0),
                                           (0.5, 0.7, 8.0, 1.0)])
def test_two_layers_are_the_four_averages(r1, r2, sts, stc):
    old = kovre.transmission(r1, r2, sts, stc, ANGLES)
    both = kovre.layer_averages([r1, r2], [sts, stc], ANGLES)
    inner = kovre.layer_averages([r1, r2], [sts, 0.0], ANGLES)
    ring = kovre.layer_averages([r1, r2], [0.0, stc], ANGLES)
    for new, error, value, old_error in [
            (both.average[:, 0], both.error, old.inner_both, old.error),
            (both.average[:, 1], both.error, old.ring_both, old.error),
            (inner.average[:, 0], inner.error, old.inner_only, old.error),
            (ring.average[:, 1], ring.error, old.ring_only, old.error)]:
        np.testing.assert_array_less(
            np.abs(new / value - 1), error + old_error + 1e-15)


def test_rows_and_columns():
    a = kovre.layer_averages([0.5, 1.0, 1.1], [0.0, 0.8, 0.3], 45.0,
                             mu_out=[0.0, 1.0, 0.3], beam=(0.2, 0.9))
    assert a.angle.shape == (1,)
    assert a.average.shape == (1, 3)
    assert a.error.shape == (1,)
    # The band from 0.8 to 1.0 misses the disc of radius 0.5 only.
    assert math.isnan(a.average[0, 0])
    assert np.all(np.isfinite(a.average[0, 1:]))
    assert 0.0 < a.error[0] <= 1e-9


def test_no_attenuation_on_the_way_out_leaves_no_angle_dependence():
    # With mu_out = 0 a point's transmission is that of its incoming line
    # alone; over a disc, (1 - exp(-2 mu R)... ) integrated: independent of
    # the angle and equal to the mean of exp(-mu (s + h)) over the disc.
    mu, radius = 0.7, 1.3
    a = kovre.layer_averages([radius], [mu], ANGLES, mu_out=[0.0])
    # The mean over the disc of exp(-mu (s + h(u))): the integral along a
    # chord is (1 - exp(-2 mu h)) / mu; Gauss-Legendre in u = R sin t.
    t, w = np.polynomial.legendre.leggauss(80)
    t = t * math.pi / 2
    h = radius * np.cos(t)
    integral = np.sum(w * math.pi / 2 * h * (1 - np.exp(-2 * mu * h)) / mu)
    expected = integral / (math.pi * radius ** 2)
    # Within each angle's own error estimate, which is within rtol.
    assert np.all(np.abs(a.average[:, 0] - expected) <= a.error * expected)
    assert np.all(a.error <= 1e-9)


def test_a_stack_out_of_reach_is_not_converged():
    with pytest.raises(kovre.NotConverged) as raised:
        kovre.layer_averages([1e-120, 1.0], [0.1, 0.1], [10.0])
    assert "ratio of the innermost radius" in str(raised.value)
