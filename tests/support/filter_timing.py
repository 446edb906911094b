#!/usr/bin/env python3
"""filter_timing.py PAGE [ROUNDS]

Times the filter box of an HTML page in headless Chromium: for each key of
a fixed typing script it sets the box's value, dispatches the input event
and forces a layout, and takes the time from before the value was set to
after the layout, in the page. The script types words letter by letter,
erases one letter at a time, clears a box at once, and clears after a
search that matched nothing; it runs ROUNDS times (default 5) after one
untimed round, on a desktop window of 1280 by 800 and then on a phone's
screen of 390 by 844 with the processor slowed four times.

Prints one line a screen: "<screen> <keys> <median-ms> <slowest-ms>
<clear-ms> <clear-after-nothing-ms>", the last two the slowest of their
kind. Exit status 77 when there is no chromium.
"""
import json
import os
import statistics
import sys

from page_facts import Browser, find_chromium

# The keys in order, each as the box's value after it and its kind: a
# letter typed or erased ("type"), the box cleared at once ("clear"), or
# cleared after a search that matched nothing ("clear-after-nothing").
def typing_script():
    keys = []

    def typed(words):
        for end in range(1, len(words) + 1):
            keys.append((words[:end], "type"))

    typed("arc")
    keys.append(("", "clear"))
    typed("vga tool")
    for end in range(len("vga tool") - 1, -1, -1):
        keys.append(("vga tool"[:end], "type"))
    typed("games jim")
    keys.append(("", "clear"))
    typed("qqqq")
    keys.append(("", "clear-after-nothing"))
    typed("zip")
    keys.append(("zi", "type"))
    keys.append(("", "clear"))
    return keys


# Sets the value, sends the input event and forces the layout of the page,
# and tells how long that took.
KEY = r"""
((value) => {
  const box = document.getElementById("filter");
  const start = performance.now();
  box.value = value;
  box.dispatchEvent(new Event("input"));
  void document.body.offsetHeight;
  return performance.now() - start;
})
"""


def time_screen(browser, session, keys, rounds):
    times = {"type": [], "clear": [], "clear-after-nothing": []}
    for round_number in range(rounds + 1):
        for value, kind in keys:
            took = browser.evaluate(KEY + "(%s)" % json.dumps(value), session)
            if round_number > 0:
                times[kind].append(took)
    every = times["type"] + times["clear"] + times["clear-after-nothing"]
    return len(every), statistics.median(every), max(every), max(times["clear"]), max(times["clear-after-nothing"])


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    rounds = int(sys.argv[2]) if len(sys.argv) == 3 else 5
    chromium = find_chromium()
    if chromium is None:
        print("filter_timing: no chromium, neither as CHROMIUM nor on PATH", file=sys.stderr)
        return 77
    url = "file://" + os.path.abspath(sys.argv[1])
    keys = typing_script()
    browser = Browser(chromium)
    try:
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        browser.send("Page.enable", session=session)
        screens = [("desktop", {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False}, 1),
                   ("phone", {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}, 4)]
        for name, metrics, slowdown in screens:
            browser.send("Emulation.setDeviceMetricsOverride", metrics, session=session)
            browser.send("Emulation.setCPUThrottlingRate", {"rate": slowdown}, session=session)
            browser.events.clear()
            browser.send("Page.navigate", {"url": url}, session=session)
            browser.wait_for("Page.loadEventFired", timeout=120)
            count, median, slowest, clear, clear_after_nothing = time_screen(browser, session, keys, rounds)
            print("%s %d %.1f %.1f %.1f %.1f" % (name, count, median, slowest, clear, clear_after_nothing))
            sys.stdout.flush()
    finally:
        browser.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
