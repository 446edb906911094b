"""The import of a Python module that comes as a Debian package.

Debian installs such a module for its own python3, /usr/bin/python3; another
python3 first on PATH may not see it. A script that needs one is then run
again under the system's python3; where that lacks it too, the script ends
with status 77, which the tests take as "skip", saying what to install.
"""
import importlib
import os
import sys

SYSTEM_PYTHON = "/usr/bin/python3"


def system_module(name, package):
    try:
        return importlib.import_module(name)
    except ImportError:
        pass
    if (os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON)
            and "VELMORIX_SYSTEM_PYTHON" not in os.environ):
        os.environ["VELMORIX_SYSTEM_PYTHON"] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    print("%s is not installed (Debian: %s)" % (name, package), file=sys.stderr)
    sys.exit(77)
