#!/usr/bin/env python3
"""The guide's page in Debian's Chromium, headless, driven over its DevTools
pipe: in the light and the dark scheme on screen, and in print with either
preference, the colours its elements get (the browser's computed style) read
well, and print is black on white. Screenshots of both schemes and the printed
PDF stay in the output folder for a person to look at.

  user_guide_style_test.py VERSION OUTPUT_FOLDER
"""

import base64
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))

import release_documents  # noqa: E402

VERSION = "0.0.0"
OUTPUT = None

# What each element of the page is measured by: its text colour against the
# colour behind it. The selectors pick elements the guide holds.
ELEMENTS = {
    "text": "p",
    "link": "p a[href^='#']",
    "code": "p code",
    "block of code": "pre code",
    "table head": "th",
    "table cell": "td",
    "heading": "h2",
    "strong": "li strong",
}

# Runs in the page: the computed colours of each element, the colour behind
# it (the first ancestor with a background of its own), and the table's lines.
MEASURE = """
(() => {
  const style = e => getComputedStyle(e);
  const behind = e => {
    for (let n = e; n; n = n.parentElement) {
      const c = style(n).backgroundColor;
      if (!/rgba\\(.*, 0\\)$/.test(c) && c !== 'transparent') return c;
    }
    return 'rgb(255, 255, 255)';
  };
  const out = {page: behind(document.body), elements: {}};
  for (const [label, selector] of Object.entries(SELECTORS)) {
    const e = document.querySelector(selector);
    out.elements[label] = e && {color: style(e).color, behind: behind(e)};
  }
  const cell = document.querySelector('td');
  out.cellLine = {line: style(cell).borderTopColor, behind: behind(cell)};
  const picture = document.querySelector('img');
  out.picture = {line: style(picture).borderTopColor, behind: behind(picture.parentElement),
                 width: picture.getBoundingClientRect().width,
                 room: document.body.clientWidth};
  return JSON.stringify(out);
})()
""".replace("SELECTORS", json.dumps(ELEMENTS))


def rgb(text):
    """'rgb(r, g, b)' or 'rgba(r, g, b, a)' as three numbers 0 to 255."""
    m = re.match(r"rgba?\((\d+), (\d+), (\d+)", text)
    if not m:
        raise ValueError(f"not a colour: {text}")
    return tuple(int(part) for part in m.groups())


def luminance(colour):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb(colour))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


class DevTools:
    """Chromium with its DevTools protocol on a pipe (file descriptors 3 and 4)."""

    def __init__(self, chromium, profile):
        to_browser, self._command = os.pipe()
        self._reply, from_browser = os.pipe()

        def pipes_on_3_and_4():
            reading, writing = os.dup(to_browser), os.dup(from_browser)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                 "--remote-debugging-pipe", f"--user-data-dir={profile}", "--window-size=1000,1300"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self._log = open(os.path.join(profile, "..", "chromium.log"), "wb")
        self._process = subprocess.Popen([chromium, *flags, "about:blank"], pass_fds=(3, 4),
                                         preexec_fn=pipes_on_3_and_4, stdin=subprocess.DEVNULL,
                                         stdout=self._log, stderr=self._log)
        os.close(to_browser)
        os.close(from_browser)
        self._next_id = 0
        self._pending = b""
        self._events = []
        self.session = None

    def send(self, method, params=None, session=True):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._command, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._receive()
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]
            self._events.append(reply)

    def wait_for(self, event):
        while True:
            for i, seen in enumerate(self._events):
                if seen.get("method") == event:
                    del self._events[: i + 1]
                    return seen
            self._events.append(self._receive())

    def _receive(self):
        while b"\0" not in self._pending:
            if not select.select([self._reply], [], [], 60)[0]:
                raise RuntimeError("Chromium did not answer within 60 s")
            chunk = os.read(self._reply, 1 << 20)
            if not chunk:
                raise RuntimeError("Chromium closed its DevTools pipe")
            self._pending += chunk
        message, self._pending = self._pending.split(b"\0", 1)
        return json.loads(message)

    def open_page(self, url):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        self.send("Page.enable")
        self.send("Page.navigate", {"url": url})
        self.wait_for("Page.loadEventFired")

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except (RuntimeError, OSError):
            pass
        try:
            self._process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        self._log.close()
        os.close(self._command)
        os.close(self._reply)


