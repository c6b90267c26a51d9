"""Plans the climb of the memories switch room's phase 2: up the left column and east along the
top row over the spinning short bars, between the square pads they join.

A bar joins the pads either side of it only while it lies along the way (both its ends 12 px
into the pads), twice in a turn. The column is crossed in two steps, onto the bar's hub while it
lies along the column and, half a turn later, off it: each step has about 9 frames of slack
either way. The top row is crossed in one pass at 8 px a frame, the middle of the pass at the
moment the bar lies flat (the crystal's height gives it more room across the bar than its
width does in the column). Nothing is crossed between frames.

    CRYSTAL_SIM=build/rel/crystal-sim python3 tools/route_pilot/memories_bars.py tests/routes/memories.route 1

writes the route again with the lines from the column's first climb ("glide 480 120 14" in the
old plan, or the plan's own first line) to the last bar before the switch replaced, and every
later line of that section moved by the time the new climb takes.
"""
import re
import sys

import pilot

SPIN = 3.0  # degrees a frame, the short bar's spin
BEGIN = "# climb: the left column"
END = "# climb: touches the switch"


def start_of(text):
    return {"room": re.search(r"^#! room (\S+)", text, re.M).group(1),
            "sets": re.findall(r"^#! set (\S+)", text, re.M)}


def section_start(text, nth):
    """The run's frame on which the nth entry (1, 2, ...) of the switch room starts."""
    lines = events_of(text)
    anchors = [i for i, l in enumerate(lines) if l.strip().startswith("@")]
    wanted = [k for k, i in enumerate(anchors) if lines[i].strip() == "@ room_level_memories_2"]
    section = wanted[nth - 1] + 1  # the section before the first anchor is 0
    d = pilot.run(lines, 4000, **start_of(text))[-1]
    return int(d["sections"][section])


def events_of(text):
    return [l for l in text.splitlines() if not l.startswith("#!")]


def next_time(angle_now, frame_now, target, after):
    """The first frame, fractional, not before `after`, at which a bar turning SPIN a frame from
    angle_now at frame_now lies at `target` (mod 180)."""
    t = frame_now + ((target - angle_now) % 180) / SPIN
    while t < after:
        t += 180 / SPIN
    return t


def plan(route, nth):
    text = open(route).read()
    lines = text.splitlines()
    # the section: after the nth "@ room_level_memories_2"
    anchors = [i for i, l in enumerate(lines) if l.strip() == "@ room_level_memories_2"]
    first = anchors[nth - 1]
    end = next((i for i in range(first + 1, len(lines)) if lines[i].startswith("@")), len(lines))
    if any(lines[i].startswith(BEGIN) for i in range(first, end)):
        a = next(i for i in range(first, end) if lines[i].startswith(BEGIN))
        b = next(i for i in range(a, end) if lines[i].startswith(END))
        old_end = int(lines[b].split()[-1])
    else:
        # the old climb, up to its diagonal glide onto the switch (which it touches 14 frames on)
        a = next(i for i in range(first, end) if lines[i].endswith("glide 480 120 14"))
        b = next(i for i in range(a, end) if lines[i].endswith("glide 720 369 14"))
        old_end = int(lines[b].split()[0]) + 14
    # the previous glide brought the crystal onto the pad under bar (60, 480)
    prev = next(i for i in range(a - 1, first, -1) if re.match(r"^\d+ glide", lines[i]))
    f_min = int(lines[prev].split()[0]) + int(lines[prev].split()[-1])

    start = section_start(text, nth)
    probe = start + f_min
    d = pilot.run(events_of("\n".join(lines[:a])), probe + 1, dumps=[probe],
                  kinds=["road_memories_5"], **start_of(text))[0]
    angle = {(e["x"], e["y"]): e["angle"] % 180 for e in pilot.ents(d, "road_memories_5")}

    def frame_for(t, i):
        """The room frame of a glide whose crystal is at its ith step on run frame t."""
        return int(round(t - start - 1 - i))

    out = [BEGIN + ", onto each bar's hub as it lies along the column, off it half a turn later"]
    f = f_min
    pointer_y = 280
    for bar_y, regrip in ((480, False), (320, True), (160, True)):
        if regrip:
            # the crystal takes the pointer's last step a frame late: let go after it
            out += [f"{f + 3} up", f"{f + 4} move 480 440", f"{f + 5} down"]
            f += 5
            pointer_y = 440
        # onto the hub: 80 px in 10 frames, the bar upright when the crystal leaves the pad
        t = next_time(angle[(60, bar_y)], probe, 90, start + f + 1 + 5 + 1)
        g = frame_for(t - 1, 5)
        pointer_y -= 80
        out.append(f"{g} glide 480 {pointer_y} 10")
        f = g + 10
        # off it, into the pad above, half a turn later
        last = bar_y == 160
        t = next_time(angle[(60, bar_y)], probe, 90, start + f + 1 + 5 + 1)
        g = frame_for(t, 5)
        pointer_y -= 100 if last else 80
        out.append(f"{g} glide 480 {pointer_y} {13 if last else 10}")
        f = g + (13 if last else 10)
    out.append("# east along the top row, over each bar in one pass as it lies flat")
    pointer_x = 480
    for bar_x in (140, 300, 460, 620):
        t = next_time(angle[(bar_x, 60)], probe, 0, start + f + 1 + 10 + 1)
        g = frame_for(t, 10)
        pointer_x += 160
        if bar_x == 620:
            # the last pass bends down at the switch's middle (the pad's, 20 px below the row), so
            # that a crystal a few pixels off its line touches the switch on the same frame
            out += [f"{g} glide {pointer_x - 32} {pointer_y} 16", f"{g + 16} glide {pointer_x} {pointer_y + 20} 5"]
        else:
            out.append(f"{g} glide {pointer_x} {pointer_y} 20")
        f = g + 20
    # the switch (radius 16) is touched 18 steps into the last pass, the crystal on the pad's
    # middle, where the next phase's lines start; the pointer pressed again where they expect it
    touch = f - 2
    out += [f"{f + 3} up", f"{f + 4} move 720 369", f"{f + 5} down"]
    out.append(f"{END} on frame {touch}")
    delay = touch - old_end
    later = []
    for l in lines[b + 1:end]:
        m = re.match(r"^(\d+)( .*)$", l)
        later.append(f"{int(m.group(1)) + delay}{m.group(2)}" if m else l)
    new = lines[:a] + out + later + lines[end:]
    open(route, "w").write("\n".join(new) + "\n")
    print(f"{route}: the climb takes {delay:+d} frames")


if __name__ == "__main__":
    plan(sys.argv[1], int(sys.argv[2]))
