"""What a screen reader is told to say without the focus moving.

Listens on the accessibility bus for objects becoming shown or hidden, the
one event of an unfocused object that Orca speaks, and prints one line for
each from an object in the notification role: the event's detail (1: shown),
the role's name and the object's name, separated by tabs. It prints
"listening" once it is registered, so that a program started after that
line knows from its start that someone listens: Qt sends the event only to
a bus where a client has asked for it.

    atspi_notifications.py
"""

import pyatspi


def heard(event):
    try:
        source = event.source
        if source.getRole() != pyatspi.ROLE_NOTIFICATION:
            return
        line = f"{event.detail1}\t{source.getRoleName()}\t{source.name}"
    except Exception as error:  # pylint: disable=broad-except
        line = f"unreadable\t{type(error).__name__}\t{error}"
    print(line, flush=True)


def main():
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing")
    print("listening", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
