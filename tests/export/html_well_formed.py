#!/usr/bin/env python3
"""Reads an HTML page on standard input and tells every element it opens and
does not close, or closes out of order. Exit status 0 when there is none."""

import sys
from html.parser import HTMLParser

# Elements that have no end tag.
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}


class Balance(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.faults = []

    def handle_starttag(self, tag, attrs):
        if tag not in VOID:
            self.open.append(tag)

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.open or self.open[-1] != tag:
            self.faults.append("</%s> where <%s> is open" % (tag, self.open[-1] if self.open else "nothing"))
        else:
            self.open.pop()


page = Balance()
page.feed(sys.stdin.read())
page.close()
if page.open:
    page.faults.append("never closed: " + " ".join("<%s>" % tag for tag in page.open))
print("\n".join(page.faults))
sys.exit(1 if page.faults else 0)
