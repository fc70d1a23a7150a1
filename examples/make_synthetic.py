"""Makes the synthetic data files of the correction example: NOT
measurements.

For each measurement of examples/correction/setup.toml, the intensity at
each angle of its own grid is the sum over the layers present of a made-up
scattering curve S_k of that layer times the converged average of the layer
(kovre's averages with that measurement's layers present), in counts, with
Poisson noise; the third column is the square root of the counts. The
grids of the three measurements differ, so that the correction has to
interpolate and drop angles.

    PYTHONPATH=<build>/python /usr/bin/python3 examples/make_synthetic.py
"""

import pathlib

import numpy as np

from kovre import measurement_factors, setup_file

FOLDER = pathlib.Path(__file__).resolve().parent / "correction"
# The grid (FROM, TO, STEP in degrees) of each measurement's data.
GRIDS = {"sample": (3.0, 120.0, 0.5), "empty": (4.0, 125.0, 0.6),
         "shield": (2.0, 118.0, 0.8)}
WAVELENGTH = 0.7107  # A, as in the set-up
# d-spacings (A) and made-up heights of a few reflections of haematite.
REFLECTIONS = ((3.684, 900.0), (2.700, 3000.0), (2.519, 2300.0),
               (2.207, 600.0), (1.840, 1100.0), (1.694, 1300.0),
               (1.486, 900.0), (1.453, 800.0), (1.164, 400.0),
               (1.103, 500.0))
PEAK_WIDTH = 0.35  # degrees, standard deviation
# Counts per unit of the curves: enough that the peaks stand out of the
# noise.
COUNTS = 20.0
RTOL = 1e-8


def sample_curve(angle):
    """Bragg peaks on a falling background, weaker at high angles."""
    curve = 400.0 * np.exp(-angle / 60.0) + 60.0
    for d, height in REFLECTIONS:
        centre = 2.0 * np.degrees(np.arcsin(WAVELENGTH / (2.0 * d)))
        curve += height * np.exp(-0.5 * ((angle - centre) / PEAK_WIDTH)**2)
    return curve * np.exp(-(angle / 150.0)**2)


def capillary_curve(angle):
    """The broad humps of a glass."""
    return (250.0 * np.exp(-0.5 * ((angle - 9.0) / 2.5)**2)
            + 80.0 * np.exp(-0.5 * ((angle - 19.0) / 5.0)**2) + 15.0)


def shield_curve(angle):
    """A smooth background, strongest forward."""
    return 5.0 + 15.0 * np.exp(-angle / 15.0)


CURVES = {"sample": sample_curve, "capillary": capillary_curve,
          "shield": shield_curve}


def write(measurement, angle, counts):
    lines = [
        "# SYNTHETIC DATA, not a measurement: made by "
        "examples/make_synthetic.py",
        "# from made-up scattering curves of the layers, each attenuated by "
        "its converged average, with Poisson noise.",
        f"# measurement {measurement.name}: layers "
        f"{', '.join(measurement.layers)}",
        "# angle (degrees), intensity (counts), uncertainty (counts)",
    ]
    lines += [f"{a:.2f} {c:d} {np.sqrt(max(c, 1)):.3f}"
              for a, c in zip(angle, counts)]
    measurement.data.write_text("\n".join(lines) + "\n")


def main():
    setup = setup_file.read_setup(FOLDER / "setup.toml")
    names = [layer.name for layer in setup.layers]
    rng = np.random.default_rng(2024)
    for measurement in setup.measurements:
        start, stop, step = GRIDS[measurement.name]
        angle = np.round(np.arange(start, stop + step / 2, step), 6)
        averages = measurement_factors.averages(setup, measurement, angle,
                                                RTOL).average
        expected = sum(averages[:, names.index(name)] * CURVES[name](angle)
                       for name in measurement.layers)
        write(measurement, angle, rng.poisson(COUNTS * expected))
        print(measurement.data)


if __name__ == "__main__":
    main()
