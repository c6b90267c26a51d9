"""Writes tests/routes/dark_1.route, dark_2.route and dark_3.route: each presses the dark card's
button in the challenge menu and plays one dark course to its end marker, with a pilot that
reads the moving and turning pieces from a dry run of the route so far. The third also takes
the award back in the menu.

Run from the repository root after building: CRYSTAL_SIM=build/crystal-sim python3
tools/route_pilot/dark.py"""
import json
import math
import os
import subprocess

from pilot import *

BUTTON = (1068, 199)  # the dark card's button: the card at (641, 180), the button 427, 19 off
PRESS = [f'3 move {BUTTON[0]} {BUTTON[1]}', '5 down', '6 up']


class Course:
    def __init__(self, sets):
        self.sets = ('lech=-1',) + tuple(sets)

    def run(self, lines, frames, **kw):
        return run(lines, frames, room='room_challenge', sets=self.sets, **kw)

    def room_start(self, lines, room, frames, after=0):
        for d in self.run(lines, frames, dumps=range(after, frames)):
            if d['room'] == room:
                return d['frame']
        raise RuntimeError('never reached ' + room)

    def dry(self, lines, start, n, kinds):
        return self.run(lines, start + n, dumps=range(start, start + n), kinds=kinds)


def upto(lines, frame):
    # what a room's pilot would still do after its room is left is dropped
    return [l for l in lines if int(l.split()[0]) < frame]


def rect(l, t, w, h):
    return (l, t, l + w, t + h)


def walk(p, pts, rects, speed=7):
    for q in pts:
        safe_move(p, q, lambda f: rects, speed=speed, slack=0)


def disc_track(ds, kind, radius, index=0):
    """Per-frame squares inside a drifting disc of the given radius (scaled)."""
    h = radius / math.sqrt(2)
    out = {}
    for d in ds:
        es = ents(d, kind)
        if index < len(es):
            e = es[index]
            out[d['frame']] = (e['x'] - h, e['y'] - h, e['x'] + h, e['y'] + h)
    return out


# --- turning pieces -----------------------------------------------------------------------
class Bar:
    """One straight bar of a turning piece through its hub: the turning bar, or one of the
    windmill's two crossed pairs of blades (offset 90 degrees apart)."""

    def __init__(self, cx, cy, angles, hl, hw, offset=0):
        self.cx, self.cy, self.angles, self.hl, self.hw, self.offset = cx, cy, angles, hl, hw, offset

    def a(self, f):
        return math.radians(self.angles[f] + self.offset)

    def local(self, f, x, y):
        a = self.a(f)
        dx, dy = x - self.cx, y - self.cy
        return dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a)

    def world(self, f, u, v=0):
        a = self.a(f)
        return self.cx + u * math.cos(a) + v * math.sin(a), self.cy - u * math.sin(a) + v * math.cos(a)

    def on(self, f, x, y, m):
        u, v = self.local(f, x, y)
        return abs(u) <= self.hl - m and abs(v) <= self.hw - m


def on_rects(rects, x, y, m=3):
    return any(inside(r, x, y, m) for r in rects)


def board(pilot, bars, rest, slack=3, m=5, limit=900, speed=6):
    """Waits where it stands on the standing road `rest` until a bar lies under it, then rides
    that bar in to the hub; every step stays on the bar or on `rest` also `slack` frames early
    or late."""
    for _ in range(limit):
        f = pilot.frame + 2  # the frame the crystal reaches the next step (a frame after the pointer)
        x, y = pilot.pos
        for b in bars:
            u, v = b.local(f, x, y)
            path = []
            while abs(u) > 0.5 or abs(v) > 0.5:
                u -= math.copysign(min(speed, abs(u)), u)
                v -= math.copysign(min(speed, abs(v)), v)
                path.append(b.world(f + len(path), u, v))
            if all(inside(shrink(rest, m), px, py) or
                   all(b.on(f + k + s, px, py, m) for s in range(-slack, slack + 1))
                   for k, (px, py) in enumerate([(x, y)] + path[:-1])):
                for q in path:
                    pilot.step_to(*q)
                return
        pilot.stay(1)
    raise RuntimeError('no bar came')


