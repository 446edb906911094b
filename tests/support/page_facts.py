#!/usr/bin/env python3
"""page_facts.py PAGE [SCREENSHOTS] [--filter WORDS]... [--no-scripts]

Loads an HTML file in headless Chromium, as a person's browser would, and
prints what the page did as one JSON object: the console messages and
errors, every request other than the page itself, and the rendered DOM after
its scripts ran (the file rows and their cells, the table of contents, where
the filter box stands once the page is scrolled to its end, and what each
filter typed into the box leaves shown and says: those given with --filter,
else a few of its own; with --no-scripts the page is loaded with scripts off
and nothing is typed). It then lays the page
out on a desktop's screen and on a phone's and tells, for each, where the
file rows' cells stand, what labels they show and whether the page is wider
than the screen. With a second argument it also saves a screenshot of the
whole page on each screen, as SCREENSHOTS-desktop.png, -narrow.png and
-phone.png.

Chromium is driven over its DevTools protocol on a pipe, so nothing listens
on a port. The browser is found as CHROMIUM, else chromium or
chromium-browser on PATH; exit status 77 when there is none.
"""
import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

# Reads the page after its scripts ran: the texts as a reader sees them.
READ_PAGE = r"""
(() => {
  const text = (node) => node ? node.textContent : null;
  // The id of a row's area: that of its body, or of the body before it
  // that has one (an area's rows may come in several bodies).
  const areaOf = (row) => {
    let body = row.closest("tbody");
    while (body.previousElementSibling !== null && body.id === "") body = body.previousElementSibling;
    return body.id;
  };
  // A row's cells: name, size, date, downloads or uploader (and on a page
  // of new files the area), and the description's lines as they show, one
  // below the other.
  const rows = [...document.querySelectorAll("tr.file")].map((row) => ({
    cells: [...row.cells].slice(0, row.cells.length - 1).map(text),
    description: row.cells.length > 4 ? row.cells[row.cells.length - 1].innerText.split("\n") : null,
    count: row.cells.length,
    table: row.closest("table").className,
    section: areaOf(row),
  }));
  const heads = [...document.querySelectorAll("main thead tr")].map((row) =>
    [...row.cells].map((cell) => cell.textContent));
  const contents = [...document.querySelectorAll("nav tbody tr")].map((row) =>
    [...row.cells].map((cell) => cell.textContent));
  const links = [...document.querySelectorAll("nav a")].map((a) => a.getAttribute("href"));
  return {
    title: document.title,
    charset: document.characterSet,
    rows: rows,
    contents: contents,
    heads: heads,
    links: links,
    sections: [...document.querySelectorAll("main tbody[id]")].map((s) => s.id),
    headings: [...document.querySelectorAll("main tr.area th")].map(text),
    captions: [...document.querySelectorAll("caption")].map(text),
    empty: text(document.querySelector("main p.empty")),
    // The way past the table of contents, and what names each table and
    // each header's reach.
    skip: (() => {
      const link = document.querySelector("body > a:first-child");
      const target = link ? document.querySelector(link.getAttribute("href")) : null;
      return link ? [link.textContent, target ? target.tagName.toLowerCase() : null] : null;
    })(),
    unscoped: document.querySelectorAll("th:not([scope])").length,
    uncaptioned: document.querySelectorAll("table:not(:has(> caption))").length,
    times: [...document.querySelectorAll("time")].map((time) => [time.dateTime, time.textContent]),
    elements: document.querySelectorAll("main script, main img, main iframe, main object").length,
    filterShown: document.querySelector(".filter") !== null && document.querySelector(".filter").offsetParent !== null,
    filterLabel: [...(document.getElementById("filter") || {labels: []}).labels].map(text),
    countLive: document.getElementById("filter-count") && document.getElementById("filter-count").getAttribute("aria-live"),
    ran: Object.keys(window).filter((key) => key.startsWith("injected")),
  };
})()
"""

