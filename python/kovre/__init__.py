"""kovre: the tables of kovren and kovret, and the values they approximate.

kovren and kovret are batch programs that read a control file of cases and
write, per case, a table of 640 ratios of attenuation sums over a plane
geometry of two concentric circles (inner radius R1, coefficient STS; outer
radius R2, the ring between them with coefficient STC) at angles from TET0 on
in 0.2-degree steps. This package gives the same numbers in Python, bit for
bit, beside the converged averages that the programs' coarse sums
approximate.

    import kovre
    cases = kovre.read_control_file("KOVRET.DAT")   # the programs' readers
    t = kovre.legacy("kovret", 1.0, 2.0, 0.1, 0.05, 10.0)
    t.angle, t.ratio        # 129 grid angles, the program's ratios (float32)
    t.table_angle, t.table  # 640 angles, the program's table (float32)
    c = kovre.transmission(1.0, 2.0, 0.1, 0.05, t.table_angle, rtol=1e-9)
    c.kovret, c.kovren, c.error                      # float64 arrays

Functions:
    legacy               one case of kovren or kovret -> LegacyTable
    run_control_file     a whole control file run by one program -> LegacyRun
    read_control_file    the cases of a control file -> [ControlCase]
    transmission         the converged averages -> Transmission
    layer_averages       the averages of every layer of a stack of layers
                         -> LayerAverages
    write_report         CSV, plot and index.html for every case of a file
    attenuation          the linear attenuation coefficient of a material
                         (1/cm) from periodictable or xraylib

Exceptions:
    RunFailure           a failure the programs report (``code``, ``report``)
    NotConverged         the work limit met before the requested accuracy

Every function checks its arguments: a wrong type is a TypeError, a wrong
value a ValueError, each naming the argument. A long computation stops at
Ctrl-C with KeyboardInterrupt.

On the command line, ``python3 -m kovre report CONTROL [-o DIR]`` writes the
report (``python3 -m kovre report --help``); ``python3 -m kovre factors
SETUP`` the averages of the layers of each measurement of a set-up file,
and ``python3 -m kovre correct SETUP`` the scattering of the sample alone
from nested measurements. The package holds a module per command
(``kovre.report``, ``kovre.factors``, ``kovre.correct``) and
``kovre.shared``, what the commands share.
"""

from .control import ControlCase, program_for_file, read_control_file
from .converged import DEFAULT_RTOL, Transmission, transmission
from .errors import NotConverged, RunFailure
from .layers import LayerAverages, layer_averages
from .legacy import LegacyRun, LegacyTable, legacy, run_control_file
from .materials import attenuation
from .report import write_report

__all__ = [
    "ControlCase", "DEFAULT_RTOL", "LayerAverages", "LegacyRun",
    "LegacyTable", "NotConverged", "RunFailure", "Transmission",
    "attenuation", "layer_averages", "legacy", "program_for_file",
    "read_control_file", "run_control_file", "transmission", "write_report",
]