def leave(pilot, bars, target, aim, reach, slack=3, m=5, speed=6, limit=900):
    """From the hub: waits, then runs out along whichever arm lies over target (standing road)
    when it gets there, every step on the arm or in target also `slack` frames early or late,
    and walks on to aim."""
    inner = shrink(target, m)
    for _ in range(limit):
        f = pilot.frame + 2  # the frame the crystal reaches the next step (a frame after the pointer)
        for b in bars:
            for sign in (1, -1):
                path, u = [], 0.0
                while True:
                    k = len(path)
                    u = min(u + speed, reach)
                    x, y = b.world(f + k, sign * u)
                    if not (inside(inner, x, y) or
                            all(b.on(f + k + s, x, y, m) for s in range(-slack, slack + 1))):
                        break
                    path.append((x, y))
                    if inside(inner, x, y):
                        for q in path:
                            pilot.step_to(*q)
                        pilot.go(*aim, speed=speed)
                        return
                    if u >= reach:
                        break
        pilot.stay(1)
    raise RuntimeError('no arm')


def turning(ds, kind):
    return {d['frame']: ents(d, kind)[0]['angle'] for d in ds if ents(d, kind)}


def windmill(cx, cy, angles, scale):
    # four blades 96 px long from the hub, 48 wide at the hub and 36 at the tip
    return [Bar(cx, cy, angles, 96 * scale, 18 * scale, off) for off in (0, 90)]


def turning_bar(cx, cy, angles):
    return [Bar(cx, cy, angles, 150, 32)]


def pulse_roads(ds):
    return {d['frame']: [(e['x'] - 30, e['y'] - 30, e['x'] + 30, e['y'] + 30) for e in ents(d, 'road_origin_2_1')]
            for d in ds}


# --- course 1 -----------------------------------------------------------------------------
def dark_1_1(c, lines, R, press):
    ds = c.dry(lines, R, 900, ['road_beginning_4'])
    bars = windmill(635, 420, turning(ds, 'road_beginning_4'), 1.2)
    bottom, top = rect(435, 520, 400, 300), rect(435, 20, 400, 300)
    p = Pilot(press, 620, 530)
    walk(p, [(635, 527)], [bottom], speed=4)
    board(p, bars, bottom)
    leave(p, bars, top, (635, 250), reach=112)
    walk(p, [(635, 105)], [top])
    p.stay(5)
    return p


def dark_1_2(c, lines, R, press):
    ds = c.dry(lines, R, 900, ['road_beginning_4'])
    bars = windmill(945, 460, turning(ds, 'road_beginning_4'), 1.2)
    top, column, bottom = rect(325, 20, 680, 150), rect(885, 170, 120, 210), rect(385, 540, 620, 150)
    p = Pilot(press, 620, 100)
    walk(p, [(945, 100), (945, 374)], [top, column])
    board(p, bars, column)
    leave(p, bars, bottom, (945, 600), reach=112)
    walk(p, [(460, 615)], [bottom])
    p.stay(5)
    return p


def dark_1_3(c, lines, R, press):
    ds = c.dry(lines, R, 900, ['road_beginning_3'])
    slider = tracked(rect_track(ds, 'road_beginning_3', 0, 100, 100))
    start, block = static(560, 560, 140, 120), static(250, 300, 220, 180)
    column, bar = rect(250, 80, 120, 220), rect(370, 80, 500, 100)
    p = Pilot(press, 620, 610)
    cl = Climber(p)
    cl.cross(start, slider)
    cl.m = 10  # the slider meets the block only by 40 by 30 at the far end of its way
    cl.cross(slider, block)
    cl.ride(block, 20, aim=lambda f: (310, 330))
    walk(p, [(310, 130), (825, 130)], [block(0), column, bar])
    p.stay(5)
    return p


# rooms 4 and 5 are the tutorial's own, and so are their ways through
DARK_1_4 = """3 up
5 move 280 210
6 down
7 glide 280 320 10
19 glide 30 320 40
62 glide 30 570 30
94 up
96 move 900 300
98 down
222 glide 900 410 10
238 glide 660 410 65
307 glide 590 490 15
327 glide 660 410 15
544 glide 900 410 80
627 glide 900 50 30
660 up
662 move 300 300
664 down
665 glide 810 300 40
707 up
709 move 600 100
711 down
712 glide 600 550 40"""

