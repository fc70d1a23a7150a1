"""The correction of nested measurements against the closed form of two
layers, a plain linear solve, a finite-difference Jacobian, and a round
trip through a Monte Carlo model of the measurements."""

import numpy as np
import pytest

import layer_monte_carlo as mc
from kovre import correction


def random_chain(rng, m, n):
    """M nested measurements at n angles: factors in (0.2, 1) (the lower
    triangle not a number: never read), intensities, uncertainties."""
    factors = np.full((m, m, n), np.nan)
    for j, i in zip(*np.triu_indices(m)):
        factors[j, i] = rng.uniform(0.2, 1.0, n)
    return (factors, rng.uniform(1.0, 10.0, (m, n)),
            rng.uniform(0.01, 0.5, (m, n)))


def test_two_layers_give_the_closed_form():
    rng = np.random.default_rng(1)
    factors, intensity, _ = random_chain(rng, 2, 50)
    angle = np.linspace(2.0, 150.0, 50)
    c = correction.solve_nested(angle, intensity, factors)
    (a11, a12), (_, a22) = factors
    i1, i2 = intensity
    np.testing.assert_allclose(c.scattering[0],
                               (i1 - i2 * a12 / a22) / a11, rtol=1e-13)
    np.testing.assert_allclose(c.scattering[1], i2 / a22, rtol=1e-13)
    np.testing.assert_allclose(c.subtracted, i2 * a12 / a22, rtol=1e-13)
    assert c.uncertainty is None
    np.testing.assert_array_equal(c.angle, angle)


def test_many_layers_and_their_uncertainties():
    rng = np.random.default_rng(2)
    m, n = 4, 7
    factors, intensity, sigma = random_chain(rng, m, n)
    c = correction.solve_nested(np.arange(n), intensity, factors, sigma)
    # The same system solved plainly, angle by angle.
    for a in range(n):
        system = np.triu(np.nan_to_num(factors[:, :, a]))
        np.testing.assert_allclose(
            c.scattering[:, a], np.linalg.solve(system, intensity[:, a]),
            rtol=1e-12)
    # Each S is linear in the measurements: its Jacobian by differences
    # gives the variance of independent errors.
    jacobian = np.empty((m, m, n))  # [S row, measurement, angle]
    for k in range(m):
        step = np.zeros((m, n))
        step[k] = 1.0
        moved = correction.solve_nested(np.arange(n), intensity + step,
                                        factors)
        jacobian[:, k] = moved.scattering - c.scattering
    np.testing.assert_allclose(
        c.uncertainty, np.sqrt((jacobian**2 * sigma[None]**2).sum(axis=1)),
        rtol=1e-9)


@pytest.mark.parametrize("change,message", [
    (lambda f, i: f[1, 1].__setitem__(3, 0.0),
     "the average of the layer that measurement 2 adds, with the layers of "
     "measurement 2, must be greater than 0 (got 0.0 at 3 degrees)"),
    (lambda f, i: f[0, 2].__setitem__(4, np.nan),
     "the average of the layer that measurement 3 adds, with the layers of "
     "measurement 1, must be finite (got nan at 4 degrees)"),
    (lambda f, i: i.__setitem__((0, 1), np.inf),
     "intensity must be finite (got inf)"),
])
def test_refusals(change, message):
    factors, intensity, _ = random_chain(np.random.default_rng(3), 3, 5)
    change(factors, intensity)
    with pytest.raises(ValueError) as raised:
        correction.solve_nested(np.arange(5.0), intensity, factors)
    assert message in str(raised.value)


def test_refused_shapes():
    factors, intensity, sigma = random_chain(np.random.default_rng(4), 2, 5)
    with pytest.raises(ValueError, match="factors \\(M, M, 5\\)"):
        correction.solve_nested(np.arange(5.0), intensity, factors[:, :, 1:])
    with pytest.raises(ValueError, match="uncertainty must have the shape"):
        correction.solve_nested(np.arange(5.0), intensity, factors, sigma[0])


