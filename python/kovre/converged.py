"""The converged averages that the old programs' sums approximate."""

import dataclasses

import numpy as np

from . import _kovre, checks

DEFAULT_RTOL = 1e-9


@dataclasses.dataclass(frozen=True, eq=False)
class Transmission:
    """The converged averages at each angle, as float64 arrays shaped like
    the angles.

    With p a point uniform over a region, a path coming in to p in a fixed
    direction and leaving it turned by the angle:

    Attributes:
        angle: the angles in degrees.
        inner_both: p in the inner disc, both media attenuate.
        inner_only: p in the inner disc, the ring does not attenuate.
        ring_both: p in the ring, both media attenuate (NaN when R2 = R1).
        ring_only: p in the ring, the inner disc does not attenuate (NaN
            when R2 = R1).
        kovret: 1 / inner_both, what kovret's table approximates.
        kovren: ring_both / ring_only, what kovren's table approximates.
        error: the largest estimated relative error of the six at the angle.
    """

    angle: np.ndarray
    inner_both: np.ndarray
    inner_only: np.ndarray
    ring_both: np.ndarray
    ring_only: np.ndarray
    kovret: np.ndarray
    kovren: np.ndarray
    error: np.ndarray


def transmission(r1, r2, sts, stc, angles, rtol=DEFAULT_RTOL, *, threads=0):
    """Returns the converged averages of the geometry at ``angles`` (degrees,
    any real; a number or any array) as a Transmission.

    The inner disc has radius ``r1`` and attenuation coefficient ``sts``;
    the ring up to the outer circle of radius ``r2`` has ``stc``. Each value
    is computed in double precision to the relative accuracy ``rtol``
    (1e-13 to 1e-2). ``threads`` = 0 uses every core; the values do not
    depend on it. Ctrl-C (any signal whose handler raises) stops the call
    within a fraction of a second, with its exception.

    Example:
        >>> c = transmission(1.0, 2.0, 0.1, 0.05, [10.0, 90.0])
        >>> c.kovret.shape
        (2,)

    Raises:
        TypeError: an argument of a wrong type (a str, None, a complex, an
            array of objects), named in the message.
        ValueError: arguments that kovint refuses, with kovint's wording
            (R1 <= 0, R2 < R1, a negative coefficient, a number that is not
            finite, too many angles, rtol out of range), or a negative
            ``threads``.
        NotConverged: the work limit was met before the accuracy ``rtol``.
    """
    geometry = [checks.real(name, x) for name, x in
                (("r1", r1), ("r2", r2), ("sts", sts), ("stc", stc))]
    angle = checks.reals("angles", angles)
    rtol = checks.rtol(rtol)
    threads = checks.count("threads", threads)
    if threads:
        # More threads than angles add nothing; so any count fits the
        # engine's.
        threads = min(threads, max(angle.size, 1))
    columns = _kovre.transmission(*geometry, angle.ravel(), rtol, threads)
    return Transmission(angle, **{
        name: getattr(columns, name).reshape(angle.shape)
        for name in _kovre.AVERAGE_FIELDS})
