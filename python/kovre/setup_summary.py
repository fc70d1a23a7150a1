"""A set-up as its results describe it: lines of text for the header of a
data file, and the part of a page that lists the radiation, the beam and
each layer with its coefficient and where the coefficient came from."""

import html

from . import shared
from .setup_file import MM_PER_CM


def _number(x):
    return f"{x:.10g}"


def radiation_text(setup):
    """The radiation and its wavelength or energy, as the file gives it."""
    if setup.energy is not None:
        return f"{setup.radiation}, energy {_number(setup.energy)} keV"
    return f"{setup.radiation}, wavelength {_number(setup.wavelength)} A"


def beam_text(setup):
    """The beam's band, or that every point is reached."""
    if setup.beam is None:
        return "no beam given: every point of every layer is reached"
    return (f"width {_number(setup.beam.width)} mm, centre "
            f"{_number(setup.beam.centre)} mm")


def _mu_per_cm(layer):
    return f"{layer.mu * MM_PER_CM:.6g}"


def lines(setup):
    """The set-up in lines of text: the file, the radiation, the elevation,
    the beam, each layer (radius, coefficient in 1/cm and its source) and
    each measurement."""
    text = [f"set-up: {setup.path}",
            f"radiation: {radiation_text(setup)}",
            f"elevation: {_number(setup.elevation)} degrees",
            f"beam: {beam_text(setup)}"]
    text += [f"layer {layer.name}: radius {_number(layer.radius)} mm, mu "
             f"{_mu_per_cm(layer)} /cm; {layer.source}"
             for layer in setup.layers]
    text += [f"measurement {m.name}: layers {', '.join(m.layers)}; data "
             f"{m.data if m.data is not None else 'none'}"
             for m in setup.measurements]
    return text


def page_part(setup):
    """The lines (HTML) of a page's part on the set-up: the file, the
    radiation, the elevation, the beam and a table of the layers."""
    rows = [[shared.text_cell(layer.name),
             shared.text_cell(_number(layer.radius), True),
             shared.text_cell(_mu_per_cm(layer), True),
             shared.text_cell(layer.source)] for layer in setup.layers]
    return [
        "<h2>Set-up</h2>",
        "<p>" + "<br>".join(html.escape(t) for t in (
            f"File: {setup.path}",
            f"Radiation: {radiation_text(setup)}",
            f"Elevation of the detectors: {_number(setup.elevation)} "
            "degrees",
            f"Beam: {beam_text(setup)}")) + "</p>",
        "<p>Layers from the centre outwards; a layer absent from a "
        "measurement has coefficient 0 there.</p>",
        *shared.table(("layer", "outer radius (mm)", "mu (1/cm)",
                       "where mu came from"), rows),
    ]
