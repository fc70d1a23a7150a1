"""The set-up file: the radiation, the stack of layers and the measurements
of one experiment, in TOML.

    radiation = "xray"          # or "neutron"
    wavelength = 0.7107         # A (or, for X-rays, energy = 17.45, keV)
    angles = "2:150:0.05"       # degrees, for measurements without data
    elevation = 0.0             # optional, degrees
    [beam]                      # optional: without it every point is reached
    width = 0.5                 # mm
    centre = 0.0                # mm, optional
    [[layer]]                   # from the centre outwards
    name = "sample"
    radius = 0.25               # mm
    formula = "Ni"              # with density (g/cm^3), packing_fraction
    density = 8.908
    packing_fraction = 0.6
    [[layer]]
    name = "shield"
    radius = 30.0
    mu = 0.002                  # 1/cm, given; neither formula nor mu: empty
    [[measurement]]
    layers = ["sample", "shield"]
    data = "sample.xye"         # relative to the set-up file's folder
    name = "sample"             # optional: the data file's name by default

Units are converted here, once: lengths stay in millimetres as written, and
every coefficient, given or computed in 1/cm, becomes 1/mm. Whatever leaves
this module measures lengths in mm and coefficients in 1/mm.
"""

import dataclasses
import math
import pathlib
import re
import tomllib

import numpy as np

from .errors import InputError
from .materials import RADIATIONS, coefficient
from .values import decimal

MAX_BYTES = 2**20  # far beyond any set-up; bounds what is read
MM_PER_CM = 10.0
# Angles of FROM:TO:STEP: TO counts when a step lands on it up to rounding
# of (TO - FROM) / STEP, and at most MAX_ANGLES angles, as kovint takes them.
STEP_SLACK = 1e-9
MAX_ANGLES = 1_000_000
# Names of layers and measurements head columns and name files.
_NAME = re.compile(r"[A-Za-z0-9_][A-Za-z0-9_.-]*")
_NAME_RULE = "letters, digits, '_', '.' and '-', not starting with '.' or '-'"
# The columns of a table of factors beside one per layer, which no layer
# may be named.
FACTOR_COLUMNS = ("angle", "error")

_TOP_KEYS = ("radiation", "wavelength", "energy", "angles", "elevation",
             "beam", "layer", "measurement")
_BEAM_KEYS = ("width", "centre")
_LAYER_KEYS = ("name", "radius", "formula", "density", "packing_fraction",
               "mu")
_MEASUREMENT_KEYS = ("layers", "data", "name")


class SetupError(InputError):
    """A set-up file that cannot be used: one line naming the file, the key
    and the value at fault."""


@dataclasses.dataclass(frozen=True)
class Beam:
    """The band of incoming lines that the beam covers: those whose signed
    distance from the centre (left of the beam positive) lies within
    ``width`` / 2 of ``centre`` (both in mm)."""

    width: float
    centre: float


@dataclasses.dataclass(frozen=True)
class Layer:
    """One layer of the stack, out to the circle of ``radius`` (mm) from
    the previous one's.

    Attributes:
        name: the layer's name.
        radius: its outer radius in mm.
        mu: its linear attenuation coefficient in 1/mm.
        source: where the coefficient came from, one line in 1/cm: the
            material, the radiation and the library; given in the file; or
            empty.
    """

    name: str
    radius: float
    mu: float
    source: str


@dataclasses.dataclass(frozen=True)
class Measurement:
    """One measured pattern and the layers present in it.

    Attributes:
        name: its name (files of its results are named by it).
        layers: the names of the layers present, from the centre outwards.
        data: the data file, or None (the set-up's angles are used).
    """

    name: str
    layers: tuple
    data: pathlib.Path | None


@dataclasses.dataclass(frozen=True, eq=False)
class Setup:
    """A set-up file as read and checked.

    Attributes:
        path: the set-up file.
        radiation: "neutron" or "xray".
        wavelength: the wavelength in A, or None where an energy is given.
        energy: the X-ray energy in keV, or None.
        angles: the angles of ``angles`` (degrees, float64), or None.
        elevation: the detectors' elevation in degrees.
        beam: the Beam, or None: every point is reached.
        layers: the Layer of each layer, from the centre outwards.
        measurements: the Measurement of each measurement, in file order.
    """

    path: pathlib.Path
    radiation: str
    wavelength: float | None
    energy: float | None
    angles: np.ndarray | None
    elevation: float
    beam: Beam | None
    layers: tuple
    measurements: tuple


