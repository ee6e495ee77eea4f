# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# LibreOffice Writer as the paste checks drive it, over UNO: a new document whose default
# paragraph style is a contract's type (a CJK serif at 12 pt), the clipboard pasted with
# Writer's default paste (what Ctrl+V runs), and what arrived, as JSON on standard output:
#   [{"text": ..., "style": ..., "direct": [paragraph properties set directly],
#     "runs": [{"text": ..., "marks": [character properties set directly]}]}]
# and a table as {"table": [[each cell's text, by row and column]]}.
# Adjacent runs with the same marks are joined; a mark names what the property does (bold,
# italic, underline, strikeout, colour, background, font, size, superscript, subscript, or the
# property's own name), so that the checks compare it with what a rule's markup asked for.
#   writer.py PIPE    an office listening on the UNO pipe PIPE (soffice --accept=pipe,name=PIPE;urp;)
import json
import sys
import time

import uno
from com.sun.star.beans.PropertyState import DIRECT_VALUE

# The contract's type: a CJK serif (Debian's fonts-noto-cjk) at 12 pt.
CONTRACT_FONT = "Noto Serif CJK SC"
PARAGRAPH = ["ParaTopMargin", "ParaBottomMargin", "ParaLeftMargin", "ParaRightMargin",
             "ParaFirstLineIndent", "ParaAdjust", "ParaLineSpacing", "ParaBackColor",
             "ParaContextMargin", "ParaTabStops", "NumberingStyleName"]
CHARACTER = {
    "CharWeight": "bold", "CharWeightAsian": "bold", "CharWeightComplex": "bold",
    "CharPosture": "italic", "CharPostureAsian": "italic", "CharPostureComplex": "italic",
    "CharUnderline": "underline", "CharStrikeout": "strikeout", "CharCrossedOut": "strikeout",
    "CharColor": "colour", "CharBackColor": "background", "CharHighlight": "background",
    "CharFontName": "font", "CharFontNameAsian": "font", "CharFontNameComplex": "font",
    "CharHeight": "size", "CharHeightAsian": "size", "CharHeightComplex": "size",
    "CharEscapement": "escapement", "CharCaseMap": "CharCaseMap", "CharStyleName": "CharStyleName",
    "CharKerning": "CharKerning", "CharShadowed": "CharShadowed", "CharContoured": "CharContoured",
}


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + 120
    while True:
        try:
            return resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
        except Exception as error:  # the office is still starting
            if time.monotonic() > deadline:
                raise SystemExit(f"no office on the pipe {pipe}: {error}")
            time.sleep(0.2)


def mark(name, value):
    what = CHARACTER[name]
    if what == "bold":
        return "bold" if value > 100 else f"{name}={value}"
    if what == "italic":
        return "italic" if value != 0 else f"{name}={value}"
    if what in ("underline", "strikeout"):
        return what if value else f"{name}={value}"
    if what == "escapement":
        return "superscript" if value > 0 else "subscript" if value < 0 else f"{name}=0"
    return what


def marks_of(element, paragraph):
    found = set()
    for name in CHARACTER:
        for holder in (element, paragraph):
            try:
                if holder.getPropertyState(name) == DIRECT_VALUE:
                    found.add(mark(name, holder.getPropertyValue(name)))
                    break
            except Exception:  # a property this element does not have
                pass
    return sorted(found)


def main():
    ctx = connect(sys.argv[1])
    smgr = ctx.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, ())
    try:
        default = doc.StyleFamilies.getByName("ParagraphStyles").getByName("Standard")
        default.CharFontNameAsian = CONTRACT_FONT
        default.CharHeight = default.CharHeightAsian = 12
        # Ctrl+V's own paste. (The caller waits 2 s after a copy before it: the office's X11
        # clipboard keeps the list of formats it last read for up to 2 s, whoever owns the
        # clipboard since, and a script pastes sooner than a person would.)
        dispatcher = smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)
        dispatcher.executeDispatch(doc.CurrentController.Frame, ".uno:Paste", "", 0, ())
        paragraphs = []
        for paragraph in doc.Text.createEnumeration():
            if paragraph.supportsService("com.sun.star.text.TextTable"):
                rows, columns = paragraph.getRows().getCount(), paragraph.getColumns().getCount()
                paragraphs.append({"table": [[paragraph.getCellByPosition(c, r).getString()
                                              for c in range(columns)] for r in range(rows)]})
                continue
            if not paragraph.supportsService("com.sun.star.text.Paragraph"):
                paragraphs.append({"text": None, "style": paragraph.ImplementationName})
                continue
            runs = []
            for portion in paragraph.createEnumeration():
                if portion.TextPortionType != "Text":
                    runs.append({"text": "", "marks": [portion.TextPortionType]})
                    continue
                text, marks = portion.getString(), marks_of(portion, paragraph)
                if runs and runs[-1]["marks"] == marks:
                    runs[-1]["text"] += text
                elif text:
                    runs.append({"text": text, "marks": marks})
            paragraphs.append({
                "text": paragraph.getString(),
                "style": paragraph.ParaStyleName,
                "direct": [p for p in PARAGRAPH if paragraph.getPropertyState(p) == DIRECT_VALUE],
                "runs": runs,
            })
        json.dump(paragraphs, sys.stdout, ensure_ascii=False)
        print()
    finally:
        doc.close(False)


main()
