"""The factors of a set-up's measurements: for each measurement, the average
transmission of every layer of the stack with only that measurement's
layers in place.

A layer absent from a measurement is empty space there, coefficient 0: its
circles still bound the layers around it, and the beam and the paths are
those of the whole stack.
"""

import numpy as np

from .errors import ArgumentError, InputError, NotConverged
from .layers import layer_averages


def coefficients(setup, measurement):
    """The coefficient of each layer of the stack in ``measurement`` (1/mm,
    from the centre outwards): the layer's own where it is present, 0 where
    it is absent."""
    present = set(measurement.layers)
    return np.array([layer.mu if layer.name in present else 0.0
                     for layer in setup.layers])


def averages(setup, measurement, angles, rtol):
    """The LayerAverages of every layer of the stack of ``setup`` at
    ``angles`` (degrees) in ``measurement``, each to the relative accuracy
    ``rtol``.

    Raises:
        InputError: the averages cannot be had to that accuracy, or the
            stack is beyond what they take (more layers than they allow),
            naming the set-up file and the measurement.
    """
    beam = None if setup.beam is None else (setup.beam.width,
                                            setup.beam.centre)
    try:
        return layer_averages([layer.radius for layer in setup.layers],
                              coefficients(setup, measurement), angles,
                              beam=beam, elevation=setup.elevation,
                              rtol=rtol)
    except (ArgumentError, NotConverged) as e:
        raise InputError(f"{setup.path}: the averages of measurement "
                         f"{measurement.name!r}: {e}") from None
