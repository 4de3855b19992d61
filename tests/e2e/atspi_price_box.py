"""The price box as a screen reader reads it over AT-SPI.

Finds the running calculator's one text box and asks it what a reader asks
when the focus comes to it, with the caret at the end of the text: Orca 43
moves an offset at the end back by one before asking for the line, then
reads the line as the attribute runs that cover it; a reader moving by word
asks for the word at the end. Each answer must hold the whole price, which
must be PRICE, and the program must go on answering.

    atspi_price_box.py APPLICATION-NAME PRICE
"""

import sys

import pyatspi

from atspi_links import application, wait_for


def main():
    name, price = sys.argv[1], sys.argv[2]
    app = wait_for(lambda: application(name), f"no application {name!r} on the bus")
    box = wait_for(
        lambda: pyatspi.findDescendant(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT),
        "no text box")
    text = box.queryText()
    count = text.characterCount
    whole = (price, 0, len(price))

    def line(offset):
        return tuple(text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START))

    def run(offset):
        _, start, end = text.getAttributeRun(offset)
        return text.getText(start, end), start, end

    def word(offset):
        return tuple(text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_WORD_START))

    cases = [
        ("the line at the last character", line, count - 1),
        ("the line at the end", line, count),
        ("the attribute run at the start", run, 0),
        ("the word at the end", word, count),
    ]
    for what, ask, offset in cases:
        try:
            answer = ask(offset)
        except Exception as error:  # pylint: disable=broad-except
            sys.exit(f"FAIL: asked for {what}, the program did not answer: {error}")
        if answer != whole:
            sys.exit(f"FAIL: the price box holds {text.getText(0, -1)!r}; "
                     f"{what} is {answer}, not {whole}")
        print(f"ok   price box, {what}: {answer[0]!r}")

if __name__ == "__main__":
    main()