DARK_1_5 = """3 up
5 move 300 300
7 down
8 glide 780 300 40
50 glide 780 640 35
206 glide 780 710 5
211 glide 1100 710 107
320 glide 1190 720 10
332 up"""

NOTES_1 = {
    'room_challenge_dark_1_1': ['# room 1: onto a blade of the windmill as it points down, in to its hub, and out along',
                                '# the blade that points up to the top slab and the exit'],
    'room_challenge_dark_1_2': ['# room 2: right along the top bar (the hook on the left ends in cloud), down the short',
                                '# column, over the windmill and left along the bottom bar to the exit'],
    'room_challenge_dark_1_3': ['# room 3: onto the sliding piece, ride it left to the block, up the column and along the',
                                '# top to the exit'],
    'room_challenge_dark_1_4': ['# room 4: the tutorial\'s key room: down the long column, the sliding piece to the key',
                                '# and back, and up past the opened locks'],
    'room_challenge_dark_1_5': ['# room 5: along the bar, over the wheel, down the column and on the drifting disc to',
                                '# the end'],
}


# --- course 2 -----------------------------------------------------------------------------
def dark_2_1(c, lines, R, press):
    ds = c.dry(lines, R, 900, ['road_origin_1'])
    P = [tracked(rect_track(ds, 'road_origin_1', i, 100, 100)) for i in range(4)]
    pad, T = static(590, 505, 60, 50), static(525, 40, 220, 200)
    p = Pilot(press, 620, 530)
    cl = Climber(p)
    cl.ride(pad, 1)
    for a, b in ((pad, P[2]), (P[2], P[1]), (P[1], P[0]), (P[0], T)):
        cl.cross(a, b)
    cl.vmax = 6
    cl.ride(T, 40, aim=lambda f: (635, 125))
    return p


def dark_2_2(c, lines, R, press):
    ds = c.dry(lines, R, 1500, ['road_origin_3'])
    B = tracked(rect_track(ds, 'road_origin_3', 0, 100, 100))
    C, D = static(240, 80, 520, 100), static(590, 180, 100, 380)
    A, G = static(240, 540, 180, 120), static(590, 560, 340, 120)
    p = Pilot(press, 600, 200)
    cl = Climber(p)
    cl.ride(D, 10, aim=lambda f: (640, 190))
    cl.cross(D, C)
    cl.vmax = 8
    cl.ride(C, 50, aim=lambda f: (290, 130))
    cl.cross(C, B)
    cl.ride(B, 1)
    cl.cross(B, A)
    cl.ride(A, 25, aim=lambda f: (360, 610))
    cl.ride(A, 10, aim=lambda f: (300, 600))
    cl.cross(A, B)
    cl.cross(B, C)
    cl.ride(C, 50, aim=lambda f: (640, 150))
    walk(p, [(640, 620), (855, 620)], [C(0), D(0), G(0)])
    p.stay(5)
    return p


def dark_2_3(c, lines, R, press):
    ds = c.dry(lines, R, 1500, ['road_origin_3', 'road_origin_4', 'road_origin_2_1'])
    B = tracked(rect_track(ds, 'road_origin_3', 0, 100, 100))
    bars = turning_bar(860, 270, turning(ds, 'road_origin_4'))
    sats = pulse_roads(ds)
    A, C = static(200, 540, 160, 120), static(260, 60, 600, 100)
    E, F = rect(800, 380, 120, 130), rect(800, 510, 140, 130)
    core, pad = (970, 545, 1030, 605), rect(1070, 520, 140, 120)
    p = Pilot(press, 260, 600)
    cl = Climber(p)
    cl.ride(A, 10, aim=lambda f: (300, 600))
    cl.cross(A, B)
    cl.cross(B, C)
    cl.vmax = 8
    cl.ride(C, 80, aim=lambda f: (845, 145))
    # on and off the bar where it holds 5 frames early and late
    board(p, bars, C(0), slack=5, m=0)
    leave(p, bars, E, (860, 440), reach=146, slack=5, m=0)
    walk(p, [(910, 575)], [E, F])
    roads = lambda f: [F, core, pad] + sats.get(f, [])
    safe_move(p, (1000, 575), roads, speed=7)
    safe_move(p, (1100, 575), roads, speed=7)
    walk(p, [(1145, 580)], [pad])
    p.stay(5)
    return p


