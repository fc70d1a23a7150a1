"""The correction of nested measurements: the scattering of each layer
alone, unattenuated, from patterns measured with fewer and fewer layers.

Measurements j = 1..M are nested: measurement j holds the layers of
measurement j + 1 and one more inside them, the layer it adds; the last
holds one layer. With A[j][i] the average transmission of the layer that
measurement i adds while the layers of measurement j are present (i >= j),
and S_i the scattering of that layer alone, measurement j is

    I_j = sum over i >= j of A[j][i] S_i,

solved from the last measurement back to the first:

    S_M = I_M / A[M][M],   S_j = (I_j - sum over i > j of A[j][i] S_i)
                                 / A[j][j].

Each S_j is linear in the measurements, S_j = sum over m of G[j][m] I_m,
so with independent errors of the I_m its variance is exactly
sum over m of G[j][m]^2 var(I_m). Nothing here depends on how the factors
were computed.
"""

import dataclasses

import numpy as np

from .values import real_array


@dataclasses.dataclass(frozen=True, eq=False)
class Aligned:
    """Patterns on the first one's angles.

    Attributes:
        angle: the first pattern's angles inside every other's range (n).
        intensity: each pattern there, the others interpolated (M, n).
        uncertainty: their uncertainties (M, n), or None unless every
            pattern has them.
        dropped: how many of the first pattern's angles lie outside
            another's range.
    """

    angle: np.ndarray
    intensity: np.ndarray
    uncertainty: np.ndarray | None
    dropped: int


@dataclasses.dataclass(frozen=True, eq=False)
class Corrected:
    """The scattering of each layer alone.

    Attributes:
        angle: the angles (n).
        scattering: S of the layer each measurement adds (M, n); row 0 is
            the first measurement's innermost layer, the sample.
        uncertainty: the standard uncertainty of each S, propagated from
            independent errors of the measurements (M, n), or None.
        subtracted: what the layers outside the sample add to the first
            measurement, sum over i > 1 of A[1][i] S_i (n).
    """

    angle: np.ndarray
    scattering: np.ndarray
    uncertainty: np.ndarray | None
    subtracted: np.ndarray


def align(angles, intensities, uncertainties=None):
    """Puts M patterns on the first one's angles, as an Aligned.

    ``angles[j]`` and ``intensities[j]`` are pattern j's angles (strictly
    increasing) and values, ``uncertainties[j]`` its uncertainties or None.
    Patterns 2..M are interpolated linearly onto those angles of pattern 1
    that lie within each one's range, the others dropped; an interpolated
    value (1 - t) y_a + t y_b has the variance (1 - t)^2 s_a^2 + t^2 s_b^2.

    Raises:
        ValueError: patterns of mismatched lengths or angles that do not
            increase, or no angle of pattern 1 inside every other's range.
    """
    count = len(angles)
    if uncertainties is None:
        uncertainties = [None] * count
    if not count or len(intensities) != count or len(uncertainties) != count:
        raise ValueError(f"give the angles, intensities and uncertainties "
                         f"of each pattern (got {count}, {len(intensities)}, "
                         f"{len(uncertainties)})")
    patterns = [_pattern(j, *given) for j, given in
                enumerate(zip(angles, intensities, uncertainties))]
    first = patterns[0][0]
    inside = np.ones(first.shape, dtype=bool)
    for x, _, _ in patterns[1:]:
        inside &= (first >= x[0]) & (first <= x[-1])
    if not inside.any():
        ranges = "; ".join(f"pattern {j + 1} from {x[0]:g} to {x[-1]:g}"
                           for j, (x, _, _) in enumerate(patterns))
        raise ValueError(f"the patterns do not overlap: {ranges}")
    at = first[inside]
    values, variances = zip(*(_interpolate(x, y, s, at)
                              for x, y, s in patterns))
    have_uncertainty = all(s is not None for _, _, s in patterns)
    return Aligned(at, np.array(values),
                   np.sqrt(variances) if have_uncertainty else None,
                   int(np.count_nonzero(~inside)))


