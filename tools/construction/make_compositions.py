#!/usr/bin/env python3
"""Writes data/common/composition.dat from the layer lists below and the materials of
data/common/materials.dat, so that every composition's Uo, Cw, e and Lo follow from its
layers by the program's layer and centroid rules (construction/CompositeModel.cpp).

Run from the repository root:  python3 tools/construction/make_compositions.py
The figures are written as the composite designer writes them (Uo to five significant
figures, Cw and Lo to one decimal), except e, which keeps two decimals here so that the
shipped compositions carry the default room's resistance fractions (0.71, 0.78).
"""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MATERIALS = os.path.join(ROOT, "data", "common", "materials.dat")
COMPOSITIONS = os.path.join(ROOT, "data", "common", "composition.dat")

RSE = "Outside surface resistance"
RSI_H = "Inside surface resistance, horizontal heat flow"
RSI_UP = "Inside surface resistance, upward heat flow"
RSI_DOWN = "Inside surface resistance, downward heat flow"
GAP_H = "Air space, unventilated, horizontal heat flow"
GAP_UP = "Air space, unventilated, upward heat flow"

# name -> layers from the outside face to the inside face: (material, thickness mm or None
# for the material's default thickness)
COMPOSITIONS_LIST = [
    # The entries the default room and the new-path defaults name.
    ("Single skin brick wall",
     [(RSE, None), ("Brick, protected (inner leaf)", 100), ("Plaster, lightweight", 10), (GAP_H, 50),
      ("Plasterboard", 12.5), (RSI_H, None)]),
    ("100mm concrete slab with ceiling",
     [(RSE, None), ("Lightweight concrete slab", 100), (GAP_UP, 300), ("Plasterboard sheet, 9.5mm", None),
      (RSI_UP, None)]),
    ("100mm Concrete Slab",
     [(RSI_DOWN, None), ("Lightweight concrete slab", 100), (RSI_DOWN, None)]),
    ("Dry wall",
     [(RSI_H, None), ("Plasterboard sheet, 12.5mm", None), ("Mineral wool quilt (glass fibre)", 70),
      ("Plasterboard sheet, 12.5mm", None), (RSI_H, None)]),
    # External walls.
    ("Solid brick wall, 215mm, plastered",
     [(RSE, None), ("Brick, exposed (outer leaf)", 215), ("Plaster, dense", 13), (RSI_H, None)]),
    ("Cavity wall, brick and brick, unfilled",
     [(RSE, None), ("Brick, exposed (outer leaf)", 102.5), (GAP_H, 50), ("Brick, protected (inner leaf)", 102.5),
      ("Plaster, dense", 13), (RSI_H, None)]),
    ("Cavity wall, brick and lightweight block, unfilled",
     [(RSE, None), ("Brick, exposed (outer leaf)", 102.5), (GAP_H, 50),
      ("Concrete block, lightweight (aerated)", 100), ("Plaster, lightweight", 13), (RSI_H, None)]),
    ("Cavity wall, brick and block, mineral wool filled",
     [(RSE, None), ("Brick, exposed (outer leaf)", 102.5), ("Mineral wool slab (rock wool)", 100),
      ("Concrete block, medium weight", 100), ("Plaster, dense", 13), (RSI_H, None)]),
    ("Concrete wall, 200mm, plastered",
     [(RSE, None), ("Concrete, dense cast", 200), ("Plaster, dense", 13), (RSI_H, None)]),
    ("Concrete wall, 150mm, external insulation and render",
     [(RSE, None), ("Render, cement and sand", 20), ("Expanded polystyrene (EPS)", 100),
      ("Concrete, reinforced (1% steel)", 150), ("Plaster, dense", 13), (RSI_H, None)]),
    ("Stone wall, 300mm sandstone, plastered",
     [(RSE, None), ("Stone, sandstone", 300), ("Plaster, dense", 13), (RSI_H, None)]),
    ("Timber frame wall, insulated, timber cladding",
     [(RSE, None), ("Timber, softwood", 20), (GAP_H, 25), ("Plywood", 12), ("Mineral wool quilt (glass fibre)", 140),
      ("Plasterboard", 12.5), (RSI_H, None)]),
    ("Metal cladding wall, insulated",
     [(RSE, None), ("Steel", 0.7), ("Polyurethane board (PUR/PIR)", 80), ("Steel", 0.4), (RSI_H, None)]),
    ("Spandrel panel, glass and insulation",
     [(RSE, None), ("Glass, float", 6), (GAP_H, 25), ("Mineral wool slab (rock wool)", 75), ("Aluminium", 2),
      (RSI_H, None)]),
    # Roofs.
    ("Flat roof, concrete deck, insulated, asphalt",
     [(RSE, None), ("Asphalt, mastic", 20), ("Polyurethane board (PUR/PIR)", 100),
      ("Concrete, reinforced (1% steel)", 150), ("Plaster, dense", 13), (RSI_UP, None)]),
    ("Pitched roof, clay tiles, insulated ceiling",
     [(RSE, None), ("Clay roof tiles", 15), ("Roof space, tiles on felt, ventilated", None),
      ("Mineral wool quilt (glass fibre)", 200), ("Plasterboard", 12.5), (RSI_UP, None)]),
    ("Metal deck roof, insulated",
     [(RSE, None), ("Bitumen felt", 5), ("Phenolic foam board", 80), ("Steel", 0.7), (RSI_UP, None)]),
    # Floors.
    ("Ground floor, concrete slab, insulated, screed and vinyl",
     [("Concrete, dense cast", 150), ("Extruded polystyrene (XPS)", 75), ("Screed, sand and cement", 65),
      ("Vinyl floor covering (PVC)", 3), (RSI_DOWN, None)]),
    ("Suspended timber floor, insulated, carpet",
     [(RSI_DOWN, None), ("Mineral wool quilt (glass fibre)", 100), ("Timber, softwood", 22), ("Carpet", 10),
      (RSI_DOWN, None)]),
    ("Intermediate floor, 150mm concrete, screed and tiles",
     [(RSI_UP, None), ("Plaster, dense", 13), ("Concrete, reinforced (1% steel)", 150),
      ("Screed, sand and cement", 50), ("Ceramic floor tiles", 10), (RSI_DOWN, None)]),
    # Partitions.
    ("Partition, 100mm dense block, plastered both sides",
     [(RSI_H, None), ("Plaster, dense", 13), ("Concrete block, heavyweight", 100), ("Plaster, dense", 13),
      (RSI_H, None)]),
    ("Partition, 100mm lightweight block, plastered both sides",
     [(RSI_H, None), ("Plaster, lightweight", 13), ("Concrete block, lightweight (aerated)", 100),
      ("Plaster, lightweight", 13), (RSI_H, None)]),
    ("Partition, 100mm brick, plastered both sides",
     [(RSI_H, None), ("Plaster, dense", 13), ("Brick, protected (inner leaf)", 100), ("Plaster, dense", 13),
      (RSI_H, None)]),
    ("Partition, plasterboard on studs, insulated",
     [(RSI_H, None), ("Plasterboard", 12.5), ("Mineral wool quilt (glass fibre)", 75), ("Plasterboard", 12.5),
      (RSI_H, None)]),
]

