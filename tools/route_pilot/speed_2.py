"""Writes tests/routes/speed_2.route: the second speed course from the challenge menu to its end,
planned room by room and phase by phase on the road rebuilt from dry runs (field.py).

Run from the repository root after building: CRYSTAL_SIM=build/crystal-sim python3
tools/route_pilot/speed_2.py"""
import os

from pilot import Pilot, run
from field import Field, go, reach, ride, hub, keep_place, follow_y

START = dict(room='room_challenge', sets=('cl_speed=1', 'skins_choose=0'))
MENU = ['3 move 1068 409', '5 down']  # let go of in the course's first room


def sim(lines, frames, dumps=(), kinds=()):
    return run(lines, frames, dumps=dumps, kinds=kinds, **START)


def entry(lines, room, frames):
    for d in sim(lines, frames, dumps=range(0, frames)):
        if d['room'] == room:
            return d['frame']
    raise RuntimeError('never reached ' + room)


def field(lines, a, b):
    return Field(sim(lines, b, dumps=range(a, b), kinds=['road']))


def centre(x, y):
    """Middle of a memories tile laid at (x, y) at 0.8 by 0.8."""
    return (x + 40, y + 40)


def press(lines, p, room_start):
    """The pilot's drag, after letting go of the one before as the room starts."""
    return lines + [f'{room_start + 4} up'] + p.script()


# the opening's tiles, in order; piece k comes (k - 1) * 60 frames after the room starts
OPENING = [(240, 10), (320, 10), (400, 10), (480, 10), (560, 10), (640, 10), (640, 90), (640, 170),
           (640, 250), (640, 330), (640, 410), (640, 490), (640, 570), (640, 650)]


def approach(R1):
    p = Pilot(R1 + 8, 620, 530)
    f = Field([])  # standing tiles: no need to read them
    for q in ((460, 530), (460, 290), (620, 290)):
        p.go(*q, speed=10)
    return p


def opening(lines, R2):
    F = field(lines, R2, R2 + 900)
    p = Pilot(R2 + 8, 180, 40)
    for bb, (x, y) in enumerate(OPENING, start=1):
        # onto each tile once it stands, also 3 frames late
        go(p, F, centre(x, y), speed=8, slack=3, m=10)
    return p, F


def window(lines, p, room_start, a, n):
    """The road from dump a for n frames, with the drag so far."""
    return field(press(lines, p, room_start), a, a + n)


def phase1(lines, R2, p):
    T = p.frame + 1  # on the switch
    F = window(lines, p, R2, T, 1400)
    L = F.track(T + 61, 'road_memories_4', (590, 280))
    Rb = F.track(T + 61, 'road_memories_4', (770, 280))
    # up the tall piece, level with the left bar, onto its hub and off to the left column
    reach(p, F, (680, 600), speed=8, m=6)
    reach(p, F, lambda f: (670, L(f).y), speed=8, m=6)
    reach(p, F, hub(L), speed=10, hold=follow_y(L, 670), m=6)
    reach(p, F, lambda f: (500, L(f).y), speed=10, hold=keep_place(L), m=6)
    # down the left column to piece 12, over the two gears to the key
    for q in ((500, 640), (420, 640), (395, 615)):
        reach(p, F, q, speed=8, m=6)
    reach(p, F, (310, 560), speed=10, m=6)
    reach(p, F, (160, 560), speed=10, m=6)
    reach(p, F, (40, 600), speed=10, m=6)
    # and back
    reach(p, F, (160, 560), speed=10, m=6)
    reach(p, F, (310, 560), speed=10, m=6)
    reach(p, F, (395, 615), speed=10, m=6)
    for q in ((420, 640), (500, 640)):
        reach(p, F, q, speed=8, m=6)
    # up to the left bar, over it to the tall piece, over the right bar to the right column
    reach(p, F, lambda f: (500, L(f).y), speed=8, m=6)
    reach(p, F, hub(L), speed=10, hold=follow_y(L, 500), m=6)
    reach(p, F, lambda f: (680, L(f).y), speed=10, hold=keep_place(L), m=6)
    reach(p, F, lambda f: (680, Rb(f).y), speed=8, m=6)
    reach(p, F, hub(Rb), speed=10, hold=follow_y(Rb, 680), m=6)
    reach(p, F, lambda f: (860, Rb(f).y), speed=10, hold=keep_place(Rb), m=6)
    # down the right column through the opened lock to the switch on piece 13
    for q in ((860, 640), (940, 640)):
        reach(p, F, q, speed=8, m=6)
    return p


# phase 2: the thirteen bars turn between the ordered pieces round the field
PHASE2 = [(860, 640), (780, 640), (700, 640), (620, 640), (540, 640), (460, 640), (380, 640),
          (300, 640), (220, 640), (140, 640), (60, 640), (60, 560), (60, 480), (60, 400),
          (60, 320), (60, 240), (60, 160), (60, 80), (140, 60), (220, 80), (300, 60), (380, 80),
          (460, 60), (540, 80), (620, 60), (700, 80)]


def phase2(lines, R2, p):
    F = window(lines, p, R2, p.frame + 1, 1400)
    for q in PHASE2:
        reach(p, F, q, speed=10, m=6)
    return p


