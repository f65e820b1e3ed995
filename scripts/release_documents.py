#!/usr/bin/env python3
"""The documents that go into the release, made and checked.

  release_documents.py guide VERSION GUIDE.md OUT.html
      Renders the user's guide as one self-contained page: headings get ids,
      pictures and the stylesheet GUIDE.css go inside the page. Fails when a
      link leads anywhere but to an id of the page, to a web address or to a
      text of the zip beside the page (LICENSE.txt, CHANGELOG.txt), when the
      guide names those texts otherwise, when a section is missing from the
      table of contents, when the version is not at the top or another one is
      named, when the tables
      were not rendered, or when the page speaks of the developers' tools.
  release_documents.py changelog VERSION CHANGELOG.md
      Fails unless the changelog is in Keep a Changelog form, with this
      version as its latest release.
  release_documents.py changelog-text VERSION CHANGELOG.md OUT.txt
      Checks the changelog as above and writes it as plain text that Windows
      opens with a double click: links as their text with the address after
      it, lines of at most 78 characters, CR LF line ends.

Each failure is one line on standard error, and the exit status is 1.
"""

import base64
import html
import os
import re
import subprocess
import sys

PAGE_START = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Export Quenlor {version}: user's guide</title>
<style>
{style}</style>
</head>
<body>
"""
PAGE_END = "</body>\n</html>\n"
# The texts of the zip beside the guide's page, which its links may open.
TEXTS_BESIDE = ("LICENSE.txt", "CHANGELOG.txt")
# The names those texts have in the source tree, not in the zip.
SOURCE_TEXT_NAMES = re.compile(r"\bCHANGELOG\.md\b|\bLICENSE\b(?!\.txt)")
# The developers' tool, which the trader's zip does not hold.
DEVELOPER_TOOL = "hostsim"
HEADING = re.compile(r"<h([1-6])>(.*?)</h\1>", re.S)
SECTION_TYPES = ("Added", "Changed", "Deprecated", "Removed", "Fixed", "Security")
RELEASE_HEADING = re.compile(r"^## \[(\d+\.\d+\.\d+)\] - (\d{4}-\d{2}-\d{2})$")
WEB_LINK = re.compile(r"\[([^\]]+)\]\((https?://[^)\s]+)\)")
TEXT_WIDTH = 78


class Refusal(Exception):
    pass


def slug(heading_html, taken):
    """The id GitHub gives a heading, so that the same links work there."""
    text = html.unescape(re.sub(r"<[^>]+>", "", heading_html)).strip().lower()
    base = re.sub(r"[^\w\- ]", "", text).replace(" ", "-")
    name, n = base, 0
    while name in taken:
        n += 1
        name = f"{base}-{n}"
    taken.add(name)
    return name


def with_heading_ids(body):
    taken = set()

    def add_id(m):
        return f'<h{m[1]} id="{slug(m[2], taken)}">{m[2]}</h{m[1]}>'

    return HEADING.sub(add_id, body)


def with_pictures_inside(body, folder):
    def embed(m):
        path = os.path.join(folder, html.unescape(m[1]))
        if not os.path.isfile(path):
            raise Refusal(f"the guide shows {m[1]}, which is not in {folder}")
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        return f'src="data:image/png;base64,{data}"'

    return re.sub(r'src="([^":]+\.png)"', embed, body)


def text_of(body):
    return re.sub(r"<[^>]+>", " ", re.sub(r'src="data:[^"]*"', "", body))


def check_page(body, version):
    ids = set(re.findall(r'id="([^"]+)"', body))
    for src in re.findall(r'src="([^"]*)"', body):
        if not src.startswith("data:"):
            raise Refusal(f"the picture {src} is not inside the page")
    links = re.findall(r'href="([^"]*)"', body)
    for href in links:
        if href.startswith("#"):
            if html.unescape(href[1:]) not in ids:
                raise Refusal(f"the link {href} has no target in the page")
        elif href not in TEXTS_BESIDE and not re.match(r"https?://", href):
            raise Refusal(f"the link {href} leads to a file the zip does not hold")
    before_first_section = body.split("<h2", 1)[0]
    contents = re.findall(r'href="#([^"]*)"', before_first_section)
    for section in re.findall(r'<h2 id="([^"]+)"', body):
        if section not in contents:
            raise Refusal(f"the section #{section} is missing from the table of contents")
    if f"Version {version}" not in before_first_section:
        raise Refusal(f"the top of the guide does not say \"Version {version}\"")
    for named in set(re.findall(r"\b\d+\.\d+\.\d+(?:\.\d+)?\b", text_of(body))):
        if named not in (version, f"{version}.0"):
            raise Refusal(f"the guide names version {named}, not {version}")
    if "<table>" not in body:
        raise Refusal("the page has no tables: the Markdown was not rendered with its tables")
    source_name = SOURCE_TEXT_NAMES.search(text_of(body))
    if source_name:
        raise Refusal(f"the guide names {source_name[0]}, which the zip holds as "
                      f"{' or '.join(TEXTS_BESIDE)}")
    if DEVELOPER_TOOL in text_of(body).lower():
        raise Refusal(f"the guide speaks of {DEVELOPER_TOOL}, which the zip does not hold")


def stylesheet_of(markdown):
    """The guide's stylesheet, the .css file of the guide's name; it may load nothing."""
    path = os.path.splitext(markdown)[0] + ".css"
    if not os.path.isfile(path):
        raise Refusal(f"the guide's stylesheet {path} is missing")
    with open(path, encoding="utf-8") as f:
        style = f.read()
    if re.search(r"@import|url\(|</style", style, re.I):
        raise Refusal(f"the stylesheet {path} loads something or ends the page's style")
    return style


def render_guide(version, markdown, out):
    style = stylesheet_of(markdown)
    body = subprocess.run(["cmark-gfm", "--to", "html", "-e", "table", "-e", "autolink", markdown],
                          check=True, capture_output=True, text=True).stdout
    body = with_pictures_inside(with_heading_ids(body), os.path.dirname(markdown))
    check_page(body, version)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(PAGE_START.format(version=html.escape(version), style=style) + body + PAGE_END)


def check_changelog(version, path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    releases = [line for line in lines if line.startswith("## ")]
    if not releases or releases[0] != "## [Unreleased]":
        raise Refusal("the first section is not \"## [Unreleased]\"")
    previous = None
    for heading in releases[1:]:
        m = RELEASE_HEADING.match(heading)
        if not m:
            raise Refusal(f"\"{heading}\" is not \"## [X.Y.Z] - YYYY-MM-DD\"")
        key = (tuple(int(part) for part in m[1].split(".")), m[2])
        if previous and not key < previous:
            raise Refusal(f"\"{heading}\" is not older than the release above it")
        previous = key
    if len(releases) < 2 or not releases[1].startswith(f"## [{version}] - "):
        raise Refusal(f"the latest release is not {version}")
    for line in lines:
        if line.startswith("### ") and line[4:] not in SECTION_TYPES:
            raise Refusal(f"\"{line}\" is not one of {', '.join(SECTION_TYPES)}")
        if re.match(r"^\[[^\]]+\]: ", line):
            raise Refusal(f"\"{line}\": the project has no address yet, so no link definitions")


def write_changelog_text(version, path, out):
    check_changelog(version, path)
    with open(path, encoding="utf-8") as f:
        markdown = WEB_LINK.sub(r"\1 (\2)", f.read())
    text = subprocess.run(["cmark-gfm", "--to", "plaintext", "--width", str(TEXT_WIDTH)],
                          input=markdown, check=True, capture_output=True, text=True).stdout
    with open(out, "w", encoding="utf-8", newline="\r\n") as f:
        f.write(text)


def main():
    args = sys.argv[1:]
    try:
        if len(args) == 4 and args[0] == "guide":
            render_guide(*args[1:])
        elif len(args) == 3 and args[0] == "changelog":
            check_changelog(*args[1:])
        elif len(args) == 4 and args[0] == "changelog-text":
            write_changelog_text(*args[1:])
        else:
            sys.exit(__doc__)
    except Refusal as refusal:
        print(f"{args[0]}: {refusal}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