SOURCE_COMMENT = ("; Wall, roof, floor and partition compositions, layers from the outside face to the inside face, "
                  "built from materials.dat (sources there: CIBSE Guide A section 3, ISO 10456, ISO 6946, "
                  "ASHRAE Handbook - Fundamentals ch. 26); Uo, Cw, e and Lo follow from the layers. "
                  "Generated by tools/construction/make_compositions.py.\n"
                  # The default room's compositions keep the figures the default room needs; where
                  # that makes them differ from the build-up their names promise, the users are told.
                  "; Names that promise more than their figures (the default room and the new-path defaults "
                  "use these names and figures):\n"
                  "; - \"100mm concrete slab with ceiling\" and \"100mm Concrete Slab\": Cw 8.4 Wh/m2 K is a "
                  "nominal low-capacity slab (\"Lightweight concrete slab\" of materials.dat: 360 kg/m3 with the "
                  "conductivity of a lightweight aggregate concrete); a real 100 mm dense concrete slab holds about "
                  "49 Wh/m2 K.\n"
                  "; - \"Dry wall\": the plasterboard linings are taken as resistances alone, so its Cw of "
                  "0.2 Wh/m2 K is the mineral wool's; two real 12.5 mm boards add about 5.5 Wh/m2 K (\"Partition, "
                  "plasterboard on studs, insulated\" is the physical build-up).\n"
                  "; - \"Single skin brick wall\": the brick takes the protected (inner leaf) conductivity "
                  "0.56 W/m K, which keeps the default room's Uo near 1.5 W/m2 K; a single skin exposed to the "
                  "weather (0.77 W/m K, \"Brick, exposed (outer leaf)\") gives Uo 1.61 W/m2 K.")


