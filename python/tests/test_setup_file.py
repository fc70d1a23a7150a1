"""Set-up files read and checked: what a good one gives, in which units,
and every bad input refused in one line that names the file, the key and
the value."""

import numpy as np
import pytest

import kovre
from kovre import setup_file

# Three layers and the three nested measurements of a correction: the
# sample in its capillary in a shield, the empty capillary in the shield,
# the shield alone.
GOOD = """\
radiation = "xray"
energy = 17.45
angles = "2:3:0.25"
elevation = 10
[beam]
width = 0.5
centre = 0.1
[[layer]]
name = "sample"
radius = 0.25
formula = "Ni"
density = 8.908
packing_fraction = 0.6
[[layer]]
name = "capillary"
radius = 0.26
formula = "SiO2"
density = 2.2
[[layer]]
name = "shield"
radius = 30
mu = 0.002
[[measurement]]
layers = ["shield", "sample", "capillary"]
data = "data/sample.xye"
[[measurement]]
layers = ["capillary", "shield"]
data = "data/empty.xye"
name = "empty_capillary"
[[measurement]]
layers = ["shield"]
data = "/elsewhere/shield.xye"
"""


@pytest.fixture
def write_setup(tmp_path):
    """Writes ``GOOD`` with each (old, new) replacement, or ``text``, as
    set-up/setup.toml; returns its path."""
    folder = tmp_path / "set-up"
    folder.mkdir()

    def write(*replacements, text=None):
        if text is None:
            text = GOOD
            for old, new in replacements:
                assert old in text
                text = text.replace(old, new, 1)
        path = folder / "setup.toml"
        path.write_text(text)
        return path
    return write


def test_a_good_set_up(write_setup):
    path = write_setup()
    s = setup_file.read_setup(path)
    assert (s.path, s.radiation, s.wavelength, s.energy) == (
        path, "xray", None, 17.45)
    np.testing.assert_array_equal(s.angles, [2.0, 2.25, 2.5, 2.75, 3.0])
    assert s.elevation == 10.0
    assert s.beam == setup_file.Beam(width=0.5, centre=0.1)
    assert [(x.name, x.radius) for x in s.layers] == [
        ("sample", 0.25), ("capillary", 0.26), ("shield", 30.0)]
    # Coefficients in 1/mm, from 1/cm given or computed.
    nickel = kovre.attenuation("Ni", 8.908 * 0.6, radiation="xray",
                               energy=17.45)
    assert s.layers[0].mu == pytest.approx(nickel / 10, rel=1e-12)
    assert s.layers[2].mu == pytest.approx(0.0002, rel=1e-15)
    assert "Ni, 8.908 g/cm^3 x packing fraction 0.6" in s.layers[0].source
    assert "xraylib" in s.layers[1].source
    assert s.layers[2].source == "0.002 /cm given"
    # Layers from the centre outwards however listed; data beside the
    # set-up file unless absolute; names from the data files by default.
    assert s.measurements == (
        setup_file.Measurement("sample", ("sample", "capillary", "shield"),
                               path.parent / "data" / "sample.xye"),
        setup_file.Measurement("empty_capillary", ("capillary", "shield"),
                               path.parent / "data" / "empty.xye"),
        setup_file.Measurement("shield", ("shield",),
                               path.parent / "/elsewhere/shield.xye"))
    assert str(s.measurements[2].data) == "/elsewhere/shield.xye"
    assert setup_file.correction_chain(s) == (0, 1, 2)


def test_neutrons_an_empty_core_and_defaults(write_setup):
    path = write_setup(text="""\
radiation = "neutron"
wavelength = 1.8
[[layer]]
name = "core"
radius = 2
[[layer]]
name = "sample"
radius = 3
formula = "V"
density = 6.11
[[measurement]]
layers = ["sample"]
data = "v.dat"
""")
    s = setup_file.read_setup(path)
    assert (s.wavelength, s.energy, s.angles, s.elevation, s.beam) == (
        1.8, None, None, 0.0, None)
    assert s.layers[0].mu == 0.0 and s.layers[0].source.startswith("empty")
    assert s.layers[1].mu == pytest.approx(0.0736, rel=0.02)
    assert "periodictable" in s.layers[1].source
    assert setup_file.correction_chain(s) == (1,)