class GuidePageStyleTest(unittest.TestCase):
    # (label, media, preferred scheme, page: "light" or "dark" or "white")
    CASES = [
        ("light", "screen", "light", "light"),
        ("dark", "screen", "dark", "dark"),
        ("print, light preferred", "print", "light", "white"),
        ("print, dark preferred", "print", "dark", "white"),
    ]

    @classmethod
    def setUpClass(cls):
        chromium = os.environ.get("EQ_CHROMIUM") or shutil.which("chromium") or "chromium"
        cls.folder = tempfile.mkdtemp(prefix="eq-guide-")
        cls.page = os.path.join(cls.folder, "user-guide.html")
        release_documents.render_guide(VERSION, os.path.join(ROOT, "docs", "user-guide.md"), cls.page)
        profile = os.path.join(cls.folder, "profile")
        os.mkdir(profile)
        cls.browser = DevTools(chromium, profile)
        cls.browser.open_page("file://" + os.path.abspath(cls.page))

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def emulate(self, media, scheme):
        self.browser.send("Emulation.setEmulatedMedia", {
            "media": "print" if media == "print" else "",
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})
        return json.loads(self.browser.send("Runtime.evaluate", {
            "expression": MEASURE, "returnByValue": True})["result"]["value"])

    def test_colours_in_each_scheme_and_in_print(self):
        for label, media, scheme, page in self.CASES:
            with self.subTest(label):
                seen = self.emulate(media, scheme)
                if page == "white":
                    self.assertEqual(rgb(seen["page"]), (255, 255, 255))
                elif page == "dark":
                    self.assertLess(luminance(seen["page"]), 0.02, seen["page"])
                else:
                    self.assertGreater(luminance(seen["page"]), 0.85, seen["page"])
                for element, colours in seen["elements"].items():
                    self.assertIsNotNone(colours, f"the guide has no {ELEMENTS[element]}")
                    ratio = contrast(colours["color"], colours["behind"])
                    # Print asks for black on white or on the lightest grey.
                    self.assertGreaterEqual(ratio, 15 if page == "white" else 4.5,
                                            f"{element}: {colours}")
                    if page == "white":
                        self.assertGreater(luminance(colours["behind"]), 0.8, f"{element}: {colours}")
                    if page == "dark":
                        self.assertLess(luminance(colours["behind"]), 0.05, f"{element}: {colours}")
                # The table's lines and the picture's frame show on the page.
                for part in ("cellLine", "picture"):
                    self.assertGreaterEqual(contrast(seen[part]["line"], seen[part]["behind"]), 1.4,
                                            f"{part}: {seen[part]}")
                self.assertLessEqual(seen["picture"]["width"], seen["picture"]["room"])

    def test_screenshots_and_print_for_a_person(self):
        os.makedirs(OUTPUT, exist_ok=True)
        shots = {}
        for scheme in ("light", "dark"):
            self.emulate("screen", scheme)
            shots[scheme] = base64.b64decode(self.browser.send(
                "Page.captureScreenshot", {"format": "png"})["data"])
            with open(os.path.join(OUTPUT, f"user-guide-{scheme}.png"), "wb") as f:
                f.write(shots[scheme])
        self.assertTrue(shots["light"] != shots["dark"], "the schemes look alike")
        self.emulate("screen", "dark")
        pdf = base64.b64decode(self.browser.send("Page.printToPDF", {"printBackground": True})["data"])
        self.assertTrue(pdf.startswith(b"%PDF"))
        with open(os.path.join(OUTPUT, "user-guide-print.pdf"), "wb") as f:
            f.write(pdf)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    VERSION, OUTPUT = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
