"""Linear attenuation coefficients of materials, from the field's own data
libraries: periodictable for neutrons, xraylib for X-rays.

What each library gives, and in which unit:

- periodictable (neutrons): ``periodictable.nsf.neutron_scattering(compound,
  density, wavelength)`` returns, as its second item, the macroscopic cross
  sections (coherent, absorption, incoherent) in 1/cm: the number density
  of atoms (from the formula's molar mass and the density in g/cm^3) times
  each cross section per atom in barn. Its tables hold the bound coherent
  scattering length b_c (fm), the total bound scattering cross section and
  the absorption cross section (barn), the latter at 2200 m/s, that is
  1.798 A; it scales the absorption by wavelength / 1.798 A (the 1/v law),
  and for the few rare-earth nuclei with resonances near thermal energies
  takes b_c (and with it the absorption) from tables by wavelength. It
  splits the scattering into a coherent part, from the mean b_c of the
  formula's atoms, and the incoherent rest, so coherent + incoherent is
  the tabulated total scattering whatever the split. The sum of the three
  is the attenuation.
- xraylib (X-rays): ``xraylib.CS_Total_CP(formula, energy)`` returns the
  total mass attenuation coefficient in cm^2/g (photoelectric absorption,
  Rayleigh and Compton scattering) of the compound, the mass-fraction
  weighted sum over its elements, at the photon energy in keV; its tables
  span about 0.1 to 800 keV, and it refuses energies outside them. Times
  the density in g/cm^3, the attenuation in 1/cm.
"""

import dataclasses

import numpy as np
import periodictable
import periodictable.nsf
import xraylib

from .formula import parse_formula
from .values import check_positive, real, real_array

RADIATIONS = ("neutron", "xray")

# h c in keV A, from the exact SI values of h, c and e: E = HC / wavelength.
HC_KEV_ANGSTROM = 6.62607015e-34 * 299792458.0 / 1.602176634e-19 * 1e7

_ISOTOPES = ("D", "T")  # the isotopes periodictable knows by a symbol
_ELEMENTS = frozenset(e.symbol for e in periodictable.elements if e.number)

_NEUTRON_METHOD = (
    "number density x (coherent + incoherent + absorption) cross sections, "
    "absorption scaled by wavelength / 1.798 A")
_XRAY_METHOD = "total mass attenuation coefficient (CS_Total_CP) x density"
# xraylib's refusals, in the user's terms.
_XRAY_REFUSALS = {
    "Spline extrapolation is not allowed": "the energy is outside its tables",
    "Z out of range": "an element is beyond its tables",
}


@dataclasses.dataclass(frozen=True, eq=False)
class Coefficient:
    """A linear attenuation coefficient and where it came from.

    Attributes:
        mu: the linear attenuation coefficient in 1/cm, a float64 array
            shaped like the wavelength or energy given.
        formula: the chemical formula.
        density: the density of the solid in g/cm^3.
        packing_fraction: the fraction of the volume that the solid fills
            (a powder's); mu is that of the density times it.
        radiation: "neutron" or "xray".
        wavelength: the wavelength in A (for X-rays given by an energy,
            HC_KEV_ANGSTROM / energy).
        energy: the photon energy in keV for X-rays (from a wavelength,
            HC_KEV_ANGSTROM / wavelength); None for neutrons.
        library: the library and its version, such as "xraylib 4.0.0".
        method: what the library computed.
    """

    mu: np.ndarray
    formula: str
    density: float
    packing_fraction: float
    radiation: str
    wavelength: np.ndarray
    energy: np.ndarray | None
    library: str
    method: str

    def description(self):
        """One line for a report: the material, the radiation, the library
        and what it computed."""
        at = f"{_numbers(self.wavelength)} A"
        if self.energy is not None:
            at = f"{_numbers(self.energy)} keV ({at})"
        packing = ("" if self.packing_fraction == 1.0
                   else f" x packing fraction {self.packing_fraction:g}")
        return (f"{self.formula}, {self.density:g} g/cm^3{packing}, "
                f"{self.radiation} at {at}: {_numbers(self.mu)} /cm from "
                f"{self.library}, {self.method}")


def _numbers(array):
    return ", ".join(f"{x:.6g}" for x in np.ravel(array))


def attenuation(formula, density, *, radiation, wavelength=None, energy=None,
                packing_fraction=1.0):
    """The linear attenuation coefficient in 1/cm of the material: a float64
    array shaped like ``wavelength`` or ``energy``. See coefficient()."""
    return coefficient(formula, density, radiation=radiation,
                       wavelength=wavelength, energy=energy,
                       packing_fraction=packing_fraction).mu


