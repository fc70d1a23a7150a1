"""The command ``correct``: the scattering of the sample alone, unattenuated,
from nested measurements, as corrected.xye, corrected.png and index.html.

Measurement j holds the layers of measurement j + 1 and one more inside
them; the last holds one layer. With A_k^(j) the average transmission of
layer k with the layers of measurement j present, and S_k the scattering of
layer k alone, measurement j is I_j = sum over its layers k of
A_k^(j) S_k; kovre.correction solves these from the last measurement back
to the first. The sample is the layer that the first measurement adds.
"""

import html

import numpy as np

from . import (correction, measurement_factors, setup_command, setup_summary,
               shared)
from .errors import InputError
from .setup_file import correction_chain

NAME = "correct"
HELP = "the sample's scattering alone, from nested measurements"
DESCRIPTION = ("Reads the set-up file and its measurements, nested from the "
               "sample's outwards, and writes the scattering of the sample "
               "alone, unattenuated, as corrected.xye and corrected.png, "
               "and index.html.")

STEM = "corrected"
DATA_FILE = f"{STEM}.xye"
PLOT_FILE = f"{STEM}.png"


def _aligned(setup, patterns):
    """The patterns on the first one's angles (correction.Aligned)."""
    try:
        return correction.align([p.angle for p in patterns],
                                [p.intensity for p in patterns],
                                [p.uncertainty for p in patterns])
    except ValueError as e:
        named = ", ".join(f"{j + 1} {p.path}" for j, p in enumerate(patterns))
        raise InputError(f"{setup.path}: {e} (patterns {named})") from None


def _factors(setup, chain, angles, rtol):
    """A[j][i], the average of the layer that measurement i adds with the
    layers of measurement j present, for i >= j (NaN below): (M, M, n)."""
    count = len(chain)
    factors = np.full((count, count, angles.size), np.nan)
    for j, measurement in enumerate(setup.measurements):
        averages = measurement_factors.averages(setup, measurement, angles,
                                                rtol).average
        for i in range(j, count):
            factors[j, i] = averages[:, chain[i]]
    return factors


def _solved(setup, aligned, factors):
    try:
        return correction.solve_nested(aligned.angle, aligned.intensity,
                                       factors, aligned.uncertainty)
    except ValueError as e:
        raise InputError(f"{setup.path}: {e}") from None


def _kept_text(setup, aligned):
    kept = aligned.angle.size
    first = setup.measurements[0].name
    return (f"{kept} of the {kept + aligned.dropped} angles of measurement "
            f"{first!r} kept; {aligned.dropped} dropped, outside the range "
            "of another measurement's angles")


def _uncertainty_text(setup, patterns):
    missing = [m.name for m, p in zip(setup.measurements, patterns)
               if p.uncertainty is None]
    if missing:
        return ("no uncertainty: the data of " + ", ".join(missing)
                + " have no third column")
    return ("uncertainty: propagated from the data's uncertainties, "
            "assuming independent errors, linear interpolation included")


def _xye(setup, sample, rtol, notes, corrected):
    header = [f"The scattering of layer {sample.name!r} alone, "
              "unattenuated, from nested measurements (python3 -m kovre "
              "correct)",
              *setup_summary.lines(setup),
              f"rtol: {rtol:g} (relative accuracy of the averages)", *notes,
              "columns: angle (degrees), scattering"
              + ("" if corrected.uncertainty is None else ", uncertainty")]
    columns = [corrected.angle, corrected.scattering[0]]
    if corrected.uncertainty is not None:
        columns.append(corrected.uncertainty[0])
    lines = [f"# {line}" for line in header]
    lines += [" ".join((shared.exact_field(angle),
                        *(shared.number_field(x) for x in values)))
              for angle, *values in zip(*columns)]
    return ("\n".join(lines) + "\n").encode()


def _plot(sample, measured, corrected):
    made = shared.figure()
    axes = made.subplots()
    angle, value = corrected.angle, corrected.scattering[0]
    axes.plot(angle, measured, "-", linewidth=1, label="measured")
    axes.plot(angle, corrected.subtracted, "-", linewidth=1,
              label="subtracted: the other layers' scattering, attenuated")
    axes.plot(angle, value, "-", linewidth=1,
              label=shared.plain_text(f"corrected: {sample.name} alone"))
    if corrected.uncertainty is not None:
        spread = corrected.uncertainty[0]
        axes.fill_between(angle, value - spread, value + spread, alpha=0.3,
                          linewidth=0, label="corrected +- 1 uncertainty")
    axes.set_xlabel(shared.ANGLE_LABEL)
    axes.set_ylabel("intensity (the data's unit)")
    axes.legend(loc="best", fontsize="small")
    axes.grid(True, linewidth=0.3)
    made.suptitle(shared.plain_text(
        f"{sample.name}: measured, subtracted, corrected"), fontsize="medium")
    return shared.png_bytes(made)


def _measurement_rows(setup, chain, patterns):
    return [[shared.text_cell(m.name), shared.text_cell(", ".join(m.layers)),
             shared.text_cell(setup.layers[k].name),
             shared.text_cell(str(m.data)),
             shared.text_cell(str(p.angle.size), True)]
            for m, k, p in zip(setup.measurements, chain, patterns)]


def _index(setup, sample, rtol, notes, rows):
    body = [
        f"<h1>{html.escape(setup.path.name)}: the scattering of "
        f"{html.escape(sample.name)} alone</h1>",
        "<p>Each measurement j is the sum over its layers k of "
        "A_k^(j) S_k: S_k the scattering of layer k alone, unattenuated, "
        "and A_k^(j) the average transmission of layer k with the layers "
        "of measurement j present, each to a relative accuracy of "
        f"{rtol:g}. Solved from the last measurement back to the first; "
        "the others are interpolated linearly onto the first one's "
        "angles.</p>",
        "<p>" + "<br>".join(html.escape(n) for n in notes) + "</p>",
        "<table><tr>" + shared.plot_cell(STEM, [DATA_FILE]) + "</tr></table>",
        *setup_summary.page_part(setup),
        "<h2>Measurements</h2>",
        *shared.table(("measurement", "layers present", "layer it adds",
                       "data", "angles in the data"), rows),
    ]
    return shared.page(f"{setup.path.name}: corrected", body)


def correction_files(setup, patterns, rtol):
    """The files of the correction of ``setup``'s measurements
    (``patterns`` their data): {name: bytes}.

    Raises:
        InputError: measurements that are not nested, patterns that do not
            overlap, or averages that cannot be had or divided by.
    """
    chain = correction_chain(setup)
    aligned = _aligned(setup, patterns)
    factors = _factors(setup, chain, aligned.angle, rtol)
    corrected = _solved(setup, aligned, factors)
    sample = setup.layers[chain[0]]
    notes = [_kept_text(setup, aligned), _uncertainty_text(setup, patterns)]
    return {
        DATA_FILE: _xye(setup, sample, rtol, notes, corrected),
        PLOT_FILE: _plot(sample, aligned.intensity[0], corrected),
        "index.html": _index(setup, sample, rtol, notes,
                             _measurement_rows(setup, chain, patterns)),
    }


def add_arguments(parser):
    """The command line of ``correct``."""
    setup_command.add_arguments(parser, "corrected")


def run(args):
    """Runs ``correct`` on the parsed command line; prints the path of
    index.html and returns 0."""
    return setup_command.run(args, correction_files)