def test_patterns_aligned_on_the_first_ones_angles():
    # Straight lines are interpolated exactly.
    first = np.arange(0.0, 10.5, 0.5)
    second = np.array([1.2, 2.0, 4.7, 8.3, 9.1])
    third = np.linspace(-3.0, 8.6, 9)
    s2 = np.array([0.1, 0.2, 0.3, 0.4, 0.5])
    a = correction.align([first, second, third],
                         [2 * first, 3 - second, 5 + 0.5 * third],
                         [np.full(first.shape, 0.7), s2,
                          np.full(third.shape, 0.2)])
    kept = (first >= 1.2) & (first <= 8.6)
    np.testing.assert_array_equal(a.angle, first[kept])
    assert a.dropped == np.count_nonzero(~kept) == 6
    np.testing.assert_allclose(a.intensity, [2 * a.angle, 3 - a.angle,
                                             5 + 0.5 * a.angle], rtol=1e-14)
    np.testing.assert_array_equal(a.uncertainty[0], 0.7)
    for j, (x, s) in enumerate([(second, s2), (third, np.full(9, 0.2))]):
        np.testing.assert_allclose(a.uncertainty[j + 1],
                                   interpolated_sigma(x, s, a.angle),
                                   rtol=1e-12)


def interpolated_sigma(x, s, at):
    """The uncertainty of values interpolated at ``at`` from points of
    uncertainties ``s``, from the weight that numpy's own interpolation
    gives each point."""
    weights = np.array([np.interp(at, x, unit) for unit in np.eye(len(x))])
    return np.sqrt((weights**2 * s[:, None]**2).sum(axis=0))


def test_alignment_without_uncertainties_or_overlap():
    x = np.array([1.0, 2.0, 3.0])
    a = correction.align([x, x + 0.5], [x, x], [np.ones(3), None])
    assert a.uncertainty is None and a.dropped == 1
    np.testing.assert_array_equal(a.angle, [2.0, 3.0])
    alone = correction.align([x], [x * 2])
    np.testing.assert_array_equal(alone.intensity, [x * 2])
    assert alone.dropped == 0
    with pytest.raises(ValueError, match="the patterns do not overlap: "
                       "pattern 1 from 1 to 3; pattern 2 from 3.5 to 5.5"):
        correction.align([x, x + 2.5], [x, x])
    with pytest.raises(ValueError, match="angles of pattern 2 must increase"):
        correction.align([x, x[::-1]], [x, x])


# The round trip: a hollow core (empty), a sample, its container and a
# shield, reached by a narrow off-centre beam; mu_in differs from mu_out.
RADII = np.array([0.5, 1.0, 1.1, 1.6])
MU_IN = np.array([0.0, 0.8, 0.5, 0.3])
MU_OUT = np.array([0.0, 1.0, 0.6, 0.3])
BEAM = (1.8, 0.2)
ANGLES = np.arange(5.0, 176.0, 17.0)
# The layers of each measurement: sample, container and shield; the empty
# container in the shield; the shield alone.
MEASUREMENTS = [(1, 2, 3), (2, 3), (3,)]


def scattering_curves(angles):
    """Made-up S of each layer alone (none from the empty core)."""
    psi = np.radians(angles)
    return np.array([np.zeros_like(psi), 2.0 + np.cos(3 * psi),
                     3.0 + np.sin(2 * psi), 4.0 + 0.5 * np.cos(psi)])


def present(layers):
    """The coefficients of a measurement: 0 for the layers absent."""
    mask = np.isin(np.arange(len(RADII)), layers)
    return MU_IN * mask, MU_OUT * mask


