"""Linear attenuation coefficients against published tables, computed here
from the tables' own numbers, and every refusal of attenuation()."""

import numpy as np
import periodictable
import pytest
import xraylib

import kovre
from kovre import materials as at
from kovre.formula import parse_formula

# h c in keV A as tables quote it (CODATA).
HC = 12.39842

# Neutron cross sections per atom in barn (Sears, Neutron News 3 (1992)),
# the absorption at 2200 m/s, that is 1.798 A.
SEARS = {  # symbol: (coherent, incoherent, absorption)
    "V": (0.0184, 5.08, 5.08),
    "H": (1.7568, 80.26, 0.3326),
    "O": (4.232, 0.0008, 0.00019),
}
AVOGADRO = 6.02214076e23


def neutron_mu(atoms, molar_mass, density, wavelength):
    """The attenuation in 1/cm from the published cross sections: number
    density (atoms per A^3, 1 barn per A^2 being 1e-8) times the sum, the
    absorption proportional to the wavelength."""
    molecules = density / molar_mass * AVOGADRO * 1e-24  # per A^3
    barn = sum(n * (coh + inc + absorption * wavelength / 1.798)
               for s, n in atoms.items()
               for coh, inc, absorption in [SEARS[s]])
    return molecules * barn * 1e-8 * 1e8  # barn/A^3 -> A^-1 -> 1/cm


def test_vanadium_neutrons_at_1_8_angstrom():
    # 6.11 g/cm^3 holds 0.0722 atoms per A^3, each attenuating by
    # 5.08 b absorption (at 1.798 A) + 5.08 b incoherent + 0.018 b coherent.
    published = 0.0722 * (5.08 * 1.8 / 1.798 + 5.08 + 0.018)
    assert published == pytest.approx(0.736, rel=2e-3)
    mu = kovre.attenuation("V", 6.11, radiation="neutron", wavelength=1.8)
    assert mu == pytest.approx(0.736, rel=0.02)
    assert mu == pytest.approx(neutron_mu({"V": 1}, 50.9415, 6.11, 1.8),
                               rel=0.02)


def test_neutron_absorption_follows_the_wavelength():
    # Only the absorption changes with the wavelength, linearly: the slope
    # is N sigma_a / 1.798 A.
    wavelength = np.array([0.5, 1.5, 2.5, 3.5, 4.5])
    mu = at.attenuation("V", 6.11, radiation="neutron", wavelength=wavelength)
    slope = np.polyfit(wavelength, mu, 1)[0]
    assert slope == pytest.approx(0.0722 * 5.08 / 1.798, rel=0.02)
    np.testing.assert_allclose(np.diff(mu, 2), 0.0, atol=1e-12)


def test_water_neutrons():
    mu = at.attenuation("H2O", 1.0, radiation="neutron", wavelength=1.8)
    assert mu == pytest.approx(
        neutron_mu({"H": 2, "O": 1}, 18.015, 1.0, 1.8), rel=0.02)


@pytest.mark.parametrize("formula,density,mass_attenuation", [
    ("H2O", 1.0, 10.37),   # cm^2/g at 8.0 keV, total with coherent
    ("Cu", 8.96, 52.55),
])
def test_xrays_at_8_kev(formula, density, mass_attenuation):
    by_energy = kovre.attenuation(formula, density, radiation="xray",
                                  energy=8.0)
    assert by_energy == pytest.approx(mass_attenuation * density, rel=0.02)
    by_wavelength = at.attenuation(formula, density, radiation="xray",
                                   wavelength=HC / 8.0)
    assert by_wavelength == pytest.approx(by_energy, rel=1e-6)


@pytest.mark.parametrize("radiation,given", [
    ("neutron", {"wavelength": [[0.7, 1.5], [2.5, 4.0]]}),
    ("xray", {"energy": [[8.0, 17.45], [30.0, 60.0]]}),
])
def test_arrays_and_packing(radiation, given):
    full = at.attenuation("SiO2", 2.2, radiation=radiation, **given)
    assert full.shape == (2, 2) and full.dtype == np.float64
    (key, values), = given.items()
    one_by_one = [at.attenuation("SiO2", 2.2, radiation=radiation,
                                 **{key: v}) for v in np.ravel(values)]
    np.testing.assert_allclose(full.ravel(), one_by_one, rtol=1e-14)
    # A powder filling 60 % of the volume attenuates 60 % as much.
    powder = at.attenuation("SiO2", 2.2, radiation=radiation,
                            packing_fraction=0.6, **given)
    np.testing.assert_allclose(powder, 0.6 * full, rtol=1e-12)


