"""Every DXF drawing given reads back in ezdxf without an error or an audit finding, its units
are millimetres, and each COLOUR_n layer has the colour index nearest to the SVG's colour n."""
import sys

import ezdxf
from ezdxf.colors import DXF_DEFAULT_COLORS, int2rgb

PALETTE = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500",
           "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF",
           "#FFFF55", "#FFFFFF"]
INSUNITS_MM = 4
# Black is drawn with index 7, black on paper and white on a dark screen.
BLACK_ON_PAPER = 7


def nearest_aci(hex_colour):
    rgb = tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    def distance(index):
        return sum((a - b) ** 2 for a, b in zip(int2rgb(DXF_DEFAULT_COLORS[index]), rgb))
    return min(range(1, 256), key=lambda index: (distance(index), index))


def problems_of(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    found = [f"{path}: audit: {e.message}" for e in auditor.errors + auditor.fixes]
    if doc.dxfversion != "AC1015":
        found.append(f"{path}: version {doc.dxfversion}, not AC1015")
    if doc.header.get("$INSUNITS") != INSUNITS_MM:
        found.append(f"{path}: $INSUNITS is {doc.header.get('$INSUNITS')}")
    for layer in doc.layers:
        name = layer.dxf.name
        if name.startswith("COLOUR_"):
            colour = int(name[len("COLOUR_"):])
            want = BLACK_ON_PAPER if colour == 0 else nearest_aci(PALETTE[colour])
            if layer.color != want:
                found.append(f"{path}: layer {name} has colour {layer.color}, not {want}")
    if len(doc.modelspace()) == 0:
        found.append(f"{path}: nothing drawn")
    return found


def main(paths):
    found = []
    for path in paths:
        found += problems_of(path)
    for line in found:
        print(line)
    print(f"{len(paths)} drawings audited, {len(found)} problems")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
