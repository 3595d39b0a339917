#!/usr/bin/python3
"""Reads a workbook back with openpyxl and prints what it holds, one fact a line.

    read_workbook.py FILE.xlsx

The tests look for the lines they expect. openpyxl 3.0.9 drops the cell reference of a
custom data label, so those ("label" lines) come from the chart's XML.
"""
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from openpyxl.chartsheet import Chartsheet

C = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PR = "{http://schemas.openxmlformats.org/package/2006/relationships}"
MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def text_of(tx):
    """The text of a title or series name: its reference, or its rich text's runs."""
    if tx is None:
        return ""
    if getattr(tx, "strRef", None) is not None:
        return tx.strRef.f
    rich = getattr(tx, "rich", None)
    if rich is None:
        return getattr(tx, "v", "") or ""
    lines = []
    for paragraph in rich.p:
        lines.append("".join(run.t for run in (paragraph.r or [])).replace("\n", "|"))
    return "|".join(lines)


def title_text(title):
    if title is None or title.tx is None:
        return ""
    return text_of(title.tx)


def rgb(colour):
    return getattr(colour, "val", colour)


def colour_of(properties):
    """'none', a colour, or a pattern of a shape's properties."""
    if properties is None:
        return "default"
    if properties.noFill:
        return "none"
    if properties.solidFill is not None and properties.solidFill.srgbClr is not None:
        return rgb(properties.solidFill.srgbClr)
    if properties.pattFill is not None:
        return "pattern:" + str(properties.pattFill.prst)
    return "default"


def line_of(properties):
    if properties is None or properties.ln is None:
        return "default"
    line = properties.ln
    if line.noFill:
        return "none"
    if line.solidFill is not None and line.solidFill.srgbClr is not None:
        return rgb(line.solidFill.srgbClr)
    return "default"


def ref_of(data):
    if data is None:
        return ""
    for name in ("numRef", "strRef"):
        ref = getattr(data, name, None)
        if ref is not None:
            return ref.f
    return ""


def cache_of(data):
    """The cached points of a series' values or categories: "1,2,,4" (empty: no data)."""
    if data is None:
        return "none"
    for name, cache in (("numRef", "numCache"), ("strRef", "strCache")):
        ref = getattr(data, name, None)
        if ref is None:
            continue
        points = getattr(ref, cache, None)
        if points is None:
            return "none"
        values = [""] * (points.ptCount or 0)
        for point in points.pt:
            value = point.v
            if name == "numRef":
                value = "%g" % float(value)
            values[point.idx] = value
        return ",".join(values)
    return "none"


def print_page(ws):
    """How a sheet prints: its orientation, the pages it is fitted to, its print area."""
    setup = ws.page_setup
    facts = [setup.orientation or "default"]
    if ws.sheet_properties.pageSetUpPr is not None and ws.sheet_properties.pageSetUpPr.fitToPage:
        facts.append("fit=%sx%s" % (setup.fitToWidth or 1, setup.fitToHeight or 1))
    if ws.print_area:
        facts.append("area=%s" % ws.print_area)
    print("page %s %s" % (ws.title, " ".join(facts)))


def anchor_of(chart):
    anchor = chart.anchor
    start = getattr(anchor, "_from", None)
    end = getattr(anchor, "to", None)
    if start is None or end is None:
        return "absolute"
    return "%d,%d-%d,%d" % (start.col, start.row, end.col, end.row)


def print_cells(ws):
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is None and cell.number_format == "General":
                continue
            print("cell %s %s %r" % (cell.coordinate, cell.data_type, cell.value))
            if cell.number_format != "General":
                print("format %s %s" % (cell.coordinate, cell.number_format))
            if cell.alignment is not None and cell.alignment.horizontal:
                print("align %s %s" % (cell.coordinate, cell.alignment.horizontal))
    for letter, dimension in sorted(ws.column_dimensions.items()):
        if dimension.width:
            print("width %s %g" % (letter, dimension.width))


def print_axis(name, which, axis):
    scaling = axis.scaling
    facts = []
    if scaling.min is not None:
        facts.append("min=%r" % scaling.min)
    if scaling.max is not None:
        facts.append("max=%r" % scaling.max)
    if scaling.logBase is not None:
        facts.append("log=%g" % scaling.logBase)
    if axis.numFmt is not None:
        facts.append("fmt=%s" % axis.numFmt.formatCode)
    facts.append("grid=%s" % ("yes" if axis.majorGridlines is not None else "no"))
    if getattr(axis, "tickLblPos", None) == "low":
        facts.append("labels=low")
    skip = getattr(axis, "tickLblSkip", None)
    if skip is not None:
        facts.append("skip=%d" % skip)
    title = title_text(axis.title)
    if title:
        facts.append("title=%s" % title)
    print("axis %s %s %s" % (name, which, " ".join(facts)))