@pytest.mark.parametrize("formula", [
    "H2O", "SiO2", "Ca5(PO4)3OH", "Fe0.5Ni0.5", "((H2O)2)3", "CO", "Co",
    "Al2(SO4)3", "C6H5OH",
])
def test_the_libraries_read_the_formula_as_we_do(formula):
    ours = parse_formula(formula, {e.symbol for e in periodictable.elements})
    theirs = {str(e): float(n)
              for e, n in periodictable.formula(formula).atoms.items()}
    assert theirs == pytest.approx(ours)
    parsed = xraylib.CompoundParser(formula)
    by_z = {xraylib.AtomicNumberToSymbol(z): n
            for z, n in zip(parsed["Elements"], parsed["nAtoms"])}
    assert by_z == pytest.approx(ours)


def test_provenance():
    c = at.coefficient("Ni", 8.908, radiation="xray", wavelength=0.7107,
                       packing_fraction=0.6)
    assert c.library == f"xraylib {xraylib.__version__}"
    assert c.energy == pytest.approx(HC / 0.7107, rel=1e-6)
    text = c.description()
    for part in ("Ni", "8.908 g/cm^3", "packing fraction 0.6", "xray",
                 "17.445", "0.7107 A", f"{float(c.mu):.6g} /cm", "xraylib",
                 "CS_Total_CP"):
        assert part in text
    n = at.coefficient("D2O", 1.107, radiation="neutron", wavelength=1.8)
    assert n.energy is None and "periodictable" in n.library
    assert "1.798" in n.description()


GOOD = {"formula": "SiO2", "density": 2.2, "radiation": "xray",
        "energy": 8.0}


@pytest.mark.parametrize("change,error,fragment", [
    ({"formula": "Xx2O"}, ValueError, "unknown element 'Xx'"),
    ({"formula": "Si(O2"}, ValueError, "'(' at position 3 is not closed"),
    ({"formula": "SiO2)"}, ValueError, "')' at position 5 closes no '('"),
    ({"formula": ""}, ValueError, "malformed formula '': it is empty"),
    ({"formula": "H2 O"}, ValueError, "unexpected ' ' at position 3"),
    ({"formula": "2H"}, ValueError, "follows no element"),
    ({"formula": "H0"}, ValueError, "count '0' at position 2 is not greater"),
    ({"formula": "()"}, ValueError, "is empty"),
    ({"formula": "D2O"}, ValueError, "isotope 'D'"),
    ({"formula": "Es2O3"}, ValueError, "an element is beyond its tables"),
    ({"formula": 5}, TypeError, "formula must be a str, not int"),
    ({"density": 0.0}, ValueError, "density must be greater than 0 (got 0.0)"),
    ({"density": -2}, ValueError, "density must be greater than 0 (got -2.0)"),
    ({"density": float("inf")}, ValueError,
     "density must be finite (got inf)"),
    ({"density": "2.2"}, TypeError, "density must be real, not str"),
    ({"density": None}, TypeError, "density must be real, not NoneType"),
    ({"density": True}, TypeError, "density must be real, not bool"),
    ({"density": [2.2]}, TypeError, "density must be one number"),
    ({"energy": [8.0, 0.0]}, ValueError, "energy must be greater than 0 "
     "(got 0.0)"),
    ({"energy": [8.0, float("nan")]}, ValueError, "energy must be finite "
     "(got nan)"),
    ({"energy": 2000.0}, ValueError, "at 2000.0 keV: the energy is outside"),
    ({"energy": [8.0, 1j]}, TypeError, "energy must be real, not list of "
     "complex"),
    ({"energy": np.array([8.0], dtype=object)}, TypeError, "energy must be "
     "real, not ndarray of object"),
    ({"energy": None, "wavelength": -1.0}, ValueError,
     "wavelength must be greater than 0 (got -1.0)"),
    ({"wavelength": 1.0}, ValueError, "give exactly one of wavelength and "
     "energy"),
    ({"energy": None}, ValueError, "give exactly one of wavelength and "
     "energy"),
    ({"radiation": "neutron"}, ValueError, "neutrons take a wavelength"),
    ({"radiation": "Xray"}, ValueError, "radiation must be 'neutron' or "
     "'xray' (got 'Xray')"),
    ({"radiation": None}, TypeError, "radiation must be a str"),
    ({"packing_fraction": 0.0}, ValueError, "packing_fraction must be "
     "greater than 0 and at most 1 (got 0.0)"),
    ({"packing_fraction": 1.2}, ValueError, "(got 1.2)"),
    ({"packing_fraction": "1"}, TypeError, "packing_fraction must be real"),
])
def test_refusals(change, error, fragment):
    arguments = {**GOOD, **change}
    with pytest.raises(error) as raised:
        at.attenuation(arguments.pop("formula"), arguments.pop("density"),
                       **arguments)
    assert fragment in str(raised.value)


def test_neutron_refusal_of_an_element_without_data():
    with pytest.raises(ValueError, match="no neutron cross sections of At"):
        at.attenuation("At", 1.0, radiation="neutron", wavelength=1.8)