def coefficient(formula, density, *, radiation, wavelength=None, energy=None,
                packing_fraction=1.0):
    """The linear attenuation coefficient of a material, with where it came
    from, as a Coefficient.

    ``formula`` is a chemical formula (see kovre.formula: ``"SiO2"``; for
    neutrons also the isotopes ``D`` and ``T``), ``density`` the density of
    the solid in g/cm^3, ``packing_fraction`` (0 < f <= 1) the fraction of
    the volume it fills. ``radiation`` is "neutron" (periodictable:
    coherent, incoherent and absorption cross sections, the absorption at
    the wavelength) or "xray" (xraylib: the total mass attenuation
    coefficient). Give exactly one of ``wavelength`` (A) and, for X-rays
    only, ``energy`` (keV); either may be any array of values.

    Example:
        >>> round(float(attenuation("V", 6.11, radiation="neutron",
        ...                         wavelength=1.8)), 3)
        0.736

    Raises:
        TypeError: an argument of the wrong type, naming it.
        ValueError: a bad value, naming it: an unknown radiation, both or
            neither of wavelength and energy, an energy for neutrons, a
            density, wavelength or energy not greater than 0 or not finite,
            a packing fraction outside (0, 1], a malformed formula, an
            unknown element, or a material or energy outside the library's
            tables.
    """
    if not isinstance(radiation, str):
        raise TypeError(f"radiation must be a str, not "
                        f"{type(radiation).__name__}")
    if radiation not in RADIATIONS:
        raise ValueError(f"radiation must be 'neutron' or 'xray' (got "
                         f"{radiation!r})")
    wavelength, energy = _wavelength_and_energy(radiation, wavelength, energy)
    atoms = parse_formula(formula, _ELEMENTS | set(_ISOTOPES))
    density = real("density", density)
    check_positive("density", density)
    packing_fraction = real("packing_fraction", packing_fraction)
    if not 0.0 < packing_fraction <= 1.0:
        raise ValueError(f"packing_fraction must be greater than 0 and at "
                         f"most 1 (got {packing_fraction!r})")
    if radiation == "neutron":
        mu = _neutron(formula, atoms, density * packing_fraction, wavelength)
        library, method = (f"periodictable {periodictable.__version__}",
                           _NEUTRON_METHOD)
    else:
        mu = _xray(formula, atoms, density * packing_fraction, energy)
        library, method = f"xraylib {xraylib.__version__}", _XRAY_METHOD
    return Coefficient(mu, formula, density, packing_fraction, radiation,
                       wavelength, energy, library, method)


def _wavelength_and_energy(radiation, wavelength, energy):
    """The wavelengths (A) and, for X-rays, the energies (keV), checked and
    each computed from the other."""
    if (wavelength is None) == (energy is None):
        raise ValueError("give exactly one of wavelength and energy (got "
                         f"wavelength={wavelength!r}, energy={energy!r})")
    if radiation == "neutron":
        if energy is not None:
            raise ValueError(f"neutrons take a wavelength in A, not an "
                             f"energy (got energy={energy!r})")
        wavelength = real_array("wavelength", wavelength)
        check_positive("wavelength", wavelength)
        return wavelength, None
    if energy is None:
        wavelength = real_array("wavelength", wavelength)
        check_positive("wavelength", wavelength)
        return wavelength, HC_KEV_ANGSTROM / wavelength
    energy = real_array("energy", energy)
    check_positive("energy", energy)
    return HC_KEV_ANGSTROM / energy, energy


def _neutron(formula, atoms, density, wavelength):
    compound = periodictable.formula(
        {periodictable.elements.symbol(s): n for s, n in atoms.items()})
    for element in compound.atoms:
        if not element.neutron.has_sld():
            raise ValueError(f"periodictable has no neutron cross sections "
                             f"of {element} in formula {formula!r}")
    _, cross_sections, _ = periodictable.nsf.neutron_scattering(
        compound, density=density, wavelength=wavelength)
    coherent, absorption, incoherent = cross_sections
    return np.broadcast_to(coherent + absorption + incoherent,
                           wavelength.shape).astype(np.float64)


def _xray(formula, atoms, density, energy):
    for symbol in atoms:
        if symbol in _ISOTOPES:
            raise ValueError(f"xraylib knows elements, not the isotope "
                             f"{symbol!r} in formula {formula!r}")
    mass_attenuation = np.empty(energy.shape)
    for i, e in np.ndenumerate(energy):
        try:
            mass_attenuation[i] = xraylib.CS_Total_CP(formula, float(e))
        except ValueError as error:
            why = _XRAY_REFUSALS.get(str(error), str(error))
            raise ValueError(f"xraylib has no attenuation of {formula!r} at "
                             f"{float(e)!r} keV: {why}") from None
    return mass_attenuation * density
