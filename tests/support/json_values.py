#!/usr/bin/env python3
"""json_values.py FILE

Parses a JSON file with Python's own parser, strictly (no NaN or Infinity,
no key twice in an object), and prints every value on a line of its own
with its path, in the file's order:

    title "Sample Board"
    files[0].record 2
    files[0].isoDate null

Texts are printed as they are, between double quotes and unescaped.
"""
import json
import sys


def no_repeated_keys(pairs):
    keys = [key for key, _ in pairs]
    repeated = sorted({key for key in keys if keys.count(key) > 1})
    if repeated:
        raise ValueError("key more than once in an object: %s" % ", ".join(repeated))
    return dict(pairs)


def refuse_constant(name):
    raise ValueError("not JSON: %s" % name)


def flatten(path, value, out):
    if isinstance(value, dict):
        for key, item in value.items():
            flatten(path + "." + key if path else key, item, out)
    elif isinstance(value, list):
        if not value:
            out.append(path + " []")
        for index, item in enumerate(value):
            flatten("%s[%d]" % (path, index), item, out)
    elif value is None:
        out.append(path + " null")
    elif isinstance(value, bool):
        out.append(path + (" true" if value else " false"))
    elif isinstance(value, str):
        out.append('%s "%s"' % (path, value))
    else:
        out.append("%s %r" % (path, value))


def main():
    if len(sys.argv) != 2:
        print("usage: json_values.py FILE", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as data:
        value = json.load(data, object_pairs_hook=no_repeated_keys, parse_constant=refuse_constant)
    out = []
    flatten("", value, out)
    sys.stdout.write("".join(line + "\n" for line in out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
