"""The converged averages of every layer of a stack of concentric layers."""

import dataclasses

import numpy as np

from . import _kovre, checks
from .converged import DEFAULT_RTOL
from .errors import ArgumentError


@dataclasses.dataclass(frozen=True, eq=False)
class LayerAverages:
    """The averages of a stack's layers at each angle.

    Attributes:
        angle: the angles in degrees, a 1-D float64 array.
        average: a float64 array with a row per angle and a column per layer
            (from the centre outwards): the mean transmission over the
            layer's points that the beam reaches, NaN where it reaches none.
        error: the largest estimated relative error of each row, as kovint
            prints it.
    """

    angle: np.ndarray
    average: np.ndarray
    error: np.ndarray


def _coefficients(name, x, layers):
    """``x`` as one coefficient per layer: a 1-D array of that length."""
    values = checks.reals(name, x)
    if values.ndim != 1 or values.size != layers:
        raise ArgumentError(f"{name} must hold one coefficient per layer "
                            f"({layers}; got shape {values.shape})")
    return values


def _beam(beam):
    """(has_beam, width, centre) of ``beam``: None, a width, or a pair
    (width, centre)."""
    if beam is None:
        return False, 0.0, 0.0
    if isinstance(beam, (tuple, list)):
        if len(beam) != 2:
            raise ArgumentError(f"beam must be a width or a pair (width, "
                                f"centre) (got {len(beam)} values)")
        return (True, checks.real("beam width", beam[0]),
                checks.real("beam centre", beam[1]))
    return True, checks.real("beam", beam), 0.0


def layer_averages(radii, mu_in, angles, mu_out=None, beam=None,
                   elevation=0.0, rtol=DEFAULT_RTOL, *, threads=0):
    """Returns the averages of every layer of the stack at ``angles``
    (degrees, any real; a number or a sequence) as a LayerAverages.

    The stack: circles of ``radii`` (increasing, the layers from the centre
    outwards; layer k lies between radii[k-1] and radii[k], layer 0 is a
    disc), each layer with the coefficient ``mu_in[k]`` for the incoming
    line of a path and ``mu_out[k]`` (default ``mu_in``) for the outgoing
    line, in the inverse unit of the radii; a coefficient 0 is empty space.
    A path comes in along a line to a point and leaves it turned by the
    angle, counterclockwise. ``beam``, a width or a pair (width, centre),
    reaches only the points whose incoming line lies within the band of
    that width around the centre, the signed distance positive on the left
    of the incoming direction (the side to which a path turns for angles
    between 0 and 180); None reaches every point. At an ``elevation``
    (degrees, |elevation| < 90) the outgoing line leaves the plane and is
    1 / cos(elevation) longer in every layer. Each value to the relative
    accuracy ``rtol``; ``threads`` = 0 uses every core, and the values do
    not depend on it. Ctrl-C stops the call.

    Example:
        >>> a = layer_averages([0.5, 1.0, 1.1], [0.0, 0.8, 0.3], [10, 90],
        ...                    mu_out=[0.0, 1.0, 0.3], beam=1.5)
        >>> a.average.shape
        (2, 3)

    Raises:
        TypeError: an argument of a wrong type, named in the message.
        ValueError: what kovint refuses, in kovint's words (radii not
            increasing or not positive, a negative or non-finite
            coefficient, more than 16 layers, a beam's width <= 0, a beam
            that reaches no layer, |elevation| >= 90, rtol out of range),
            or coefficients that do not match the radii.
        NotConverged: the work limit was met before the accuracy, or the
            stack lies out of reach of the rules (named in the message).
    """
    radius = checks.reals("radii", radii)
    if radius.ndim != 1 or radius.size == 0:
        raise ArgumentError(f"radii must be a sequence of at least one "
                            f"radius (got shape {radius.shape})")
    layers = radius.size
    # The radii alone first, so that too many of them are named as such.
    zero = np.zeros(layers)
    problem = _kovre.stack_problem(radius, zero, zero, False, 0.0, 0.0, 0.0)
    if problem:
        raise ArgumentError(problem)
    inward = _coefficients("mu_in", mu_in, layers)
    outward = inward if mu_out is None else _coefficients("mu_out", mu_out,
                                                          layers)
    has_beam, width, centre = _beam(beam)
    elevation = checks.real("elevation", elevation)
    problem = _kovre.stack_problem(radius, inward, outward, has_beam, width,
                                   centre, elevation)
    if problem:
        raise ArgumentError(problem)
    angle = checks.reals("angles", angles).ravel()
    rtol = checks.rtol(rtol)
    threads = checks.count("threads", threads)
    if threads:
        threads = min(threads, max(angle.size, 1))
    columns = _kovre.layer_averages(radius, inward, outward, has_beam, width,
                                    centre, elevation, angle, rtol, threads)
    return LayerAverages(angle, columns.average, columns.error)