def print_chart(name, chart):
    print("anchor %s %s" % (name, anchor_of(chart)))
    kind = chart.tagname
    if kind == "barChart":
        kind += ":" + str(chart.grouping)
    print("chart %s %s" % (name, kind))
    title = title_text(chart.title)
    if title:
        print("title %s %s" % (name, title))
    if chart.legend is None:
        print("legend %s none" % name)
    else:
        print("legend %s %s" % (name, chart.legend.legendPos))
        for entry in chart.legend.legendEntry or []:
            if entry.delete:
                print("legend-hidden %s %d" % (name, entry.idx))
    if getattr(chart, "dropLines", None) is not None:
        print("droplines %s" % name)
    if kind == "pieChart" and chart.firstSliceAng is not None:
        print("first-slice %s %d" % (name, chart.firstSliceAng))
    for i, series in enumerate(chart.series):
        values = ref_of(series.val) if series.val is not None else ref_of(series.yVal)
        categories = ref_of(series.cat) if series.cat is not None else ref_of(series.xVal)
        print("series %s %d values=%s categories=%s name=%s" %
              (name, i, values, categories, text_of(series.tx)))
        value_data = series.val if series.val is not None else series.yVal
        category_data = series.cat if series.cat is not None else series.xVal
        print("cache %s %d values=%s categories=%s" %
              (name, i, cache_of(value_data), cache_of(category_data)))
        marker = series.marker.symbol if series.marker is not None else "default"
        print("look %s %d line=%s marker=%s fill=%s" %
              (name, i, line_of(series.spPr), marker, colour_of(series.spPr)))
        for point in series.dPt:
            print("point %s %d %d %s" % (name, i, point.idx, colour_of(point.spPr)))
        labels = series.dLbls
        if labels is not None:
            facts = []
            if labels.dLblPos:
                facts.append("pos=%s" % labels.dLblPos)
            if labels.showVal:
                facts.append("value")
            if labels.showPercent:
                facts.append("percent")
            if labels.showCatName:
                facts.append("category")
            if labels.numFmt is not None:
                facts.append("fmt=%s" % labels.numFmt)
            print(("labels %s %d %s" % (name, i, " ".join(facts))).rstrip())
    if kind != "pieChart":
        print_axis(name, "x", chart.x_axis)
        print_axis(name, "y", chart.y_axis)


def related(archive, part):
    """The targets of a part's relationships, as paths in the archive."""
    folder, base = posixpath.split(part)
    rels = posixpath.join(folder, "_rels", base + ".rels")
    if rels not in archive.namelist():
        return []
    tree = ET.fromstring(archive.read(rels))
    return [posixpath.normpath(posixpath.join(folder, rel.get("Target")))
            for rel in tree.iter(PR + "Relationship")]


def print_custom_labels(path):
    """Each custom data label's cell reference, from the chart XML."""
    with zipfile.ZipFile(path) as archive:
        workbook = ET.fromstring(archive.read("xl/workbook.xml"))
        rels = ET.fromstring(archive.read("xl/_rels/workbook.xml.rels"))
        targets = {rel.get("Id"): posixpath.normpath(posixpath.join("xl", rel.get("Target")))
                   for rel in rels.iter(PR + "Relationship")}
        for sheet in workbook.iter(MAIN + "sheet"):
            part = targets[sheet.get(R + "id")]
            for drawing in related(archive, part):
                for chart_part in related(archive, drawing):
                    chart = ET.fromstring(archive.read(chart_part))
                    for i, series in enumerate(chart.iter(C + "ser")):
                        for label in series.iter(C + "dLbl"):
                            index = label.find(C + "idx").get("val")
                            ref = label.find(C + "tx/" + C + "strRef/" + C + "f")
                            if ref is not None:
                                print("label %s %d %s %s" % (sheet.get("name"), i, index, ref.text))
                                cached = label.find(C + "tx/" + C + "strRef/" + C + "strCache/" +
                                                    C + "pt/" + C + "v")
                                if cached is not None:
                                    print("label-cache %s %d %s %s" %
                                          (sheet.get("name"), i, index, cached.text))
                            elif label.find(C + "delete") is not None:
                                print("label %s %d %s hidden" % (sheet.get("name"), i, index))


def main():
    path = sys.argv[1]
    workbook = openpyxl.load_workbook(path)
    for index, name in enumerate(workbook.sheetnames):
        sheet = workbook[name]
        kind = "chartsheet" if isinstance(sheet, Chartsheet) else "worksheet"
        print("sheet %d %s %s" % (index, kind, name))
        if kind == "worksheet":
            print_cells(sheet)
            print_page(sheet)
        for chart in sheet._charts:
            print_chart(name, chart)
    print_custom_labels(path)


if __name__ == "__main__":
    main()