def phase3(lines, R2, p):
    T = p.frame + 1
    F = window(lines, p, R2, T, 2000)
    up = F.track(T + 111, 'road_memories_6', (700, 280))
    low = F.track(T + 111, 'road_memories_6', (400, 540))
    # down to piece 12, over the gap on the upper ferry to piece 9
    for q in ((700, 160), (700, 250)):
        reach(p, F, q, speed=8, m=6)
    reach(p, F, lambda f: (up(f).x + 40, 300), speed=10, m=6)
    reach(p, F, (700, 350), speed=10, hold=keep_place(up), m=6)
    # over the gear to piece 8, east to piece 7, down to piece 6 and west along the bottom
    reach(p, F, (730, 390), speed=8, m=6)
    reach(p, F, (800, 420), speed=10, m=6)
    reach(p, F, (870, 390), speed=10, m=6)
    for q in ((900, 360), (1140, 360), (1140, 600), (660, 600)):
        reach(p, F, q, speed=8, m=6)
    # onto the lower ferry as it passes over piece 3, west with it to piece 2
    reach(p, F, (660, 570), speed=8, m=6)
    reach(p, F, lambda f: (low(f).x + 40, 552), speed=8, m=3)
    reach(p, F, (340, 575), speed=8, hold=keep_place(low), m=3)
    # up the column to the key on piece 1 and back down
    for q in ((340, 600), (340, 340), (340, 575)):
        reach(p, F, q, speed=10, m=6)
    # onto the ferry as it comes over piece 2, east with it to piece 3
    reach(p, F, lambda f: (low(f).x + 40, 552), speed=8, m=3)
    reach(p, F, (660, 575), speed=8, hold=keep_place(low), m=3)
    # back round the loop to piece 8, over the gear to piece 9, up over the gap
    for q in ((660, 600), (1140, 600), (1140, 360), (900, 360), (870, 390)):
        reach(p, F, q, speed=8, m=6)
    reach(p, F, (800, 420), speed=10, m=6)
    reach(p, F, (730, 390), speed=10, m=6)
    reach(p, F, (700, 340), speed=8, m=6)
    reach(p, F, lambda f: (up(f).x + 40, 300), speed=10, m=6)
    reach(p, F, (700, 250), speed=10, hold=keep_place(up), m=6)
    # up to piece 14, through the opened lock to the switch
    for q in ((700, 80), (780, 80), (860, 80)):
        reach(p, F, q, speed=8, m=6)
    return p


def phase4(lines, R2, p):
    F = window(lines, p, R2, p.frame + 1, 1200)
    # along the thin bar east, up and down the right side, down the narrow column
    for q, m in (((860, 105), 6), ((1080, 105), 6), ((1100, 120), 6), ((1180, 120), 6),
                 ((1180, 300), 6), ((1180, 560), 0), ((1180, 600), 6),
                 # up the stair of corners to pieces 14 and 13
                 ((1140, 560), 0), ((1100, 520), 0), ((1060, 480), 0), ((1020, 440), 0),
                 ((1020, 280), 6),
                 # west along the long bridge, down the left and east to the end
                 ((940, 280), 6), ((120, 280), 6), ((120, 600), 6), ((280, 600), 6),
                 ((280, 520), 6), ((280, 440), 6)):
        reach(p, F, q, speed=8, m=m)
    return p


NOTES = {
    'approach': '# the approach: west, up the left tiles and east to the gate',
    'opening': '# the opening: onto each tile as it comes, one a second, down to the first switch',
    1: '# phase 1: up the tall piece, over the left bar, down and over the gears to the key and '
       'back,\n# over both bars to the right column and through the opened lock to the switch',
    2: '# phase 2: round the field over the thirteen bars as each one lies across the gap',
    3: '# phase 3: over the gap on the upper ferry, the gear to piece 8, round the loop to piece 3,'
       '\n# the lower ferry to piece 2 and the key, and back the same way to the switch',
    4: '# phase 4: the thin bar, the narrow column, the stair of corners, the long bridge, the end',
}


def route():
    lines = list(MENU)
    R1 = entry(lines, 'room_challenge_speed_2_1', 60)
    lines = press(lines, approach(R1), R1)
    R2 = entry(lines, 'room_challenge_speed_2_2', R1 + 200)
    p, _ = opening(lines, R2)
    marks = {'opening': R2}
    for n, plan in ((1, phase1), (2, phase2), (3, phase3), (4, phase4)):
        marks[n] = p.frame + 1
        plan(lines, R2, p)
    lines = press(lines, p, R2)
    lines.sort(key=lambda l: int(l.split()[0]))
    return lines, R1, R2, marks


def write():
    lines, R1, R2, marks = route()
    out = ['# Speed course 2 from the challenge menu to its end, as the nightmare: the approach, then',
           '# the memories switch room at twice its pace: the opening and four rearrangements.',
           '# Written by tools/route_pilot/speed_2.py; the pieces that turn start at random angles,',
           '# so the route fixes the seed.',
           '#! room room_challenge', '#! set cl_speed=1', '#! set skins_choose=0', '#! seed 1',
           "# the speed card's button"]
    pending = sorted(marks.items(), key=lambda kv: kv[1])
    for l in lines:
        f, rest = l.split(None, 1)
        f = int(f)
        if f < R1:
            out.append(l)
            continue
        if f >= R1 and '@ room_challenge_speed_2_1' not in out:
            out += ['@ room_challenge_speed_2_1', NOTES['approach']]
        if f >= R2 and '@ room_challenge_speed_2_2' not in out:
            out.append('@ room_challenge_speed_2_2')
        while pending and f >= pending[0][1] and f >= R2:
            out.append(NOTES[pending.pop(0)[0]])
        base = R2 if f >= R2 else R1
        out.append(f'{f - base} {rest}')
    out += ['#! expect cl_speed=2', '#! expect cl_dark=0', '#! expect skins_choose=2',
            '#! expect death=0', '#! expect-room room_challenge', '#! expect-file challengen speed=2']
    path = os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'routes', 'speed_2.route')
    open(path, 'w').write('\n'.join(out) + '\n')
    print('speed_2', R1, R2, marks)


if __name__ == '__main__':
    write()