def read_materials(path):
    materials, section = {}, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line[0] in ";#":
                continue
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
                materials[section.lower()] = {"L": 0.0, "k": 0.0, "ro": 0.0, "cp": 0.0, "R": 0.0}
            elif "=" in line and section is not None:
                key, value = line.split("=", 1)
                for name in ("L", "k", "ro", "cp", "R"):
                    if key.strip().lower() == name.lower():
                        materials[section.lower()][name] = float(value)
    return materials


def figures(layers):
    """layers: list of dicts with L, k, ro, cp, R; the program's recalculation."""
    sum_r = cw = lo = moment = 0.0
    for layer in layers:
        if layer["k"] != 0:
            layer["R"] = layer["L"] * 0.001 / layer["k"]
        c = layer["L"] * layer["ro"] * layer["cp"] / 3600.0
        moment += (lo + layer["L"] / 2.0) * c
        sum_r += layer["R"]
        cw += c
        lo += layer["L"]
    uo = 1.0 / sum_r if sum_r != 0 else 0.0
    b = lo - moment / cw if cw != 0 else 0.0
    h = ri = 0.0
    for layer in (reversed(layers) if cw != 0 else []):
        h += layer["L"]
        if b > h:
            ri += layer["R"]
        elif h - layer["L"] <= b:
            ri += layer["R"] * (b - (h - layer["L"])) / layer["L"] if layer["L"] != 0 else layer["R"] / 2.0
        else:
            break
    e = ri / sum_r if sum_r != 0 else 0.0
    return uo, cw, e, lo


def general5(value):
    text = "%.5g" % value
    return text if "e" not in text else repr(value)


def main():
    materials = read_materials(MATERIALS)
    out = [SOURCE_COMMENT, ""]
    for name, layer_list in COMPOSITIONS_LIST:
        layers = []
        for material, thickness in layer_list:
            m = materials.get(material.lower())
            if m is None:
                sys.exit("missing material: " + material)
            layer = dict(m)
            layer["name"] = material
            layer["L"] = m["L"] if thickness is None else float(thickness)
            layers.append(layer)
        uo, cw, e, lo = figures(layers)
        out.append("[%s]" % name)
        out.append("Uo=%s" % general5(uo))
        out.append("Cw=%.1f" % cw)
        out.append("e=%.2f" % e)
        out.append("Lo=%.1f" % lo)
        out.append("Count=%d" % len(layers))
        for n, layer in enumerate(layers, 1):
            out.append("Line%d=%s, %.1f" % (n, layer["name"], layer["L"]))
        out.append("")
        print("%-60s Uo %-8s Cw %5.1f e %.3f Lo %6.1f" % (name, general5(uo), cw, e, lo))
    with open(COMPOSITIONS, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