@pytest.mark.parametrize("text,count", [
    ("0:1:0.3", 4),      # 0.9 is the last step below 1
    ("0:0.3:0.1", 4),    # 0.3 / 0.1 rounds below 3: 0.3 still counts
    ("10:10:1", 1),
    ("-5:5:2.5", 5),
])
def test_angle_ranges(text, count):
    angles, problem = setup_file.angle_range(text)
    assert problem == ""
    start, _, step = map(float, text.split(":"))
    np.testing.assert_allclose(angles, start + step * np.arange(count))


# Each row: replacements in GOOD (or a whole text), and the message after
# "<path>: ".
REFUSED = [
    ([("energy = 17.45", "energy = 17.45\nradius = 3")],
     "unknown key 'radius' (known: radiation, wavelength, energy, angles, "
     "elevation, beam, layer, measurement)"),
    ([("centre = 0.1", "center = 0.1")],
     "beam: unknown key 'center' (known: width, centre)"),
    ([('name = "capillary"', 'name = "capillary"\nthickness = 1')],
     "layer 2: unknown key 'thickness'"),
    ([('name = "empty_capillary"', 'nam = "x"')],
     "measurement 2: unknown key 'nam'"),
    ([('radiation = "xray"\n', "")], "radiation: is missing"),
    ([('radiation = "xray"', 'radiation = "gamma"')],
     "radiation: must be 'neutron' or 'xray' (got 'gamma')"),
    ([('radiation = "xray"', "radiation = 1")],
     "radiation: must be a string (got 1)"),
    ([("energy = 17.45\n", "")],
     "give exactly one of wavelength (A) and energy (keV) (got neither)"),
    ([("energy = 17.45", "energy = 17.45\nwavelength = 0.71")],
     "(got wavelength and energy)"),
    ([("energy = 17.45", "energy = 0")],
     "energy: must be greater than 0 (got 0.0)"),
    ([("energy = 17.45", "energy = nan")], "energy: must be finite (got nan)"),
    ([("energy = 17.45", 'energy = "17.45"')],
     "energy: must be a number (got '17.45')"),
    ([("energy = 17.45", "energy = true")],
     "energy: must be a number (got True)"),
    ([('radiation = "xray"', 'radiation = "neutron"')],
     "energy: neutrons take a wavelength in A, not an energy (got 17.45)"),
    ([('angles = "2:3:0.25"', 'angles = "2:3"')],
     "angles: must be FROM:TO:STEP, three decimal numbers (got '2:3')"),
    ([('angles = "2:3:0.25"', 'angles = "2:3:0"')],
     "angles: STEP must be greater than 0 (got '2:3:0')"),
    ([('angles = "2:3:0.25"', 'angles = "3:2:1"')],
     "angles: TO must not be less than FROM"),
    ([('angles = "2:3:0.25"', 'angles = "0:180:1e-4"')],
     "angles: must give at most 1000000 angles (gives 1800001)"),
    ([('angles = "2:3:0.25"', 'angles = "-1e308:1e308:1e-300"')],
     "angles: must give at most 1000000 angles (gives inf)"),
    ([('angles = "2:3:0.25"', 'angles = "2:nan:1"')], "three decimal"),
    ([("elevation = 10", "elevation = 90")],
     "elevation: must lie between -90 and 90 degrees (got 90)"),
    ([("width = 0.5", "width = -0.5")],
     "beam: width: must be greater than 0 (got -0.5)"),
    ([("width = 0.5\n", "")], "beam: width: is missing"),
    ([("[beam]\nwidth = 0.5\ncentre = 0.1\n", "beam = 3\n")],
     "beam: must be a table [beam] (got 3)"),
    ([("centre = 0.1", "centre = 30.3")],
     "beam: the band of width and centre misses the outer circle "
     "(radius 30 mm)"),
    ([("radius = 0.25", "radius = 0")],
     "layer 1 ('sample'): radius: must be greater than 0 (got 0.0)"),
    ([("radius = 0.26", "radius = 0.25")],
     "layer 2 ('capillary'): radius: must be greater than the radius of the "
     "layer inside, 0.25 mm (got 0.25)"),
    ([("radius = 30", "radius = 0.1")], "layer 3 ('shield'): radius: must "
     "be greater than the radius of the layer inside, 0.26 mm (got 0.1)"),
    ([("radius = 0.26\n", "")], "layer 2 ('capillary'): radius: is missing"),
    ([('name = "capillary"', 'name = "sample"')],
     "layer 2 ('sample'): name: is the name of an earlier layer"),
    ([('name = "capillary"', 'name = "glass capillary"')],
     "layer 2: name: must be made of letters, digits, '_', '.' and '-', not "
     "starting with '.' or '-' (got 'glass capillary')"),
    ([('name = "capillary"', 'name = "error"')],
     "layer 2: name: names a column of the factors' table beside the layers "
     "(got 'error')"),
    ([('name = "sample"\n', "")], "layer 1: name: is missing"),
    ([("mu = 0.002", "mu = -0.002")],
     "layer 3 ('shield'): mu: must not be negative (got -0.002)"),
    ([("mu = 0.002", 'formula = "Al"\nmu = 0.002')],
     "layer 3 ('shield'): mu: is given beside formula: give one of them"),
    ([("mu = 0.002", "density = 2.7")],
     "layer 3 ('shield'): density: is given without formula"),
    ([("density = 2.2\n", "")],
     "layer 2 ('capillary'): density: is missing"),
    ([('formula = "SiO2"', 'formula = "SiXx2"')],
     "layer 2 ('capillary'): unknown element 'Xx' in formula 'SiXx2'"),
    ([('formula = "SiO2"', 'formula = "Si(O2"')],
     "layer 2 ('capillary'): malformed formula 'Si(O2'"),
    ([("packing_fraction = 0.6", "packing_fraction = 1.5")],
     "layer 1 ('sample'): packing_fraction must be greater than 0 and at "
     "most 1 (got 1.5)"),
    ([("energy = 17.45", "energy = 5000")],
     "layer 1 ('sample'): xraylib has no attenuation of 'Ni' at 5000.0 keV"),
    ([('layers = ["shield"]', 'layers = ["shield", "lid"]')],
     "measurement 3: layers: names no layer (got 'lid')"),
    ([('layers = ["shield"]', 'layers = ["shield", "shield"]')],
     "measurement 3: layers: names a layer twice (got 'shield')"),
    ([('layers = ["shield"]', "layers = []")],
     "measurement 3: layers: must be a list of layer names (got [])"),
    ([('layers = ["shield"]', 'layers = "shield"')],
     "measurement 3: layers: must be a list of layer names (got 'shield')"),
    ([('layers = ["shield"]\n', "")], "measurement 3: layers: is missing"),
    ([('data = "data/empty.xye"', 'data = ""')],
     "measurement 2: data: is empty"),
    ([('data = "data/empty.xye"\n', "")],
     # Without data a measurement takes the angles; it still needs a name.
     None),
    ([('data = "data/sample.xye"\n', ""), ('angles = "2:3:0.25"\n', "")],
     "measurement 1: name: is missing: a measurement without data needs a "
     "name"),
    ([('data = "data/empty.xye"\n', ""), ('angles = "2:3:0.25"\n', "")],
     "measurement 2: has no data: give angles at the top of the file"),
    ([('data = "data/sample.xye"', 'data = "data/my sample.xye"')],
     "measurement 1: data: has a name that cannot name its results"),
    ([('"/elsewhere/shield.xye"', '"other/Sample.dat"')],
     "measurement 3: name: names an earlier measurement too ('sample', "
     "ignoring case) (got 'Sample')"),
    ([("[[measurement]]", "[[measurements]]")],
     "unknown key 'measurements'"),
    ([("energy = 17.45", "energy = 17.45 17")], "not valid TOML: "),
    ([("width = 0.5", "width = 0.5\nwidth = 0.6")],
     "not valid TOML: Cannot overwrite a value (at line 7, column 12)"),
]