# Types into the filter box and tells which rows and areas stay shown, and
# what the count beside the box says.
FILTER = r"""
((words) => {
  const box = document.getElementById("filter");
  if (box === null) return null;
  box.value = words;
  box.dispatchEvent(new Event("input"));
  const shown = (node) => node.offsetParent !== null;
  return {
    rows: [...document.querySelectorAll("tr.file")].filter(shown).map((row) => row.cells[0].textContent),
    sections: [...document.querySelectorAll("main tbody[id]")].filter(shown).map((s) => s.id),
    headings: [...document.querySelectorAll("main tr.area")].filter(shown).map((row) => row.textContent),
    count: document.getElementById("filter-count").textContent,
  };
})
"""

# Scrolls to the end of the page and tells how far the filter box stands
# from the top of the window, then scrolls back; null when the page does not
# scroll or has no filter box.
FILTER_TOP = r"""
(() => {
  const filter = document.querySelector(".filter");
  if (filter === null) return null;
  window.scrollTo(0, document.documentElement.scrollHeight);
  const top = filter.getBoundingClientRect().top;
  const scrolled = window.scrollY > 0;
  window.scrollTo(0, 0);
  return scrolled ? top : null;
})()
"""


# Waits for two frames to be drawn.
FRAMES = "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(0))))"


# The page's layout on the screen it is shown on: the left edge and width
# of each column's cells over every file row (one of each when the columns
# line up), the label each column's cells show before their text, whether
# the table's head is shown, and what sticks out past the screen's width.
LAYOUT = r"""
(() => {
  const rows = [...document.querySelectorAll("tr.file")];
  const columns = [];
  const labels = [];
  rows.forEach((row) => [...row.cells].forEach((cell, i) => {
    const box = cell.getBoundingClientRect();
    columns[i] = columns[i] || {lefts: [], widths: []};
    const left = Math.round(box.left), width = Math.round(box.width);
    if (!columns[i].lefts.includes(left)) columns[i].lefts.push(left);
    if (!columns[i].widths.includes(width)) columns[i].widths.push(width);
    const label = getComputedStyle(cell, "::before").content;
    labels[i] = labels[i] || [];
    if (!labels[i].includes(label)) labels[i].push(label);
  }));
  const width = document.documentElement.clientWidth;
  const wide = [...document.querySelectorAll("body *")]
    .filter((node) => node.getBoundingClientRect().right > width + 0.5)
    .map((node) => node.tagName.toLowerCase() + ": " + node.textContent.slice(0, 40));
  const head = document.querySelector("table.files thead");
  return {
    width: width,
    scrollWidth: document.documentElement.scrollWidth,
    wide: wide.slice(0, 10),
    columns: columns,
    labels: labels,
    headShown: head !== null && head.getBoundingClientRect().height > 0,
  };
})()
"""

# The screens a page is laid out on: a desktop's, a narrow window's (about
# the narrowest that shows the files as a table) and a phone's.
SCREENS = {
    "desktop": {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False},
    "narrow": {"width": 900, "height": 900, "deviceScaleFactor": 1, "mobile": False},
    "phone": {"width": 375, "height": 740, "deviceScaleFactor": 2, "mobile": True},
}


