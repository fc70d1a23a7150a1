"""index.html of the report: one table of all cases, each with its plot and
a link to its CSV, readable straight from the folder."""

import html
import math
import os
from urllib.parse import quote

from .plot import HEIGHT_PX, WIDTH_PX

_STYLE = """
body { font-family: sans-serif; margin: 1em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.3em; vertical-align: top; }
td.number { text-align: right; font-family: monospace; }
img { width: 400px; height: auto; }
"""


def _cell(text, number=False):
    kind = ' class="number"' if number else ""
    return f"<td{kind}>{html.escape(text)}</td>"


def _percent(x):
    return "" if math.isnan(x) else f"{100.0 * x:.3g} %"


def _row(report):
    case, stem = report.case, quote(report.stem)
    cells = [_cell(case.file_name), _cell(case.title)]
    cells += [_cell(f"{x:g}", True)
              for x in (case.r1, case.r2, case.sts, case.stc, case.tet0)]
    cells.append(_cell(_percent(report.largest_difference), True))
    notes = "<br>".join(html.escape(n) for n in report.notes)
    cells.append(f"<td>{notes}</td>")
    cells.append(f'<td><a href="{stem}.png"><img src="{stem}.png" '
                 f'width="{WIDTH_PX}" height="{HEIGHT_PX}" '
                 f'alt="plot of {html.escape(report.stem)}"></a><br>'
                 f'<a href="{stem}.csv">{html.escape(report.stem)}.csv</a>'
                 f"</td>")
    return "<tr>" + "".join(cells) + "</tr>"


def write_index(f, control, program, rtol, reports):
    """Writes index.html for ``reports`` (CaseReport objects) to the binary
    file ``f``."""
    name = html.escape(os.path.basename(control))
    headings = ("output file", "title", "R1", "R2", "STS", "STC", "TET0",
                "largest relative difference", "failures and notes",
                "plot and values")
    lines = [
        "<!DOCTYPE html>", '<html lang="en">', "<head>",
        '<meta charset="utf-8">', f"<title>{name}: {program}</title>",
        f"<style>{_STYLE}</style>", "</head>", "<body>",
        f"<h1>{name}: {program} beside the converged values</h1>",
        f"<p>Each case: the table {program} writes (legacy) and the converged "
        f"ratio to a relative accuracy of {rtol:g}; the largest relative "
        f"difference is |legacy / converged - 1| over the 640 table "
        f"angles.</p>",
        "<table>",
        "<tr>" + "".join(f"<th>{h}</th>" for h in headings) + "</tr>",
    ]
    lines += [_row(r) for r in reports]
    lines += ["</table>", "</body>", "</html>"]
    f.write(("\n".join(lines) + "\n").encode())
