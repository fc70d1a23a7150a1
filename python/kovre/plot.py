"""The plot of one case of the report: the legacy table and the converged
curve against the angle, and below them the relative difference."""

import logging
import warnings

import numpy as np

WIDTH_PX, HEIGHT_PX = 800, 600
_DPI = 100


def _figure():
    # Agg through the object interface: no display, no global state. The
    # font cache note of a first use is not a failure.
    logging.getLogger("matplotlib").setLevel(logging.ERROR)
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure
    figure = Figure(figsize=(WIDTH_PX / _DPI, HEIGHT_PX / _DPI), dpi=_DPI)
    FigureCanvasAgg(figure)
    return figure


def write_plot(f, heading, angle, legacy, converged, difference, program):
    """Writes the PNG, WIDTH_PX x HEIGHT_PX pixels, to the binary file ``f``.
    ``legacy`` or ``converged`` may be None where there are no such values."""
    figure = _figure()
    values, below = figure.subplots(
        2, 1, sharex=True, gridspec_kw={"height_ratios": [2, 1]})
    if legacy is not None:
        values.plot(angle, legacy, ".", markersize=2,
                    label=f"{program} table (legacy)")
    if converged is not None:
        values.plot(angle, converged, "-", linewidth=1, label="converged")
    values.set_ylabel("ratio (dimensionless)")
    values.legend(loc="best", fontsize="small")
    values.grid(True, linewidth=0.3)
    if difference is not None and np.isfinite(difference).any():
        below.plot(angle, 100.0 * difference, "-", linewidth=1)
    below.set_ylabel("legacy / converged - 1 (%)")
    below.set_xlabel("angle (degrees)")
    below.grid(True, linewidth=0.3)
    figure.suptitle(heading, fontsize="medium")
    with warnings.catch_warnings():
        # A character of a title that the font lacks is drawn as a box, not
        # reported.
        warnings.simplefilter("ignore")
        figure.savefig(f, format="png", dpi=_DPI)
