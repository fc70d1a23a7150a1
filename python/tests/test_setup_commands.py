"""python3 -m kovre factors and correct: their files and columns, the
factors against a Monte Carlo model of the layers, the correction of two
layers against its closed form, a round trip from simulated measurements
through the command, and every bad input refused in one line with nothing
written."""

import csv

import numpy as np
import pytest

import layer_monte_carlo as mc

# A hollow core (empty: neither formula nor mu), a sample, its container
# and a shield, reached by a narrow off-centre beam. Coefficients in 1/cm
# in the file, lengths in mm.
STACK = """\
radiation = "neutron"
wavelength = 1.8
{angles}
[beam]
width = 1.8
centre = 0.2
[[layer]]
name = "core"
radius = 0.5
[[layer]]
name = "sample"
radius = 1.0
mu = 8.0
[[layer]]
name = "container"
radius = 1.1
mu = 5.0
[[layer]]
name = "shield"
radius = 1.6
mu = 3.0
"""
RADII = np.array([0.5, 1.0, 1.1, 1.6])
MU_PER_MM = np.array([0.0, 0.8, 0.5, 0.3])
BEAM = (1.8, 0.2)
# The sample in its container in the shield, the empty container in the
# shield, the shield alone: layers by index and their data files.
NESTED = (((1, 2, 3), "full.xye"), ((2, 3), "empty.xye"), ((3,), "shield.xye"))
NAMES = ("core", "sample", "container", "shield")
RTOL = "1e-8"


def measurement(layers, data=None, name=None):
    """A [[measurement]] table of the layers (indices)."""
    listed = ", ".join(f'"{NAMES[k]}"' for k in layers)
    text = f"[[measurement]]\nlayers = [{listed}]\n"
    if data:
        text += f'data = "{data}"\n'
    if name:
        text += f'name = "{name}"\n'
    return text


def write_stack(folder, measurements, angles=""):
    """Writes the stack with ``measurements`` (their tables) as
    folder/setup.toml; returns its path."""
    path = folder / "setup.toml"
    path.write_text(STACK.format(angles=angles) + "".join(measurements))
    return path


def write_data(path, *columns):
    path.write_text("# angle intensity [uncertainty]\n" + "".join(
        " ".join(repr(float(x)) for x in row) + "\n"
        for row in zip(*columns)))