@pytest.mark.parametrize("replacements,message", REFUSED)
def test_refused(write_setup, replacements, message):
    path = write_setup(*replacements)
    if message is None:
        setup_file.read_setup(path)
        return
    with pytest.raises(setup_file.SetupError) as raised:
        setup_file.read_setup(path)
    text = str(raised.value)
    assert text.startswith(f"{path}: ") and "\n" not in text
    assert message in text
    assert isinstance(raised.value, ValueError)


@pytest.mark.parametrize("top,tables,message", [
    ("", "", "layer: is missing: give at least one [[layer]]"),
    ("layer = 5\n", "", "layer: must be tables, each [[layer]]"),
    ("layer = []\n", "", "layer: must be tables, each [[layer]]"),
    ("", "[layer]\nname = 'sample'\n", "layer: must be tables, each "
     "[[layer]]"),
])
def test_layers_that_are_not_tables(write_setup, top, tables, message):
    before_layers, after = GOOD.split("[[layer]]", 1)
    text = (top + before_layers + tables + "[[measurement]]"
            + after.split("[[measurement]]", 1)[1])
    with pytest.raises(setup_file.SetupError) as raised:
        setup_file.read_setup(write_setup(text=text))
    assert message in str(raised.value)


def test_files_that_cannot_be_read(tmp_path):
    with pytest.raises(setup_file.SetupError,
                       match="none.toml: No such file or directory"):
        setup_file.read_setup(tmp_path / "none.toml")
    bad = tmp_path / "latin1.toml"
    bad.write_bytes(b'radiation = "x\xe9ray"\n')
    with pytest.raises(setup_file.SetupError, match="not UTF-8 text"):
        setup_file.read_setup(bad)
    with pytest.raises(setup_file.SetupError,
                       match="/dev/zero: larger than 1 MiB"):
        setup_file.read_setup("/dev/zero")