def read_setup(path):
    """Reads the set-up file at ``path`` (read once, at most MAX_BYTES) and
    checks it; the coefficients of materials are computed at its radiation.

    Raises:
        SetupError: the file cannot be read or is not TOML (with its line),
            a key is missing, unknown or of the wrong type, a value is out
            of range, radii do not increase, names repeat, a measurement
            names an unknown layer, a material is unknown, the beam misses
            every layer; the message names the file, the key and the value.
    """
    return _Reader(pathlib.Path(path)).setup()


def correction_chain(setup):
    """Checks that the measurements of ``setup`` can be corrected one from
    the next, and returns the index (into setup.layers) of the layer that
    each measurement adds to the next one's: its innermost.

    The rule: each measurement has a data file; each holds the next one's
    layers plus exactly one more, inside all of them; the last holds one
    layer; the beam reaches the first measurement's innermost layer.

    Raises:
        SetupError: naming the measurement that breaks the rule.
    """
    fail = _Reader(setup.path).fail
    index = {layer.name: k for k, layer in enumerate(setup.layers)}
    ms = setup.measurements
    for j, m in enumerate(ms):
        if m.data is None:
            fail(_measurement_at(j, m), "data is missing: the correction "
                 "reads the pattern of every measurement")
    if len(ms[-1].layers) != 1:
        fail(_measurement_at(len(ms) - 1, ms[-1]), "the last measurement "
             f"must hold one layer (it holds {_names(ms[-1].layers)})")
    for j in range(len(ms) - 1):
        held, next_held = set(ms[j].layers), set(ms[j + 1].layers)
        added = held - next_held
        innermost = min(index[name] for name in next_held)
        if not (next_held <= held and len(added) == 1
                and index[added.pop()] < innermost):
            fail(_measurement_at(j, ms[j]), "must hold the layers of "
                 f"{_measurement_at(j + 1, ms[j + 1])} "
                 f"({_names(ms[j + 1].layers)}) and one more inside them "
                 f"(it holds {_names(ms[j].layers)})")
    chain = tuple(index[m.layers[0]] for m in ms)
    sample = setup.layers[chain[0]]
    if setup.beam and not _reaches(setup.beam, sample.radius):
        fail("beam", f"misses the layer {sample.name!r} that "
             f"{_measurement_at(0, ms[0])} adds")
    return chain


def _key(where, key):
    return f"{where}: {key}" if where else key


def _measurement_at(j, m):
    return f"measurement {j + 1} ({m.name!r})"


def _names(names):
    return ", ".join(names)


def _reaches(beam, radius):
    """Whether the band of ``beam`` holds a line that crosses the circle of
    ``radius``: it then reaches the layer just inside that circle and every
    layer outside it."""
    return (beam.centre - beam.width / 2 < radius
            and beam.centre + beam.width / 2 > -radius)


def angle_range(text):
    """The angles of ``FROM:TO:STEP`` (degrees): from FROM by STEP up to TO,
    TO included when a step lands on it. Returns (angles, problem): the
    float64 array and "", or None and what is wrong."""
    parts = text.split(":")
    numbers = [decimal(p) for p in parts]
    if len(parts) != 3 or None in numbers:
        return None, "must be FROM:TO:STEP, three decimal numbers"
    start, stop, step = numbers
    if not step > 0:
        return None, "STEP must be greater than 0"
    if stop < start:
        return None, "TO must not be less than FROM"
    # In floats: the quotient may overflow, or lie beyond any int.
    count = np.floor((stop - start) / step + STEP_SLACK) + 1
    if not count <= MAX_ANGLES:
        return None, (f"must give at most {MAX_ANGLES} angles (gives "
                      f"{count:.17g})")
    return start + step * np.arange(int(count), dtype=np.float64), ""