class Browser:
    """One headless Chromium with a fresh profile, spoken to over a pipe."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="page-facts-")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe", "--window-size=1000,800"]
        # Chromium will not start as root with its sandbox; a user keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        args.append("about:blank")

        def pipes():
            # The protocol pipe is descriptors 3 (commands) and 4 (replies).
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        self.process = subprocess.Popen(args, preexec_fn=pipes, close_fds=False, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            self.send("Browser.close")
        except (OSError, RuntimeError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def receive(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise RuntimeError("the browser did not answer in time")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self.receive(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def evaluate(self, expression, session):
        """The value of a script expression in the page of a session."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session=session)
        if "exceptionDetails" in result:
            raise RuntimeError("evaluation failed: %s" % result["exceptionDetails"])
        return result["result"]["value"]

    def wait_for(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        for event in self.events:
            if event.get("method") == method:
                return event
        while True:
            event = self.receive(deadline)
            self.events.append(event)
            if event.get("method") == method:
                return event


def find_chromium():
    named = os.environ.get("CHROMIUM")
    if named:
        return shutil.which(named)
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def page_facts(page, screenshots, filters, scripts):
    chromium = find_chromium()
    if chromium is None:
        print("page_facts: no chromium, neither as CHROMIUM nor on PATH (Debian: apt-get install chromium)",
              file=sys.stderr)
        sys.exit(77)
    url = "file://" + os.path.abspath(page)
    browser = Browser(chromium)
    try:
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network"):
            browser.send(domain + ".enable", session=session)
        if not scripts:
            browser.send("Emulation.setScriptExecutionDisabled", {"value": True}, session=session)
        browser.send("Page.navigate", {"url": url}, session=session)
        browser.wait_for("Page.loadEventFired")

        def evaluate(expression):
            return browser.evaluate(expression, session)

        # The page is read as it is drawn: after a first frame, which lays
        # out the parts in view (those out of view are laid out as they come
        # into it). A picture of the window waits for one, scripts or not.
        browser.send("Page.captureScreenshot", {"format": "png"}, session=session)
        facts = evaluate(READ_PAGE)
        if scripts:
            facts["filterTopScrolled"] = evaluate(FILTER_TOP)
            facts["filtered"] = {words: evaluate(FILTER + "(%s)" % json.dumps(words))
                                 for words in filters or ("arc", "zip game", "no such file anywhere", "")}
        facts["layout"] = {}
        for screen, metrics in SCREENS.items():
            browser.send("Emulation.setDeviceMetricsOverride", metrics, session=session)
            facts["layout"][screen] = evaluate(LAYOUT)
            if screenshots:
                size = browser.send("Page.getLayoutMetrics", session=session)["cssContentSize"]
                # A window as tall as the page: the parts a browser lays out
                # only in view are all in view, and drawn after two frames.
                browser.send("Emulation.setDeviceMetricsOverride",
                             dict(metrics, height=int(size["height"]) + 1), session=session)
                browser.send("Runtime.evaluate", {"expression": FRAMES, "awaitPromise": True}, session=session)
                size = browser.send("Page.getLayoutMetrics", session=session)["cssContentSize"]
                shot = browser.send("Page.captureScreenshot", {
                    "format": "png", "captureBeyondViewport": True,
                    "clip": {"x": 0, "y": 0, "width": size["width"], "height": size["height"], "scale": 1}},
                    session=session)
                with open("%s-%s.png" % (screenshots, screen), "wb") as out:
                    out.write(base64.b64decode(shot["data"]))
        # Anything the page logged or asked for arrives as events; a short
        # wait lets late ones come in.
        time.sleep(0.3)
        browser.send("Runtime.evaluate", {"expression": "0"}, session=session)
        events = browser.events
        facts["console"] = [
            {"level": e["params"]["type"], "text": " ".join(str(a.get("value", a.get("description", "")))
                                                         for a in e["params"]["args"])}
            for e in events if e.get("method") == "Runtime.consoleAPICalled"]
        facts["console"] += [
            {"level": e["params"]["entry"]["level"], "text": e["params"]["entry"]["text"]}
            for e in events if e.get("method") == "Log.entryAdded"]
        facts["exceptions"] = [e["params"]["exceptionDetails"].get("text", "")
                               for e in events if e.get("method") == "Runtime.exceptionThrown"]
        facts["requests"] = [e["params"]["request"]["url"] for e in events
                             if e.get("method") == "Network.requestWillBeSent"
                             and e["params"]["request"]["url"] != url]
        return facts
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[0])
    parser.add_argument("page")
    parser.add_argument("screenshots", nargs="?")
    parser.add_argument("--filter", action="append", default=[])
    parser.add_argument("--no-scripts", action="store_true")
    arguments = parser.parse_args()
    # The words typed are UTF-8 whatever the locale says.
    filters = [os.fsencode(words).decode("utf-8") for words in arguments.filter]
    facts = page_facts(arguments.page, arguments.screenshots, filters, not arguments.no_scripts)
    json.dump(facts, sys.stdout, ensure_ascii=False, indent=1)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