def dark_2_4(c, lines, R, press):
    ds = c.dry(lines, R, 1500, ['road_origin_5', 'road_origin_3', 'road_origin_4'])
    M = tracked(rect_track(ds, 'road_origin_5', 0, 100, 100))
    E = tracked(rect_track(ds, 'road_origin_3', 0, 100, 100))
    bars = turning_bar(730, 220, turning(ds, 'road_origin_4'))
    S, Rt, T = static(560, 540, 140, 120), static(930, 300, 160, 110), static(760, 60, 400, 100)
    island = rect(580, 300, 120, 120)
    p = Pilot(press, 600, 600)
    cl = Climber(p)
    cl.ride(S, 10, aim=lambda f: (660, 600))
    cl.cross(S, M)
    cl.cross(M, Rt)
    cl.vmax = 8
    cl.ride(Rt, 20, aim=lambda f: (1040, 355))
    cl.cross(Rt, E)
    cl.cross(E, T)
    cl.ride(T, 60, aim=lambda f: (790, 140))
    # on and off the bar where it holds 5 frames early and late
    board(p, bars, T(0), slack=5, m=0)
    leave(p, bars, island, (640, 360), reach=146, slack=5, m=0)
    p.stay(5)
    return p


LADDER = [rect(590, 80, 100, 130), rect(590, 510, 100, 130), rect(440, 210, 400, 60), rect(440, 330, 400, 60),
          rect(440, 450, 400, 60), rect(590, 270, 100, 60), rect(590, 390, 100, 60)]


def dark_2_5(c, lines, R, press):
    ds = c.dry(lines, R, 1500, ['road_origin_5', 'road_origin_2_1'])
    M = tracked(rect_track(ds, 'road_origin_5', 0, 100, 100))
    sats = pulse_roads(ds)
    rung1, pad = static(440, 210, 400, 60), static(40, 400, 150, 140)
    core, pad2 = (880, 210, 940, 270), rect(980, 180, 160, 120)
    p = Pilot(press, 640, 360)
    walk(p, [(640, 240), (470, 240)], LADDER)
    cl = Climber(p)
    cl.cross(rung1, M)
    cl.cross(M, pad)
    cl.m = 8
    cl.ride(pad, 30, aim=lambda f: (90, 480))
    cl.ride(pad, 20, aim=lambda f: (175, 450))
    cl.m = 22
    cl.cross(pad, M)
    cl.cross(M, rung1)
    walk(p, [(826, 240)], LADDER)
    roads = lambda f: LADDER + [core, pad2] + sats.get(f, [])
    safe_move(p, (910, 240), roads, speed=7)
    safe_move(p, (1010, 240), roads, speed=7)
    walk(p, [(1065, 240)], [pad2])
    p.stay(5)
    return p


NOTES_2 = {
    'room_challenge_dark_2_1': ['# room 1: up the swaying stack from the pad under the entry as each piece lines up'],
    'room_challenge_dark_2_2': ['# room 2: up to the top bar, left and down the elevator to the key, back up, and down the',
                                '# column past the opened locks to the exit'],
    'room_challenge_dark_2_3': ['# room 3: up the elevator, along the top bar, in over the turning bar and out down the',
                                '# right side, across the pulsing piece to the exit'],
    'room_challenge_dark_2_4': ['# room 4: the shuttle to the right piece, the elevator up to the top bar, and in over',
                                '# the turning bar to the island'],
    'room_challenge_dark_2_5': ['# room 5: up to the top rung, the shuttle to the key and back, past the opened lock and',
                                '# across the pulsing piece to the end'],
}


# --- course 3 -----------------------------------------------------------------------------
def dark_3_1(c, lines, R, press):
    ds = c.dry(lines, R, 1200, ['road_beginning_7'])
    disc = tracked(disc_track(ds, 'road_beginning_7', 78))
    A, B, Cc = rect(540, 480, 160, 120), rect(180, 500, 360, 60), rect(180, 180, 80, 320)
    D, E = static(260, 180, 260, 60), static(880, 140, 190, 140)
    p = Pilot(press, 620, 530)
    walk(p, [(560, 530), (220, 530), (220, 210), (460, 210)], [A, B, Cc, D(0)])
    cl = Climber(p)
    cl.cross(D, disc)
    cl.cross(disc, E)
    cl.vmax = 7
    cl.ride(E, 30, aim=lambda f: (1030, 210))
    return p


