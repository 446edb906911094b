#!/usr/bin/env python3
"""schema_check.py SCHEMA DATA...

Checks a JSON Schema (draft 2020-12) as a contract: valid as a schema, and
every object it describes closed (additionalProperties false) with each of
its keys given a type and a description. Then validates each data file
against it and prints every error with its path. Exits 0 when all is well,
1 on any fault, 77 when python3-jsonschema is missing.
"""
import json
import sys

from system_module import system_module

jsonschema = system_module("jsonschema", "python3-jsonschema")


def contract_faults(schema, path, faults):
    if isinstance(schema, dict):
        if schema.get("type") == "object":
            if schema.get("additionalProperties") is not False:
                faults.append("%s: an object open to keys it does not name" % path)
            for key, value in schema.get("properties", {}).items():
                if "description" not in value:
                    faults.append("%s.%s: no description" % (path, key))
                if "type" not in value and "const" not in value and "$ref" not in value:
                    faults.append("%s.%s: no type" % (path, key))
            missing = set(schema.get("properties", {})) - set(schema.get("required", []))
            if missing:
                faults.append("%s: keys not required: %s" % (path, ", ".join(sorted(missing))))
        for key, value in schema.items():
            contract_faults(value, path + "." + key, faults)
    elif isinstance(schema, list):
        for index, value in enumerate(schema):
            contract_faults(value, "%s[%d]" % (path, index), faults)


def main():
    if len(sys.argv) < 3:
        print("usage: schema_check.py SCHEMA DATA...", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as text:
        schema = json.load(text)
    validator_class = jsonschema.Draft202012Validator
    validator_class.check_schema(schema)
    faults = []
    if schema.get("$schema") != "https://json-schema.org/draft/2020-12/schema":
        faults.append("schema: not draft 2020-12")
    contract_faults(schema, "schema", faults)
    validator = validator_class(schema)
    for name in sys.argv[2:]:
        with open(name, encoding="utf-8") as text:
            data = json.load(text)
        for error in sorted(validator.iter_errors(data), key=lambda e: list(e.absolute_path)):
            where = "".join("[%r]" % step for step in error.absolute_path)
            faults.append("%s%s: %s" % (name, where, error.message))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
