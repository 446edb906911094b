#!/usr/bin/env python3
"""feed_facts.py FILE

Reads a feed as a feed reader does, with feedparser, and prints as JSON
what the reader made of it: whether it complained ("bozo" and why), the
feed's id, title, updated and links, and each entry's id, title, summary,
updated, author and links, in the feed's order. "wellFormed" is the word of
a strict XML parser (expat) of its own. Exits 77 when python3-feedparser is
missing.
"""
import json
import sys
import xml.parsers.expat

from system_module import system_module

feedparser = system_module("feedparser", "python3-feedparser")


def links(item):
    return [{"rel": link.get("rel"), "type": link.get("type"), "href": link.get("href")}
            for link in item.get("links", [])]


def main():
    if len(sys.argv) != 2:
        print("usage: feed_facts.py FILE", file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as feed_file:
        data = feed_file.read()
    well_formed = True
    try:
        xml.parsers.expat.ParserCreate().Parse(data, True)
    except xml.parsers.expat.ExpatError as error:
        well_formed = str(error)
    parsed = feedparser.parse(data)
    feed = parsed.feed
    facts = {
        "bozo": bool(parsed.bozo),
        "bozoException": str(parsed.get("bozo_exception", "")),
        "version": parsed.get("version"),
        "wellFormed": well_formed,
        "id": feed.get("id"),
        "title": feed.get("title"),
        "updated": feed.get("updated"),
        "links": links(feed),
        "entries": [{
            "id": entry.get("id"),
            "title": entry.get("title"),
            "summary": entry.get("summary"),
            "content": [content.get("value") for content in entry.get("content", [])],
            "updated": entry.get("updated"),
            "author": entry.get("author"),
            "links": links(entry),
        } for entry in parsed.entries],
    }
    json.dump(facts, sys.stdout, ensure_ascii=False, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