@pytest.fixture(scope="module")
def round_trip():
    """Measurements simulated with 20 000 points per layer and factors
    from an independent sample 10 times larger, whose noise the bound of
    four standard errors of the measurements leaves room for."""
    rng = np.random.default_rng(20240518)
    truth = scattering_curves(ANGLES)
    intensity, sigma, factors = [], [], []
    for layers in MEASUREMENTS:
        mu_in, mu_out = present(layers)
        shown = truth * np.isin(np.arange(len(RADII)), layers)[:, None]
        i, s = mc.measure(rng, 20_000, ANGLES, RADII, mu_in, mu_out, BEAM,
                          shown)
        intensity.append(i)
        sigma.append(s)
        means, _ = mc.layer_means(rng, 200_000, ANGLES, RADII, mu_in,
                                  mu_out, BEAM)
        factors.append(means[[m[0] for m in MEASUREMENTS]])
    return truth, np.array(intensity), np.array(sigma), np.array(factors)


def test_the_round_trip_recovers_each_layer(round_trip):
    truth, intensity, sigma, factors = round_trip
    c = correction.solve_nested(ANGLES, intensity, factors, sigma)
    added = [m[0] for m in MEASUREMENTS]
    deviation = np.abs(c.scattering - truth[added]) / c.uncertainty
    assert (deviation < 4.0).all(), deviation
    # The sample's uncertainty is small against the sample itself, so that
    # the check has teeth.
    assert (c.uncertainty[0] < 0.05 * truth[1]).all()


def test_the_round_trip_sees_a_factor_in_the_wrong_place(round_trip):
    # The container's and shield's factors of the empty measurement used
    # for the sample's measurement too: without the sample's attenuation of
    # their scattering the sample's S is far off.
    truth, intensity, sigma, factors = round_trip
    wrong = factors.copy()
    wrong[0, 1:] = factors[1, 1:]
    c = correction.solve_nested(ANGLES, intensity, wrong, sigma)
    assert (np.abs(c.scattering[0] - truth[1]) > 4.0 * c.uncertainty[0]).any()


def band_area(radius, beam):
    """The area of the disc within the beam's band: the integral of the
    chord 2 sqrt(R^2 - u^2) over u, u sqrt(R^2 - u^2) + R^2 asin(u / R)."""
    u = np.clip(mc._band(beam), -radius, radius)
    f = u * np.sqrt(radius**2 - u**2) + radius**2 * np.arcsin(u / radius)
    return f[1] - f[0]


def test_the_model_against_one_dimensional_integrals():
    # A bare disc of radius R: at psi = 0 a path crosses the whole chord of
    # its line, 2 sqrt(R^2 - u^2); at 180 degrees it goes in and back out
    # along the same segment. Averages over the beam's band of u, by
    # Gauss-Legendre in u = R sin(theta).
    radius, mu, beam = 1.3, 0.7, (1.0, 0.6)
    low, high = np.arcsin(np.clip(mc._band(beam), -radius, radius) / radius)
    x, w = np.polynomial.legendre.leggauss(200)
    theta = (high - low) / 2 * x + (high + low) / 2
    du = radius * np.cos(theta) * w * (high - low) / 2
    chord = 2 * radius * np.cos(theta)
    assert du @ chord == pytest.approx(band_area(radius, beam), rel=1e-12)
    expected = np.array([du @ (chord * np.exp(-mu * chord)),
                         du @ ((1 - np.exp(-2 * mu * chord)) / (2 * mu))])
    expected /= band_area(radius, beam)
    # The disc as two layers of the same coefficient, weighted by their
    # reached areas.
    rng = np.random.default_rng(7)
    radii = np.array([0.8, radius])
    n = 200_000
    means, variances = mc.layer_means(rng, n, [0.0, 180.0], radii,
                                      np.full(2, mu), np.full(2, mu), beam)
    inner = band_area(0.8, beam)
    share = np.array([inner, band_area(radius, beam) - inner])
    share /= share.sum()
    np.testing.assert_allclose(
        share @ means, expected,
        atol=4 * np.sqrt(share**2 @ variances / n).max())