class _Reader:
    """Reads one set-up file; every failure names it."""

    def __init__(self, path):
        self.path = path

    def fail(self, where, problem, value=None):
        """Raises the SetupError of ``problem`` at ``where`` (a key, or ""
        for the whole file), showing ``value`` when given."""
        got = "" if value is None else f" (got {value!r})"
        at = f" {where}:" if where else ""
        raise SetupError(f"{self.path}:{at} {problem}{got}")

    def setup(self):
        top = self._toml()
        self._known(top, "", _TOP_KEYS)
        radiation = self._string(top, "", "radiation")
        if radiation not in RADIATIONS:
            self.fail("radiation", "must be 'neutron' or 'xray'", radiation)
        wavelength, energy = self._wavelength_and_energy(top, radiation)
        angles = None
        if "angles" in top:
            angles, problem = angle_range(self._string(top, "", "angles"))
            if problem:
                self.fail("angles", problem, top["angles"])
        elevation = self._number(top, "", "elevation", default=0.0)
        if not abs(elevation) < 90.0:
            self.fail("elevation", "must lie between -90 and 90 degrees",
                      top["elevation"])
        beam = self._beam(top)
        layers = self._layers(top, radiation, wavelength, energy)
        if beam and not _reaches(beam, layers[-1].radius):
            self.fail("beam", "the band of width and centre misses the "
                      f"outer circle (radius {layers[-1].radius:g} mm)")
        measurements = self._measurements(top, layers, angles is not None)
        return Setup(self.path, radiation, wavelength, energy, angles,
                     elevation, beam, layers, measurements)

    def _toml(self):
        try:
            with open(self.path, "rb") as f:
                data = f.read(MAX_BYTES + 1)
        except OSError as e:
            self.fail("", e.strerror or str(e))
        if len(data) > MAX_BYTES:
            self.fail("", f"larger than {MAX_BYTES // 2**20} MiB")
        try:
            return tomllib.loads(data.decode("utf-8"))
        except UnicodeDecodeError as e:
            self.fail("", f"not UTF-8 text (byte {e.start + 1})")
        except tomllib.TOMLDecodeError as e:
            self.fail("", f"not valid TOML: {e}")

    def _wavelength_and_energy(self, top, radiation):
        given = [key for key in ("wavelength", "energy") if key in top]
        if len(given) != 1:
            self.fail("", "give exactly one of wavelength (A) and energy "
                      f"(keV) (got {' and '.join(given) or 'neither'})")
        if radiation == "neutron" and given == ["energy"]:
            self.fail("energy", "neutrons take a wavelength in A, not an "
                      "energy", top["energy"])
        value = self._number(top, "", given[0])
        if not value > 0:
            self.fail(given[0], "must be greater than 0", value)
        return (value, None) if given == ["wavelength"] else (None, value)

    def _beam(self, top):
        beam = top.get("beam")
        if beam is None:
            return None
        if not isinstance(beam, dict):
            self.fail("beam", "must be a table [beam]", beam)
        self._known(beam, "beam", _BEAM_KEYS)
        width = self._number(beam, "beam", "width")
        if not width > 0:
            self.fail("beam: width", "must be greater than 0", width)
        return Beam(width, self._number(beam, "beam", "centre", default=0.0))

    def _layers(self, top, radiation, wavelength, energy):
        layers = []
        for k, table in enumerate(self._tables(top, "layer")):
            where = f"layer {k + 1}"
            self._known(table, where, _LAYER_KEYS)
            name = self._name(table, where, "name")
            if name in FACTOR_COLUMNS:
                self.fail(f"{where}: name", "names a column of the factors' "
                          "table beside the layers", name)
            where = f"layer {k + 1} ({name!r})"
            if name in (layer.name for layer in layers):
                self.fail(f"{where}: name", "is the name of an earlier layer")
            radius = self._number(table, where, "radius")
            if not layers and not radius > 0:
                self.fail(f"{where}: radius", "must be greater than 0", radius)
            if layers and not radius > layers[-1].radius:
                self.fail(f"{where}: radius", "must be greater than the "
                          f"radius of the layer inside, {layers[-1].radius:g}"
                          " mm", radius)
            mu, source = self._coefficient(table, where, radiation,
                                           wavelength, energy)
            layers.append(Layer(name, radius, mu / MM_PER_CM, source))
        return tuple(layers)

    def _coefficient(self, table, where, radiation, wavelength, energy):
        """The layer's coefficient in 1/cm and where it came from."""
        if "formula" not in table:
            for key in ("density", "packing_fraction"):
                if key in table:
                    self.fail(f"{where}: {key}", "is given without formula")
            if "mu" not in table:
                return 0.0, "empty: neither formula nor mu given"
            mu = self._number(table, where, "mu")
            if not mu >= 0:
                self.fail(f"{where}: mu", "must not be negative", mu)
            return mu, f"{mu:g} /cm given"
        if "mu" in table:
            self.fail(f"{where}: mu", "is given beside formula: give one of "
                      "them")
        formula = self._string(table, where, "formula")
        density = self._number(table, where, "density")
        packing = self._number(table, where, "packing_fraction", default=1.0)
        try:
            c = coefficient(formula, density, radiation=radiation,
                            wavelength=wavelength, energy=energy,
                            packing_fraction=packing)
        except ValueError as e:
            self.fail(where, str(e))
        return float(c.mu), c.description()

    def _measurements(self, top, layers, have_angles):
        order = {layer.name: k for k, layer in enumerate(layers)}
        measurements, taken = [], {}
        for j, table in enumerate(self._tables(top, "measurement")):
            where = f"measurement {j + 1}"
            self._known(table, where, _MEASUREMENT_KEYS)
            present = self._layer_names(table, where, order)
            data = None
            if "data" in table:
                if not self._string(table, where, "data"):
                    self.fail(f"{where}: data", "is empty")
                data = self.path.parent / table["data"]
            if "name" in table:
                name = self._name(table, where, "name")
            elif data is None:
                self.fail(f"{where}: name", "is missing: a measurement "
                          "without data needs a name")
            elif not _NAME.fullmatch(data.stem):
                self.fail(f"{where}: data", "has a name that cannot name its "
                          f"results ({_NAME_RULE}): give name",
                          table["data"])
            else:
                name = data.stem
            if data is None and not have_angles:
                self.fail(f"{where}", "has no data: give angles at the top "
                          "of the file")
            if name.lower() in taken:
                self.fail(f"{where}: name", "names an earlier measurement "
                          f"too ({taken[name.lower()]!r}, ignoring case)",
                          name)
            taken[name.lower()] = name
            measurements.append(Measurement(name, present, data))
        return tuple(measurements)

    def _layer_names(self, table, where, order):
        names = table.get("layers")
        if names is None:
            self.fail(f"{where}: layers", "is missing")
        if (not isinstance(names, list) or not names
                or not all(isinstance(n, str) for n in names)):
            self.fail(f"{where}: layers", "must be a list of layer names",
                      names)
        for name in names:
            if name not in order:
                self.fail(f"{where}: layers", "names no layer", name)
            if names.count(name) > 1:
                self.fail(f"{where}: layers", "names a layer twice", name)
        return tuple(sorted(names, key=order.get))

    def _tables(self, top, key):
        tables = top.get(key)
        if tables is None:
            self.fail(key, f"is missing: give at least one [[{key}]]")
        if (not isinstance(tables, list) or not tables
                or not all(isinstance(t, dict) for t in tables)):
            self.fail(key, f"must be tables, each [[{key}]]")
        return tables

    def _known(self, table, where, keys):
        for key in table:
            if key not in keys:
                self.fail(where, f"unknown key {key!r} (known: "
                          f"{', '.join(keys)})")

    def _value(self, table, where, key, default):
        if key in table:
            return table[key]
        if default is None:
            self.fail(_key(where, key), "is missing")
        return default

    def _number(self, table, where, key, default=None):
        """A finite number (TOML integer or float) as a float."""
        value = self._value(table, where, key, default)
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            self.fail(_key(where, key), "must be a number",
                      value)
        if not math.isfinite(value):
            self.fail(_key(where, key), "must be finite",
                      value)
        return float(value)

    def _string(self, table, where, key):
        value = self._value(table, where, key, None)
        if not isinstance(value, str):
            self.fail(_key(where, key), "must be a string",
                      value)
        return value

    def _name(self, table, where, key):
        value = self._string(table, where, key)
        if not _NAME.fullmatch(value):
            self.fail(f"{where}: {key}", f"must be made of {_NAME_RULE}",
                      value)
        return value