def dark_3_2(c, lines, R, press):
    ds = c.dry(lines, R, 1500, ['road_origin_4', 'road_beginning_7'])
    bars = turning_bar(1040, 360, turning(ds, 'road_origin_4'))
    disc = tracked(disc_track(ds, 'road_beginning_7', 78))
    P1, P2, wheel = rect(40, 120, 160, 120), rect(200, 150, 320, 60), rect(505, 168, 190, 24)
    P3, P4, P5 = rect(680, 150, 300, 60), rect(980, 120, 120, 120), rect(980, 480, 120, 120)
    P6, P7 = static(640, 540, 340, 60), static(0, 540, 280, 120)
    p = Pilot(press, 100, 180)
    walk(p, [(100, 180), (1040, 180), (1040, 234)], [P1, P2, wheel, P3, P4])
    board(p, bars, P4)
    leave(p, bars, P5, (1040, 540), reach=146)
    walk(p, [(1000, 570), (700, 570)], [P5, P6(0)])
    cl = Climber(p)
    cl.cross(P6, disc)
    cl.cross(disc, P7)
    cl.vmax = 7
    cl.ride(P7, 40, aim=lambda f: (45, 635))
    return p


def dark_3_3(c, lines, R, press):
    ds = c.dry(lines, R, 1500, ['road_beginning_9'])
    disc = tracked(disc_track(ds, 'road_beginning_9', 78))
    Q = [rect(980, 40, 140, 120), rect(700, 80, 280, 50), rect(700, 130, 50, 220), rect(750, 300, 250, 50),
         rect(950, 350, 50, 190), rect(620, 540, 380, 50), rect(435, 555, 190, 20), rect(340, 540, 100, 50),
         rect(340, 300, 50, 240)]
    Q9 = static(250, 250, 140, 50)
    left = [rect(0, 200, 80, 160), rect(0, 360, 80, 220), rect(0, 580, 120, 100)]
    p = Pilot(press, 1050, 100)
    walk(p, [(1000, 105), (725, 105), (725, 325), (975, 325), (975, 565), (365, 565), (365, 275), (320, 275)],
         Q + [Q9(0)], speed=6)
    cl = Climber(p)
    cl.cross(Q9, disc)
    cl.cross(disc, static(*left[0][:2], 80, 160))
    walk(p, [(40, 300), (40, 635)], left, speed=6)
    p.stay(10)
    return p


NOTES_3 = {
    'room_challenge_dark_3_1': ['# room 1: left along the thin bar, up the column, along the top and across on the',
                                '# drifting disc to the exit'],
    'room_challenge_dark_3_2': ['# room 2: along the top over the wheel, in over the turning bar and out down the right',
                                '# side, left along the bottom and across on the drifting disc to the exit'],
    'room_challenge_dark_3_3': ['# room 3: the narrow winding way over the wheel and up the column, across on the',
                                '# drifting disc, and down the left side to the end'],
}


# --- the routes ---------------------------------------------------------------------------
def add(lines, p, room_start):
    return lines + [f'{room_start + 4} up'] + p.script()


def play(c, rooms, lines):
    starts = []
    for room, plan in rooms:
        limit = (starts[-1][0] if starts else 0) + 2500
        R = c.room_start(lines, room, limit, after=starts[-1][0] if starts else 0)
        lines = upto(lines, R)
        starts.append((R, room))
        if isinstance(plan, str):
            lines = lines + [f'{int(l.split()[0]) + R} {l.split(None, 1)[1]}' for l in plan.splitlines()]
        else:
            lines = add(lines, plan(c, lines, R, R + 8), R)
    back = c.room_start(lines, 'room_challenge', starts[-1][0] + 2500, after=starts[-1][0])
    lines = upto(lines, back)
    return lines, starts, back


ROUTES = os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'routes')


def anchored(lines, starts, notes):
    out = []
    for i, (start, room) in enumerate(starts):
        end = starts[i + 1][0] if i + 1 < len(starts) else 10 ** 9
        out.append(f'@ {room}')
        out += notes.get(room, [])
        for l in sorted((l for l in lines if start <= int(l.split()[0]) < end), key=lambda l: int(l.split()[0])):
            f, rest = l.split(None, 1)
            out.append(f'{int(f) - start} {rest}')
    return out