def _pattern(j, angle, intensity, uncertainty):
    name = f"pattern {j + 1}"
    angle = real_array(f"the angles of {name}", angle)
    intensity = real_array(f"the intensities of {name}", intensity)
    if uncertainty is not None:
        uncertainty = real_array(f"the uncertainties of {name}", uncertainty)
    if (angle.ndim != 1 or not angle.size or intensity.shape != angle.shape
            or (uncertainty is not None and uncertainty.shape != angle.shape)):
        raise ValueError(f"{name} must have one intensity (and uncertainty) "
                         f"per angle, at least one")
    if not (np.diff(angle) > 0).all():
        raise ValueError(f"the angles of {name} must increase strictly")
    return angle, intensity, uncertainty


def _interpolate(x, y, s, at):
    """Linear interpolation of (x, y) at ``at`` (all within x's range) and
    its variance from the uncertainties ``s`` (zeros for None)."""
    a = np.searchsorted(x, at, side="right") - 1
    b = np.minimum(a + 1, len(x) - 1)
    span = x[b] - x[a]
    t = np.divide(at - x[a], span, out=np.zeros_like(at), where=span > 0)
    s = np.zeros_like(y) if s is None else s
    return ((1 - t) * y[a] + t * y[b],
            (1 - t)**2 * s[a]**2 + t**2 * s[b]**2)


def solve_nested(angle, intensity, factors, uncertainty=None):
    """The scattering of each layer alone, as a Corrected.

    ``angle`` holds n angles (degrees, to name them in errors);
    ``intensity[j]`` measurement j at them (M, n); ``factors[j][i]`` the
    average A[j][i] of the layer that measurement i adds, with the layers of
    measurement j present (M, M, n; read for i >= j only);
    ``uncertainty[j]`` the standard uncertainty of intensity[j] (M, n), or
    None.

    Raises:
        ValueError: mismatched shapes, values that are not finite, or a
            factor A[j][j] that is not greater than 0 (the beam misses the
            layer, or it lets nothing through), naming it and the angle.
    """
    angle = real_array("angle", angle)
    intensity = real_array("intensity", intensity)
    factors = real_array("factors", factors, finite=False)
    m = len(intensity)
    if (angle.ndim != 1 or intensity.shape != (m, angle.size)
            or factors.shape != (m, m, angle.size) or not m):
        raise ValueError(
            f"with {angle.size} angles, intensity must have the shape "
            f"(M, {angle.size}) and factors (M, M, {angle.size}), M >= 1 "
            f"(got {intensity.shape} and {factors.shape})")
    if uncertainty is not None:
        uncertainty = real_array("uncertainty", uncertainty)
        if uncertainty.shape != intensity.shape:
            raise ValueError(f"uncertainty must have the shape of intensity, "
                             f"{intensity.shape} (got {uncertainty.shape})")
    for j, i in zip(*np.triu_indices(m)):
        # The diagonal divides; the rest must only be numbers.
        bad = ~(factors[j, i] > 0) if i == j else ~np.isfinite(factors[j, i])
        if bad.any():
            raise ValueError(
                f"the average of the layer that measurement {i + 1} adds, "
                f"with the layers of measurement {j + 1}, must be "
                f"{'greater than 0' if i == j else 'finite'} (got "
                f"{float(factors[j, i][bad][0])!r} at {angle[bad][0]:g} "
                "degrees)")
    g = _sensitivities(factors)
    scattering = np.einsum("njm,mn->jn", g, intensity)
    return Corrected(
        angle, scattering,
        None if uncertainty is None else np.sqrt(
            np.einsum("njm,mn->jn", g**2, uncertainty**2)),
        np.einsum("in,in->n", factors[0, 1:], scattering[1:]))


def _sensitivities(factors):
    """G[n][j][m], the weight of measurement m in S_j at angle n: the
    back substitution from the last measurement to the first, applied to
    the measurements as unit vectors."""
    m, _, n = factors.shape
    g = np.zeros((n, m, m))
    for j in reversed(range(m)):
        row = np.zeros((n, m))
        row[:, j] = 1.0
        for i in range(j + 1, m):
            row -= factors[j, i][:, None] * g[:, i, :]
        g[:, j, :] = row / factors[j, j][:, None]
    return g
