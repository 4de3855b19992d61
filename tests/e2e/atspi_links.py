"""The link labels as a screen reader finds them over AT-SPI.

Finds the running calculator on the accessibility bus, checks that it shows
six links, each named by its caption, focusable, with a "Press" action, and
presses each: the opener must then have been handed that link's address.

    atspi_links.py APPLICATION-NAME OPENED-LOG ADDRESS...
"""

import sys
import time

import pyatspi


def wait_for(condition, what):
    """Polls until condition() gives a true value, which it returns."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    sys.exit(f"FAIL: {what}")


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def opened(log):
    with open(log, encoding="utf-8") as f:
        return f.read().splitlines()


def main():
    name, log, addresses = sys.argv[1], sys.argv[2], sys.argv[3:]
    app = wait_for(lambda: application(name), f"no application {name!r} on the bus")
    links = wait_for(
        lambda: pyatspi.findAllDescendants(app, lambda a: a.getRole() == pyatspi.ROLE_LINK),
        "no links")
    captions = [link.name for link in links]
    if len(links) != len(addresses):
        sys.exit(f"FAIL: {len(links)} links, {len(addresses)} expected: {captions}")
    for number, (link, address) in enumerate(zip(links, addresses), 1):
        if not link.name:
            sys.exit(f"FAIL: link {number} has no name")
        if not link.getState().contains(pyatspi.STATE_FOCUSABLE):
            sys.exit(f"FAIL: {link.name!r} cannot take the focus")
        actions = link.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if "Press" not in names:
            sys.exit(f"FAIL: {link.name!r} offers {names}, no Press")
        actions.doAction(names.index("Press"))
        wait_for(lambda n=number: len(opened(log)) >= n, f"pressing {link.name!r} opened nothing")
        if opened(log)[number - 1] != address:
            sys.exit(f"FAIL: {link.name!r} opened {opened(log)[number - 1]}, not {address}")
        print(f"ok   {link.name}: Press opened {address}")
    if len(opened(log)) != len(addresses):
        sys.exit(f"FAIL: opened {opened(log)}")


if __name__ == "__main__":
    main()
