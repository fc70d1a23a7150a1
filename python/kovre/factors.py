"""The command ``factors``: for each measurement of a set-up, the average
transmission of each layer present, in a CSV and a plot, and index.html
over them all."""

import dataclasses
import html

import numpy as np

from . import measurement_factors, setup_command, setup_summary, shared
from .setup_file import FACTOR_COLUMNS

NAME = "factors"
HELP = "the averages of the layers of each measurement of a set-up"
DESCRIPTION = ("Reads the set-up file and writes, for each measurement, "
               "<name>.csv (angle, one column per layer present, error) and "
               "<name>.png of the average transmission of each layer "
               "present, and index.html.")

ANGLE, ERROR = FACTOR_COLUMNS


def _present(setup, measurement):
    """The indices of the measurement's layers in the stack."""
    return [k for k, layer in enumerate(setup.layers)
            if layer.name in measurement.layers]


def _csv(names, averages):
    lines = [",".join((ANGLE, *names, ERROR))]
    for angle, row, error in zip(averages.angle, averages.average,
                                 averages.error):
        lines.append(",".join((shared.exact_field(angle),
                               *(shared.number_field(x) for x in row),
                               shared.number_field(error, 3))))
    return ("\n".join(lines) + "\n").encode()


def _plot(measurement, names, averages):
    made = shared.figure()
    axes = made.subplots()
    for name, column in zip(names, averages.average.T):
        axes.plot(averages.angle, column, "-", linewidth=1,
                  label=shared.plain_text(name))
    axes.set_xlabel(shared.ANGLE_LABEL)
    axes.set_ylabel("average transmission of the layer")
    axes.legend(loc="best", fontsize="small")
    axes.grid(True, linewidth=0.3)
    made.suptitle(shared.plain_text(
        f"{measurement.name}: layers {', '.join(names)}"), fontsize="medium")
    return shared.png_bytes(made)


def _notes(names, averages):
    """The notes on a measurement: the layers that the beam misses."""
    missed = [name for name, column in zip(names, averages.average.T)
              if np.isnan(column).all()]
    return [f"the beam reaches no point of {', '.join(missed)}: no "
            "average"] if missed else []


def _row(measurement, pattern, notes):
    given = ("angles of the set-up" if pattern is None
             else str(measurement.data))
    return [shared.text_cell(measurement.name),
            shared.text_cell(", ".join(measurement.layers)),
            shared.text_cell(given),
            shared.lines_cell(notes),
            shared.plot_cell(measurement.name, [f"{measurement.name}.csv"])]


def _index(setup, rtol, rows):
    body = [
        f"<h1>{html.escape(setup.path.name)}: the averages of the layers of "
        "each measurement</h1>",
        "<p>For each measurement, the average transmission of each layer "
        "present over its points that the beam reaches, on the way in and "
        "out through the layers of that measurement, at the angles of its "
        f"data (or of the set-up), each to a relative accuracy of "
        f"{rtol:g}. Each CSV has the columns {ANGLE}, one per layer present "
        f"headed by its name, and {ERROR}, the largest estimated relative "
        "error of the row.</p>",
        *setup_summary.page_part(setup),
        "<h2>Measurements</h2>",
        *shared.table(("measurement", "layers present", "angles from",
                       "notes", "plot and values"), rows),
    ]
    return shared.page(f"{setup.path.name}: factors", body)


def factor_files(setup, patterns, rtol):
    """The files of the factors of every measurement of ``setup``
    (``patterns`` its data, None where there are none): {name: bytes}."""
    files, rows = {}, []
    for measurement, pattern in zip(setup.measurements, patterns):
        angles = setup.angles if pattern is None else pattern.angle
        averages = measurement_factors.averages(setup, measurement, angles,
                                                rtol)
        present = _present(setup, measurement)
        names = [setup.layers[k].name for k in present]
        shown = dataclasses.replace(averages,
                                    average=averages.average[:, present])
        files[f"{measurement.name}.csv"] = _csv(names, shown)
        files[f"{measurement.name}.png"] = _plot(measurement, names, shown)
        rows.append(_row(measurement, pattern, _notes(names, shown)))
    files["index.html"] = _index(setup, rtol, rows)
    return files


def add_arguments(parser):
    """The command line of ``factors``."""
    setup_command.add_arguments(parser, "factors")


def run(args):
    """Runs ``factors`` on the parsed command line; prints the path of
    index.html and returns 0."""
    return setup_command.run(args, factor_files)
