"""What a screen reader is told to say without the focus moving.

Listens on the accessibility bus for the two ways a program says something
wherever the focus is, and prints one line, tab-separated, for each:
- an announcement (object:announcement, sent by Qt from 6.8 on): the word
  "announcement", its politeness and its text;
- an object in the notification role becoming shown or hidden (the one
  event of an unfocused object that Orca 43 speaks): the event's detail (1:
  shown), the role's name and the object's name. The name is asked for a
  second after the event, as a reader that is busy speaking asks for it
  late: what it was told about must still be there to be read.
It prints "listening" once it is registered, so that a program started after
that line knows from its start that someone listens: Qt sends the events
only to a bus where a client has asked for them.

    atspi_notifications.py
"""

from gi.repository import GLib
import pyatspi

POLITENESS = {1: "polite", 2: "assertive"}
NAME_READ_AFTER_MS = 1000


def say(line):
    print(line, flush=True)


def unreadable(error):
    return f"unreadable\t{type(error).__name__}\t{error}"


def read_name(source, detail):
    try:
        say(f"{detail}\t{source.getRoleName()}\t{source.name}")
    except Exception as error:  # pylint: disable=broad-except
        say(unreadable(error))
    return GLib.SOURCE_REMOVE


def shown(event):
    try:
        if event.source.getRole() != pyatspi.ROLE_NOTIFICATION:
            return
    except Exception as error:  # pylint: disable=broad-except
        say(unreadable(error))
        return
    GLib.timeout_add(NAME_READ_AFTER_MS, read_name, event.source, event.detail1)


def announced(event):
    politeness = POLITENESS.get(event.detail1, str(event.detail1))
    say(f"announcement\t{politeness}\t{event.any_data}")


def main():
    pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(announced, "object:announcement")
    say("listening")
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