def read_csv(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    return rows[0], np.array(rows[1:], dtype=float)


def read_xye(path):
    """The header lines (without "# ") and the columns of a data file."""
    lines = path.read_text().splitlines()
    header = [line[2:] for line in lines if line.startswith("# ")]
    return header, np.loadtxt(path, comments="#", ndmin=2).T


def succeed(ran):
    assert ran.returncode == 0, ran.stderr
    assert ran.stderr == ""


def coefficients(layers):
    """The coefficients of a measurement (1/mm): 0 for the layers absent."""
    return MU_PER_MM * np.isin(np.arange(len(RADII)), layers)


def test_factors_files_and_values_against_monte_carlo(tmp_path,
                                                      kovre_command):
    # Data at a few angles for the empty container; the set-up's angles for
    # a measurement without data.
    angle = np.array([3.0, 47.5, 100.0, 171.0])
    write_data(tmp_path / "empty.xy", angle, np.ones(4))
    setup = write_stack(
        tmp_path, [measurement((2, 3), "empty.xy"),
                   measurement((1, 2, 3), name="model")],
        angles='angles = "10:50:20"')
    out = tmp_path / "out"
    succeed(kovre_command("factors", setup, "-o", out, "--rtol", RTOL))
    assert sorted(p.name for p in out.iterdir()) == [
        "empty.csv", "empty.png", "index.html", "model.csv", "model.png"]
    rng = np.random.default_rng(11)
    n = 100_000
    for stem, layers, angles in (("empty", (2, 3), angle),
                                 ("model", (1, 2, 3), [10.0, 30.0, 50.0])):
        header, table = read_csv(out / f"{stem}.csv")
        assert header == ["angle", *(NAMES[k] for k in layers), "error"]
        np.testing.assert_array_equal(table[:, 0], angles)
        assert (table[:, -1] < 1e-7).all()
        # Every layer of the stack in place, the absent ones empty.
        mu = coefficients(layers)
        means, variances = mc.layer_means(rng, n, angles, RADII, mu, mu,
                                          BEAM)
        np.testing.assert_array_less(
            np.abs(table[:, 1:-1] - means[list(layers)].T),
            4 * np.sqrt(variances[list(layers)].T / n))


def test_two_layers_give_the_closed_form(tmp_path, kovre_command):
    # Random patterns on random common angles; the factors from the
    # factors command's tables.
    rng = np.random.default_rng(5)
    angle = np.sort(rng.uniform(2.0, 175.0, 12))
    intensity = rng.uniform(1.0, 10.0, (2, 12))
    sigma = rng.uniform(0.01, 0.5, (2, 12))
    for k, name in enumerate(("inner.xye", "outer.xye")):
        write_data(tmp_path / name, angle, intensity[k], sigma[k])
    setup = write_stack(tmp_path, [measurement((2, 3), "inner.xye"),
                                   measurement((3,), "outer.xye")])
    succeed(kovre_command("factors", setup, "-o", tmp_path / "f",
                          "--rtol", RTOL))
    succeed(kovre_command("correct", setup, "-o", tmp_path / "c",
                          "--rtol", RTOL))
    _, first = read_csv(tmp_path / "f" / "inner.csv")
    _, second = read_csv(tmp_path / "f" / "outer.csv")
    a11, a21, a22 = first[:, 1], first[:, 2], second[:, 1]
    i1, i2 = intensity
    s1, s2 = sigma
    _, (at, value, uncertainty) = read_xye(tmp_path / "c" / "corrected.xye")
    np.testing.assert_array_equal(at, angle)
    # The factors as the tables give them, to 12 digits.
    np.testing.assert_allclose(value, (i1 - i2 * a21 / a22) / a11,
                               rtol=1e-9, atol=1e-9)
    np.testing.assert_allclose(
        uncertainty, np.hypot(s1, s2 * a21 / a22) / a11, rtol=1e-9)


@pytest.fixture(scope="module")
def round_trip(tmp_path_factory, kovre_command):
    """The nested measurements simulated by Monte Carlo, 20 000 points per
    layer, written as data files and corrected by the command. The first
    has one more angle than the others at each end."""
    folder = tmp_path_factory.mktemp("round_trip")
    rng = np.random.default_rng(20240601)
    angles = np.arange(5.0, 176.0, 17.0)
    first = np.concatenate([[1.0], angles, [179.0]])
    for j, (layers, name) in enumerate(NESTED):
        at = first if j == 0 else angles
        mu = coefficients(layers)
        shown = scattering_curves(at) * np.isin(np.arange(4), layers)[:, None]
        write_data(folder / name, at,
                   *mc.measure(rng, 20_000, at, RADII, mu, mu, BEAM, shown))
    setup = write_stack(folder, [measurement(*m) for m in NESTED])
    ran = kovre_command("correct", setup, "-o", folder / "out", "--rtol",
                        RTOL)
    return ran, folder / "out", angles


def scattering_curves(angles):
    """Made-up S of each layer alone (none from the empty core)."""
    psi = np.radians(angles)
    return np.array([np.zeros_like(psi), 2.0 + np.cos(3 * psi),
                     3.0 + np.sin(2 * psi), 4.0 + 0.5 * np.cos(psi)])


def test_round_trip_through_correct(round_trip):
    ran, out, angles = round_trip
    succeed(ran)
    assert ran.stdout.strip() == str(out / "index.html")
    assert sorted(p.name for p in out.iterdir()) == [
        "corrected.png", "corrected.xye", "index.html"]
    header, (at, value, uncertainty) = read_xye(out / "corrected.xye")
    np.testing.assert_array_equal(at, angles)
    truth = scattering_curves(angles)[1]
    assert (np.abs(value - truth) < 4 * uncertainty).all(), (value, truth)
    # Small against the sample itself, so that the check has teeth.
    assert (uncertainty < 0.05 * truth).all()


def test_what_the_correction_records(round_trip):
    _, out, angles = round_trip
    header, _ = read_xye(out / "corrected.xye")
    assert "layer 'sample' alone" in header[0]
    for words in ("layer sample: radius 1 mm, mu 8 /cm; 8 /cm given",
                  "layer core: radius 0.5 mm, mu 0 /cm; empty",
                  "beam: width 1.8 mm, centre 0.2 mm",
                  "radiation: neutron, wavelength 1.8 A",
                  "measurement empty: layers container, shield",
                  "rtol: 1e-08",
                  f"{angles.size} of the {angles.size + 2} angles of "
                  "measurement 'full' kept; 2 dropped",
                  "assuming independent errors",
                  "columns: angle (degrees), scattering, uncertainty"):
        assert any(words in line for line in header), words
    page = (out / "index.html").read_text()
    assert "2 dropped" in page and 'src="corrected.png"' in page


def test_without_uncertainties_two_columns(tmp_path, kovre_command):
    angle = np.linspace(10.0, 90.0, 5)
    write_data(tmp_path / "inner.xy", angle, np.full(5, 3.0))
    write_data(tmp_path / "outer.xy", angle, np.full(5, 1.0), np.ones(5))
    setup = write_stack(tmp_path, [measurement((2, 3), "inner.xy"),
                                   measurement((3,), "outer.xy")])
    succeed(kovre_command("correct", setup, "-o", tmp_path / "c"))
    header, columns = read_xye(tmp_path / "c" / "corrected.xye")
    assert len(columns) == 2
    assert header[-1] == "columns: angle (degrees), scattering"
    assert any("no uncertainty: the data of inner have no third column"
               in line for line in header)


# Bad input: each change of a good set-up (old text, new text, or a data
# file's new text), the commands it applies to, and what the one line says.
GOOD_DATA = "10 5 0.1\n20 6 0.1\n30 7 0.1\n"
GOOD = """\
radiation = "xray"
energy = 17.45
[[layer]]
name = "sample"
radius = 1.0
formula = "SiO2"
density = 2.2
[[layer]]
name = "can"
radius = 1.2
mu = 2.0
[[measurement]]
layers = ["sample", "can"]
data = "full.xye"
[[measurement]]
layers = ["can"]
data = "can.xye"
"""
BOTH = ("factors", "correct")
BAD_INPUTS = {
    "malformed TOML": (("radius = 1.2", "radius = = 1.2"), None, BOTH,
                       "setup.toml: not valid TOML"),
    "missing key": (("radius = 1.0\n", ""), None, BOTH,
                    "setup.toml: layer 1 ('sample'): radius: is missing"),
    "radii not increasing": (("radius = 1.2", "radius = 0.9"), None, BOTH,
                             "layer 2 ('can'): radius: must be greater than "
                             "the radius of the layer inside, 1 mm (got "
                             "0.9)"),
    "unknown layer": (('["can"]', '["tin"]'), None, BOTH,
                      "measurement 2: layers: names no layer (got 'tin')"),
    "not nested": (('["can"]', '["sample"]'), None, ("correct",),
                   "measurement 1 ('full'): must hold the layers of "
                   "measurement 2 ('can') (sample) and one more inside "
                   "them"),
    "last holds two": (('["can"]', '["sample", "can"]'), None, ("correct",),
                       "the last measurement must hold one layer"),
    "missing data file": (('"can.xye"', '"gone.xye"'), None, BOTH,
                          "gone.xye: No such file or directory"),
    "malformed data": (None, "10 5 0.1\n20 6 x\n", BOTH,
                       "can.xye: line 2: the uncertainty 'x' is not a "
                       "finite decimal number"),
    "no overlap": (None, "40 5\n50 6\n", ("correct",),
                   "the patterns do not overlap: pattern 1 from 10 to 30; "
                   "pattern 2 from 40 to 50"),
    "unknown element": (('"SiO2"', '"SiXx2"'), None, BOTH,
                        "unknown element 'Xx' in formula 'SiXx2'"),
}


def bad_cases():
    for label, (change, data, commands, says) in BAD_INPUTS.items():
        for command in commands:
            yield pytest.param(command, change, data, says,
                               id=f"{command}-{label}")


def one_line_error(ran, says):
    assert ran.returncode == 2, (ran.stdout, ran.stderr)
    assert "Traceback" not in ran.stderr
    lines = ran.stderr.splitlines()
    assert len(lines) == 1 and says in lines[0], ran.stderr
    assert ran.stdout == ""


@pytest.fixture
def good_setup(tmp_path):
    """Writes GOOD with its data into tmp_path/in, changed by (old, new)
    and with can.xye's text ``data`` when given; returns the set-up's
    path."""
    def write(change=None, data=None):
        folder = tmp_path / "in"
        folder.mkdir()
        text = GOOD
        if change:
            assert change[0] in text
            text = text.replace(*change, 1)
        (folder / "setup.toml").write_text(text)
        (folder / "full.xye").write_text(GOOD_DATA)
        (folder / "can.xye").write_text(data or GOOD_DATA)
        return folder / "setup.toml"
    return write


@pytest.mark.parametrize("command,change,data,says", bad_cases())
def test_bad_input_writes_nothing(command, change, data, says, good_setup,
                                  tmp_path, kovre_command):
    setup = good_setup(change, data)
    one_line_error(kovre_command(command, setup, "-o", tmp_path / "out"),
                   says)
    assert not (tmp_path / "out").exists()


@pytest.mark.parametrize("command", BOTH)
def test_unusable_names_and_folders(command, good_setup, tmp_path,
                                    kovre_command):
    setup = good_setup()
    a_file = tmp_path / "a_file"
    a_file.write_text("")
    one_line_error(kovre_command(command, "", "-o", tmp_path / "o1"),
                   "SETUP: the file name is empty")
    one_line_error(kovre_command(command, setup, "-o", a_file / "sub",
                                 "--rtol", "1e-6"), str(a_file))
    # A folder where a result goes: no file written, none left half-done.
    out = tmp_path / "out"
    (out / "index.html").mkdir(parents=True)
    one_line_error(kovre_command(command, setup, "-o", out, "--rtol", "1e-6"),
                   f"{out / 'index.html'}: Is a directory")
    assert [p.name for p in out.iterdir()] == ["index.html"]
    assert not any((out / "index.html").iterdir())
    assert sorted(p.name for p in tmp_path.iterdir()) == [
        "a_file", "in", "out"]