# Measurements for the correction, by their layers: each must hold the next
# one's layers and one more inside them; the last one layer.
@pytest.mark.parametrize("chain,message", [
    ([["sample", "capillary", "shield"], ["capillary", "shield"]],
     "measurement 2 ('m2'): the last measurement must hold one layer (it "
     "holds capillary, shield)"),
    ([["sample", "capillary", "shield"], ["shield"]],
     "measurement 1 ('m1'): must hold the layers of measurement 2 ('m2') "
     "(shield) and one more inside them (it holds sample, capillary, "
     "shield)"),
    ([["capillary", "shield"], ["sample", "shield"], ["shield"]],
     "measurement 1 ('m1'): must hold the layers of measurement 2 ('m2') "
     "(sample, shield)"),
    ([["sample", "shield"], ["capillary"]],
     "measurement 1 ('m1'): must hold the layers of measurement 2 ('m2') "
     "(capillary)"),
    ([["capillary", "shield"], ["sample"]], "(sample) and one more"),
    ([["sample", "capillary"], ["sample"]],  # the one more is outside
     "(sample) and one more inside them (it holds sample, capillary)"),
    ([["sample"], ["sample"]], "(sample) and one more"),
])
def test_measurements_that_do_not_nest(write_setup, chain, message):
    text = GOOD.split("[[measurement]]")[0] + "".join(
        f'[[measurement]]\nname = "m{j + 1}"\ndata = "m{j + 1}.xye"\n'
        f"layers = {layers!r}\n".replace("'", '"')
        for j, layers in enumerate(chain))
    s = setup_file.read_setup(write_setup(text=text))
    with pytest.raises(setup_file.SetupError) as raised:
        setup_file.correction_chain(s)
    assert message in str(raised.value)


def test_the_correction_needs_data_and_a_beam_on_the_sample(write_setup):
    s = setup_file.read_setup(write_setup(('data = "data/empty.xye"\n', "")))
    with pytest.raises(setup_file.SetupError,
                       match="measurement 2 \\('empty_capillary'\\): data is "
                       "missing: the correction reads the pattern"):
        setup_file.correction_chain(s)
    # The band from 0.255 to 0.755 mm crosses the capillary, not the sample.
    s = setup_file.read_setup(write_setup(("centre = 0.1", "centre = 0.505")))
    with pytest.raises(setup_file.SetupError,
                       match="beam: misses the layer 'sample' that "
                       "measurement 1 \\('sample'\\) adds"):
        setup_file.correction_chain(s)
    # A band whose edge only touches the sample's circle misses it too.
    s = setup_file.read_setup(write_setup(("centre = 0.1", "centre = -0.5")))
    with pytest.raises(setup_file.SetupError, match="misses the layer"):
        setup_file.correction_chain(s)
