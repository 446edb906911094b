"""The import of a Python module that comes as a Debian package: where it is
missing, the script ends with status 77, which the tests take as "skip",
saying what to install.
"""
import importlib
import sys


def system_module(name, package):
    try:
        return importlib.import_module(name)
    except ImportError:
        print("%s is not installed (Debian: %s)" % (name, package), file=sys.stderr)
        sys.exit(77)