def drawn(path, sets):
    """The fragment counts after the written route, as the award drew them."""
    args = [SIM, '--room', 'room_challenge', '--seed', '1', '--input', path]
    for s in ('lech=-1',) + tuple(sets):
        args += ['--set', s]
    out = subprocess.run(args, capture_output=True, text=True, check=True)
    g = json.loads(out.stdout.splitlines()[-1])['globals']
    return {k: g[k] for k in ('steaks_xianbei', 'steaks_rainbowcat', 'steaks_nightmare')}


def write(name, head, sets, rooms, notes, tail, expects, award=False):
    c = Course(sets)
    lines, starts, back = play(c, rooms, list(PRESS))
    out = list(head) + ['#! room room_challenge'] + [f'#! set {s}' for s in sets] + ['#! seed 1']
    out += ['# the dark card\'s button'] + PRESS
    out += anchored([l for l in lines if int(l.split()[0]) >= starts[0][0]], starts, notes)
    out += ['@ room_challenge'] + tail + expects
    path = os.path.join(ROUTES, f'{name}.route')
    open(path, 'w').write('\n'.join(out) + '\n')
    if award:
        counts = drawn(path, sets)
        assert sum(counts.values()) == 5, counts
        out += [f'#! expect {k}={v}' for k, v in counts.items()]
        out += [f'#! expect-file steaks {k}={v}' for k, v in counts.items()]
        open(path, 'w').write('\n'.join(out) + '\n')
    print(name, starts, back)


def main(which):
    common = ['#! expect lech=-1', '#! expect death=0', '#! expect-room room_challenge']
    if '1' in which:
        write('dark_1',
          ['# The first dark course from the challenge menu\'s button to its end marker: the tutorial\'s',
           '# rooms in the dark. The windmills start at random angles, so the route fixes the seed.'],
          ['cl_dark=0', 'music=1'],
          [('room_challenge_dark_1_1', dark_1_1), ('room_challenge_dark_1_2', dark_1_2),
           ('room_challenge_dark_1_3', dark_1_3), ('room_challenge_dark_1_4', DARK_1_4),
           ('room_challenge_dark_1_5', DARK_1_5)],
          NOTES_1, ['# back in the menu: one course cleared'],
          common + ['#! expect cl_dark=1', '#! expect dark=1', '#! expect skins_choose=0',
                    '#! expect-file challengen dark=1'])
    if '2' in which:
        write('dark_2',
          ['# The second dark course from the challenge menu\'s button to its end marker: origin\'s',
           '# rooms in the dark. Its pieces draw their routes and speeds at random, so the route fixes',
           '# the seed.'],
          ['cl_dark=1', 'music=1'],
          [('room_challenge_dark_2_1', dark_2_1), ('room_challenge_dark_2_2', dark_2_2),
           ('room_challenge_dark_2_3', dark_2_3), ('room_challenge_dark_2_4', dark_2_4),
           ('room_challenge_dark_2_5', dark_2_5)],
          NOTES_2, ['# back in the menu: two courses cleared'],
          common + ['#! expect cl_dark=2', '#! expect skins_choose=0', '#! expect-file challengen dark=2'])
    if '3' in which:
        write('dark_3',
          ['# The third dark course from the challenge menu\'s button to its end marker, played as the',
           '# rainbow cat though it is not owned; back in the menu, the award: five fragments drawn,',
           '# and the chain starts over. The seed fixes the draws.'],
          ['cl_dark=2', 'music=1', 'rainbowcat=0'],
          [('room_challenge_dark_3_1', dark_3_1), ('room_challenge_dark_3_2', dark_3_2),
           ('room_challenge_dark_3_3', dark_3_3)],
          NOTES_3, ['# back in the menu with all three cleared: the button gives the award',
                    '4 up', f'6 move {BUTTON[0]} {BUTTON[1]}', '8 down', '9 up'],
          common + ['#! expect cl_dark=0', '#! expect skins_choose=1', '#! expect rainbowcat=0',
                    '#! expect-file challengen dark=0'], award=True)


if __name__ == '__main__':
    import sys
    main(sys.argv[1:] or ['1', '2', '3'])
