#!/usr/bin/env python3
"""The web site of kscrutil publish and the SVG pictures of kscrutil report in a real browser.

Usage: site_browser_test.py KSCRUTIL TUDOR.ged

A small tree made for the test (a name with <, & and ", a living person, a pedigree collapse,
a man with two wives) and the Tudor tree are imported and published; headless Chromium then
loads the pages and the pictures: no console error, every link and picture a file of the site,
no two person boxes overlapping and no text out of its box, the search finding a person by part
of a given name, no date of a living person in the HTML, the odd name shown as typed. tidy
checks the HTML. Exit 77 (skipped) when chromium or tidy is missing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

ODD_NAME = 'Mary <Rose> & "Polly" Smith'
LIVING_BIRTH = ("1990", "Testville")

FIXTURE = """0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME Mary <Rose> & "Polly" /Smith/
1 SEX F
1 BIRT
2 DATE 3 MAR 1850
2 PLAC Boston
1 DEAT
2 DATE 1920
1 FAMS @F1@
1 FAMC @F3@
0 @I2@ INDI
1 NAME John /Smith/
1 SEX M
1 BIRT
2 DATE 1848
1 DEAT
2 DATE 1910
1 FAMS @F1@
1 FAMS @F2@
1 FAMC @F4@
0 @I3@ INDI
1 NAME Alice /Brown/
1 SEX F
1 BIRT
2 DATE 1860
1 DEAT
2 DATE 1930
1 FAMS @F2@
0 @I4@ INDI
1 NAME Thomas Edward /Smith/
1 SEX M
1 BIRT
2 DATE 1875
1 DEAT
2 DATE 1950
1 FAMC @F1@
1 FAMS @F5@
0 @I5@ INDI
1 NAME Rebecca /Smith/
1 SEX F
1 BIRT
2 DATE 1885
1 DEAT
2 DATE 1960
1 FAMC @F2@
0 @I6@ INDI
1 NAME Peter /Jones/
1 SEX M
1 BIRT
2 DATE 1820
1 DEAT
2 DATE 1890
1 FAMS @F6@
0 @I7@ INDI
1 NAME Ruth /Green/
1 SEX F
1 BIRT
2 DATE 1822
1 DEAT
2 DATE 1895
1 FAMS @F6@
0 @I8@ INDI
1 NAME Anna /Jones/
1 SEX F
1 BIRT
2 DATE 1825
1 DEAT
2 DATE 1899
1 FAMC @F6@
1 FAMS @F3@
0 @I9@ INDI
1 NAME Paul /Jones/
1 SEX M
1 BIRT
2 DATE 1823
1 DEAT
2 DATE 1880
1 FAMC @F6@
1 FAMS @F4@
0 @I10@ INDI
1 NAME Grace /White/
1 SEX F
1 BIRT
2 DATE 1880
1 DEAT
2 DATE 1970
1 FAMS @F5@
0 @I11@ INDI
1 NAME Living /Smith/
1 SEX M
1 BIRT
2 DATE 12 MAR 1990
2 PLAC Testville
1 FAMC @F5@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR
2 DATE 1872
2 PLAC Salem
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 MARR
2 DATE 1882
1 CHIL @I5@
0 @F3@ FAM
1 WIFE @I8@
1 CHIL @I1@
0 @F4@ FAM
1 HUSB @I9@
1 CHIL @I2@
0 @F5@ FAM
1 HUSB @I4@
1 WIFE @I10@
1 CHIL @I11@
0 @F6@ FAM
1 HUSB @I6@
1 WIFE @I7@
1 CHIL @I8@
1 CHIL @I9@
0 TRLR
"""

# Run in each page and picture: the person boxes and the texts with their rooms.
BOX_CHECK = r"""(() => {
  const problems = [];
  const svgs = document.querySelectorAll('svg');
  for (const svg of svgs) {
    const boxes = [...svg.querySelectorAll('.box')];
    const rects = boxes.map(b => b.querySelector('rect').getBBox());
    for (let i = 0; i < rects.length; i++) {
      const a = rects[i];
      for (let j = i + 1; j < rects.length; j++) {
        const b = rects[j];
        if (a.x + a.width > b.x + 0.01 && b.x + b.width > a.x + 0.01 &&
            a.y + a.height > b.y + 0.01 && b.y + b.height > a.y + 0.01) {
          problems.push('boxes overlap: ' + boxes[i].textContent + ' / ' + boxes[j].textContent);
        }
      }
      for (const t of boxes[i].querySelectorAll('text')) {
        const r = t.getBBox();
        if (r.x < a.x - 0.5 || r.y < a.y - 0.5 || r.x + r.width > a.x + a.width + 0.5 ||
            r.y + r.height > a.y + a.height + 0.5) {
          problems.push('text out of its box: ' + t.textContent);
        }
      }
    }
    for (const t of svg.querySelectorAll('text[data-room]')) {
      if (t.getComputedTextLength() > parseFloat(t.dataset.room) + 0.5) {
        problems.push('text longer than its room: ' + t.textContent);
      }
    }
    if (!svg.querySelector('title') || !svg.querySelector('desc')) problems.push('no title/desc');
  }
  return {problems, boxes: document.querySelectorAll('svg .box, svg .sector').length};
})()"""

# Run in each HTML page: the language, one h1 first and no heading level skipped.
OUTLINE = r"""(() => {
  const problems = [];
  if (!document.documentElement.lang) problems.push('no lang');
  let level = 0;
  for (const h of document.querySelectorAll('h1, h2, h3, h4, h5, h6')) {
    const l = parseInt(h.tagName[1]);
    if (level === 0 ? l !== 1 : l > level + 1) problems.push('heading ' + h.tagName + ' after h' + level);
    level = l;
  }
  return problems;
})()"""

LINKS = r"""[...document.querySelectorAll('a[href], link[href], script[src], img[src], image')]
  .map(e => e.getAttribute('href') || e.getAttribute('src') || e.getAttribute('xlink:href'))"""

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def run(*args):
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{' '.join(args)} failed ({result.returncode}): {result.stderr}")
    return result.stdout


def check_links(path, root, links, ids):
    for link in links:
        if link is None:
            continue
        parts = urllib.parse.urlsplit(link)
        if parts.scheme or parts.netloc:
            fail(f"{path}: a link to another host or scheme: {link}")
            continue
        if not parts.path:
            if parts.fragment and parts.fragment not in ids:
                fail(f"{path}: no element #{parts.fragment}")
            continue
        target = os.path.normpath(os.path.join(os.path.dirname(path),
                                               urllib.parse.unquote(parts.path)))
        if not target.startswith(root + os.sep) or not os.path.isfile(target):
            fail(f"{path}: {link} is no file of the site")


def check_page(browser, path, root):
    errors = browser.open("file://" + path)
    for e in errors:
        fail(f"{path}: {e}")
    result = browser.evaluate(BOX_CHECK)
    for p in result["problems"]:
        fail(f"{path}: {p}")
    if path.endswith(".html"):
        for p in browser.evaluate(OUTLINE):
            fail(f"{path}: {p}")
    ids = set(browser.evaluate("[...document.querySelectorAll('[id]')].map(e => e.id)"))
    check_links(path, root, browser.evaluate(LINKS), ids)
    return result["boxes"]


def tidy(paths):
    for path in paths:
        result = subprocess.run(["tidy", "-q", "-e", "-utf8", path], capture_output=True,
                                text=True)
        for line in result.stderr.splitlines():
            # Tidy 5.6 does not know the href of an SVG 2 link; nothing else is let through.
            if '<a> proprietary attribute "href"' in line:
                continue
            fail(f"tidy {path}: {line}")


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    kscrutil, tudor = sys.argv[1:]
    if not (shutil.which("chromium") or shutil.which("chromium-browser")) or \
            not shutil.which("tidy"):
        print("chromium or tidy is missing (scripts/deps.sh installs them): skipped")
        return 77
    work = tempfile.mkdtemp(prefix="ks-web-")
    browser = None
    try:
        fixture = os.path.join(work, "fixture.ged")
        with open(fixture, "w", encoding="utf-8") as f:
            f.write(FIXTURE)
        small, big = os.path.join(work, "small"), os.path.join(work, "tudor")
        run(kscrutil, "import", fixture, small)
        run(kscrutil, "import", tudor, big)
        site1, site2 = os.path.join(work, "site-small"), os.path.join(work, "site-tudor")
        run(kscrutil, "publish", small, site1, "--home", "4", "--title", "The <Smith> & Co")
        run(kscrutil, "publish", big, site2, "--home", "14")

        pictures = []
        for data, kind, persons in [(small, "pedigree", ["11"]), (small, "descendants", ["6"]),
                                    (small, "fan", ["11"]), (small, "relationship", ["4", "5"]),
                                    (big, "pedigree", ["14", "--generations", "8"]),
                                    (big, "descendants", ["1", "--generations", "5"]),
                                    (big, "fan", ["14", "--generations", "7"]),
                                    (big, "relationship", ["14", "2"])]:
            out = os.path.join(work, f"{os.path.basename(data)}-{kind}.svg")
            run(kscrutil, "report", kind, *persons, "--data", data, "--format", "svg", "-o", out)
            pictures.append(out)

        browser = cdp.Browser()
        boxes = 0
        for svg in pictures:
            boxes += check_page(browser, svg, work)
        pages1 = [os.path.join(d, f) for d, _, fs in os.walk(site1) for f in fs
                  if f.endswith(".html")]
        for page in sorted(pages1):
            boxes += check_page(browser, page, site1)
        pages2 = [os.path.join(d, f) for d, _, fs in os.walk(site2) for f in fs
                  if f.endswith(".html")]
        for page in sorted(pages2):
            boxes += check_page(browser, page, site2)
        print(f"{len(pictures)} pictures and {len(pages1) + len(pages2)} pages loaded, "
              f"{boxes} person boxes measured")
        if boxes < 100:
            fail(f"only {boxes} person boxes were measured")

        # The search box: a part of a given name finds the person and hides the others.
        browser.open("file://" + os.path.join(site2, "index.html"))
        found = browser.evaluate(r"""(() => {
          const box = document.getElementById('ks-search');
          if (!box || document.getElementById('ks-search-form').hidden) return null;
          box.value = 'jacquel';
          box.dispatchEvent(new Event('input'));
          return [...document.querySelectorAll('#ks-persons li')].filter(li => !li.hidden)
            .map(li => li.textContent);
        })()""")
        if not found or not all("jacquel" in f.lower() for f in found) or \
                not any("Jacqueline" in f for f in found):
            fail(f"the search for 'jacquel' showed {found}")

        # The reader's colours and the print style.
        page = "file://" + os.path.join(site1, "persons", "4.html")
        colours = {}
        for scheme in ("light", "dark"):
            browser.call("Emulation.setEmulatedMedia",
                         features=[{"name": "prefers-color-scheme", "value": scheme}])
            browser.open(page)
            colours[scheme] = browser.evaluate(
                "[getComputedStyle(document.documentElement).backgroundColor, "
                "getComputedStyle(document.querySelector('.ks-chart rect')).fill]")
        if colours["light"][0] == colours["dark"][0] or colours["light"][1] == colours["dark"][1]:
            fail(f"the page and its picture keep their colours in the dark: {colours}")
        browser.call("Emulation.setEmulatedMedia", media="print", features=[])
        browser.open(page)
        if browser.evaluate("getComputedStyle(document.querySelector('header')).display") != "none":
            fail("the print style shows the site's navigation")
        browser.call("Emulation.setEmulatedMedia", media="", features=[])
        # Keyboard focus: the first link, reached by Tab, has a visible outline.
        browser.open(page)
        browser.call("Input.dispatchKeyEvent", type="keyDown", key="Tab", code="Tab",
                     windowsVirtualKeyCode=9)
        browser.call("Input.dispatchKeyEvent", type="keyUp", key="Tab", code="Tab",
                     windowsVirtualKeyCode=9)
        outline = browser.evaluate("(() => { const a = document.activeElement; "
                                   "const s = getComputedStyle(a); "
                                   "return [a.tagName, s.outlineStyle, s.outlineWidth]; })()")
        if outline[0] != "A" or outline[1] == "none" or outline[2] in ("0px", ""):
            fail(f"the focused link shows no outline: {outline}")

        # The odd name as typed, in the page and in the lists.
        browser.open("file://" + os.path.join(site1, "persons", "1.html"))
        heading = browser.evaluate("document.querySelector('h1').textContent")
        if heading != ODD_NAME:
            fail(f"the name shows as {heading!r}")
        browser.open("file://" + os.path.join(site1, "index.html"))
        if browser.evaluate("document.querySelector('h1').textContent") != "The <Smith> & Co":
            fail("the title does not show as typed")
        if not browser.evaluate("[...document.querySelectorAll('#ks-persons a')]"
                                ".some(a => a.textContent === %r)" % ODD_NAME):
            fail("the odd name is not in the list as typed")

        # The living person: by name, with none of his dates or places anywhere in the HTML.
        for page in pages1:
            with open(page, encoding="utf-8") as f:
                text = f.read()
            for secret in LIVING_BIRTH:
                if secret in text:
                    fail(f"{page} shows {secret} of a living person")
        with open(os.path.join(site1, "persons", "11.html"), encoding="utf-8") as f:
            page = f.read()
        if "Living Smith" not in page or "Living</p>" not in page:
            fail("the living person's page does not name him as living")
        with open(os.path.join(site1, "tree.ged"), encoding="utf-8") as f:
            if "Testville" in f.read():
                fail("tree.ged holds the living person's birth place")

        tidy(sorted(pages1) + pages2)
    finally:
        if browser is not None:
            browser.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
