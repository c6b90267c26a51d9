#!/usr/bin/env python3
"""The game's icon as a maskable one: the same picture drawn smaller over a background that
fills the square, so that a launcher may cut any shape from it inside the middle four fifths.

usage: maskable_icon.py ICON.svg OUT.svg
"""
import re
import sys

source, out = sys.argv[1], sys.argv[2]
with open(source, encoding='utf-8') as f:
    svg = f.read()
m = re.search(r'viewBox="0 0 (\d+) (\d+)"', svg)
end_defs = svg.find('</defs>')
if not m or m.group(1) != m.group(2) or end_defs < 0 or '</svg>' not in svg:
    sys.exit('maskable_icon.py: %s is not a square picture with <defs>' % source)
side = int(m.group(1))
half = side / 2
# The picture's tile reaches its edges; drawn at 0.72 it stays within the safe circle.
start = end_defs + len('</defs>')
body = svg[start:svg.rindex('</svg>')]
svg = (svg[:start] + '\n  <rect width="%d" height="%d" fill="#151a55"/>\n' % (side, side) +
       '  <g transform="translate(%g %g) scale(0.72) translate(%g %g)">' % (half, half, -half, -half) +
       body + '  </g>\n</svg>\n')
with open(out, 'w', encoding='utf-8') as f:
    f.write(svg)
