"""Writes tests/routes/origin.route and origin_checkpoint.route: plays each room of the origin
level with a pilot that reads the pieces' motion from a dry run of the route so far.

Run from the repository root after building: CRYSTAL_SIM=build/crystal-sim python3
tools/route_pilot/origin.py"""
import math
import os
import sys

from pilot import *

PICK = ['3 move 790 622', '5 down', '6 up']

def room_start(lines, room, frames):
    for d in run(lines, frames, dumps=range(0, frames)):
        if d['room'] == room:
            return d['frame']
    raise RuntimeError('never reached ' + room)

def upto(lines, frame):
    # what a room's pilot would still do after its room is left is dropped
    return [l for l in lines if int(l.split()[0]) < frame]

def dry(lines, start, n, kinds):
    return run(lines, start + n, dumps=range(start, start + n), kinds=kinds)

def end_frame(lines, frames):
    for d in run(lines, frames, dumps=range(0, frames)):
        if d['globals']['origin'] == 1:
            return d['frame']

# --- room 1 -------------------------------------------------------------------------------
def room1(lines, R, press):
    ds = dry(lines, 0, R + 900, ['road_origin_1'])
    P = [tracked(rect_track(ds, 'road_origin_1', i, 100, 100)) for i in range(4)]
    pad, T = static(590, 505, 60, 50), static(525, 40, 220, 200)
    p = Pilot(press, 620, 530)
    c = Climber(p)
    c.ride(pad, 1)
    for a, b in ((pad, P[2]), (P[2], P[1]), (P[1], P[0]), (P[0], T)):
        c.cross(a, b)
    c.vmax = 6
    c.ride(T, 40, aim=lambda f: (635, 120))
    return p

# --- rooms 2 and 3: the same road ---------------------------------------------------------
A = static(240, 540, 180, 120)
C = static(240, 80, 520, 100)
D = static(590, 180, 100, 200)
G = static(590, 560, 340, 120)
H = static(830, 440, 100, 120)

def init2_tracks(lines, R, n=1300):
    ds = dry(lines, R, n, ['road_origin_3', 'road_origin_6', 'road_origin_2_1', 'origin_guaiwu', 'origin_guaiwu_2'])
    B = tracked(rect_track(ds, 'road_origin_3', 0, 100, 100))
    F = tracked(rect_track(ds, 'road_origin_6', 1, 100, 100))
    def mon(kind):
        return {d['frame']: (ents(d, kind)[0]['x'], ents(d, kind)[0]['y']) for d in ds if ents(d, kind)}
    sats = {d['frame']: [(e['x'] - 30, e['y'] - 30, e['x'] + 30, e['y'] + 30) for e in ents(d, 'road_origin_2_1')] for d in ds}
    return B, F, mon('origin_guaiwu'), mon('origin_guaiwu_2'), sats

def room2_to_key(B, press):
    p = Pilot(press, 600, 200)
    c = Climber(p)
    c.cross(D, C)
    c.vmax = 8
    c.ride(C, 40, aim=lambda f: (290, 110))
    c.cross(C, B)
    c.ride(B, 1)
    c.cross(B, A)
    # on the key, and away as the elevator comes down to meet the crystal
    c.ride(A, 9, aim=lambda f: (330, 610))
    return p, c

def turn_after(B, f, lowest):
    """The first frame from f on at which the elevator B stops at the bottom (or the top)."""
    y = lambda g: B(g)[1]
    while not (y(f) >= y(f - 1) and y(f) > y(f + 1)) if lowest else not (y(f) <= y(f - 1) and y(f) < y(f + 1)):
        f += 1
    return f

def board_at_bottom(p, c, A, B, x):
    """Waits on A at the middle of the elevator's lowest place, boards it as it turns and rides
    its middle up to the top: a hand early or late by a few frames is still well inside it."""
    f = p.frame + 1
    while True:
        t = turn_after(B, f, True)
        b = B(t)
        spot = (x, (b[1] + b[3]) / 2)
        if p.frame + math.ceil(math.hypot(spot[0] - p.pos[0], spot[1] - p.pos[1]) / 6) <= t:
            break
        f = t + 1
    assert inside(shrink(A(t), c.m), *spot)
    p.go(*spot, speed=6)
    if p.frame > t:
        raise RuntimeError('too late for the elevator')
    p.stay(t - p.frame)
    top = turn_after(B, t + 1, False)
    c.ride(B, top - p.frame)

def room2_rest(p, c, B, F, m1, m2):
    mons = [m1, m2]
    board_at_bottom(p, c, A, B, 318)
    c.cross(B, C)
    c.ride(C, 30, aim=lambda f: (395, 105))
    dash(p, (560, 105), mons, speed=8)
    c.ride(C, 12, aim=lambda f: (665, 150))
    c.cross(C, D)
    c.ride(D, 30, aim=lambda f: (668, 300))
    c.cross(D, F)
    for _ in range(1000):
        r = F(p.frame + 1)
        c.ride(F, 1, aim=lambda f: (880, F(f)[1] + 28))
        # along the bottom of its loop, over the right-hand piece
        if r[3] >= 470 and 760 <= r[0] <= 860:
            saved = list(p.path)
            try:
                dash(p, (880, 605), mons, speed=8, limit=1)
                break
            except RuntimeError:
                p.path = saved
    else:
        raise RuntimeError('never got down the right side')
    c.vmax = 8
    c.ride(G, 40, aim=lambda f: (640, 620))
    return p

def room3_to_checkpoint(B, press):
    p = Pilot(press, 260, 600)
    c = Climber(p)
    c.ride(A, 10, aim=lambda f: (290, 600))
    c.cross(A, B)
    c.cross(B, C)
    c.vmax = 8
    c.ride(C, 70, aim=lambda f: (720, 130))
    return p, c

def room3_from_checkpoint(p, c, F, sats):
    core, pad = (970, 590, 1030, 650), (1070, 560, 1210, 680)
    c.ride(C, 10, aim=lambda f: (665, 150))
    c.cross(C, D)
    c.ride(D, 30, aim=lambda f: (668, 300))
    c.cross(D, F)
    c.cross(F, H)
    c.ride(H, 20, aim=lambda f: (880, 600))
    c.ride(G, 20, aim=lambda f: (920, 620))
    roads = lambda f: [G(f), core, pad] + sats.get(f, [])
    safe_move(p, (1000, 620), roads, speed=7)
    safe_move(p, (1100, 620), roads, speed=7)
    c.vmax = 6
    c.ride(static(1070, 560, 140, 120), 20, aim=lambda f: (1150, 620))
    return p

# --- room 4 ------------------------------------------------------------------------------
def room4(lines, R, press):
    ds = dry(lines, R, 1500, ['road_origin_5', 'road_origin_6', 'road_origin_4'])
    M1 = tracked(rect_track(ds, 'road_origin_5', 0, 100, 100))
    M2 = tracked(rect_track(ds, 'road_origin_5', 1, 100, 100))
    W = tracked(rect_track(ds, 'road_origin_6', 0, 100, 100))
    # the bar's box is 150 by 32 each side of its hub; the ride on it holds 5 frames early or late
    sp = Spinner(470, 560, {d['frame']: ents(d, 'road_origin_4')[0]['angle'] for d in ds}, hw=32)
    S, L, T = static(590, 540, 100, 120), static(230, 310, 120, 100), static(580, 60, 120, 100)
    Rt, Ctr = static(930, 310, 120, 100), static(580, 310, 120, 100)
    pad, bridge = static(250, 410, 100, 150), static(590, 410, 100, 130)
    p = Pilot(press, 600, 600)
    c = Climber(p)
    c.ride(S, 10, aim=lambda f: (668, 600))
    c.cross(S, M1)
    c.cross(M1, Rt)
    c.vmax = 8
    c.ride(Rt, 25, aim=lambda f: (1010, 360))
    c.cross(Rt, W)
    c.cross(W, T)
    c.ride(T, 25, aim=lambda f: (640, 100))
    c.cross(T, M2)
    c.cross(M2, L)
    c.ride(L, 25, aim=lambda f: (270, 345))
    c.ride(L, 10, aim=lambda f: (300, 390))
    c.cross(L, pad)
    c.m = 8  # the pad stands still: its edge is safe
    c.ride(pad, 25, aim=lambda f: (342, 552))
    c.m = 22
    spin_onto(p, sp, pad(0), slack=5, hold=0)
    spin_out(p, sp, S(0), (630, 590), slack=5, hold=0)
    c.ride(S, 20, aim=lambda f: (640, 560))
    c.cross(S, bridge)
    c.cross(bridge, Ctr)
    c.ride(Ctr, 30, aim=lambda f: (640, 360))
    return p

# --- room 5 ------------------------------------------------------------------------------
LADDER = [(590, 80, 690, 210), (590, 510, 690, 640), (440, 210, 840, 270), (440, 330, 840, 390),
          (440, 450, 840, 510), (590, 270, 690, 330), (590, 390, 690, 450)]

def room5(lines, R, press):
    ds = dry(lines, R, 1500, ['road_origin_5', 'road_origin_2_1'])
    M = tracked(rect_track(ds, 'road_origin_5', 0, 100, 100))
    sats = {d['frame']: [(e['x'] - 30, e['y'] - 30, e['x'] + 30, e['y'] + 30) for e in ents(d, 'road_origin_2_1')] for d in ds}
    rung1, pad = static(440, 210, 400, 60), static(40, 400, 150, 140)
    core, pad2 = (880, 330, 940, 390), (980, 300, 1140, 420)
    def walk(pts):
        for q in pts:
            safe_move(p, q, lambda f: LADDER, speed=7, slack=0)
    p = Pilot(press, 640, 360)
    walk([(760, 360), (640, 360), (640, 240), (520, 240), (640, 240), (640, 480), (520, 480), (640, 480), (640, 360)])
    p.stay(3)
    walk([(640, 240), (470, 240)])
    c = Climber(p)
    c.cross(rung1, M)
    c.cross(M, pad)
    c.m = 8
    c.ride(pad, 30, aim=lambda f: (100, 470))
    c.ride(pad, 20, aim=lambda f: (175, 450))
    c.m = 22
    c.cross(pad, M)
    c.cross(M, rung1)
    walk([(640, 240), (640, 360), (826, 360)])
    roads = lambda f: LADDER + [core, pad2] + sats.get(f, [])
    safe_move(p, (910, 360), roads, speed=7)
    safe_move(p, (1010, 360), roads, speed=7)
    safe_move(p, (1070, 360), lambda f: [pad2], speed=6, slack=0)
    p.stay(10)
    return p

def add(lines, p, room_start, breaks=()):
    return lines + [f'{room_start + 4} up'] + p.script(breaks=breaks)

def full(checkpoint_death=False):
    lines = list(PICK)
    # room 1: the picker confirms at frame 5; the crystal comes 2 frames later
    lines = lines + room1(lines, 5, 15).script()
    R2 = room_start(lines, 'room_level_origin_2', 400)
    lines = upto(lines, R2)
    B, F, m1, m2, sats = init2_tracks(lines, R2)
    p, c = room2_to_key(B, R2 + 8)
    B, F, m1, m2, sats = init2_tracks(lines + p.script(), R2)
    p = room2_rest(p, c, B, F, m1, m2)
    lines = add(lines, p, R2)
    R3 = room_start(lines, 'room_level_origin_3', R2 + 1500)
    lines = upto(lines, R3)
    B, F, m1, m2, sats = init2_tracks(lines, R3)
    p, c = room3_to_checkpoint(B, R3 + 8)
    full.mark = p.frame
    if checkpoint_death:
        # off the top of the bar, then the panel's checkpoint button and the resume button
        p.go(720, 40, 6)
        death = p.frame
        lines = add(lines, p, R3, breaks=(full.mark,))
        lines += [f'{death + 2} up', f'{death + 85} move 840 560', f'{death + 86} down']
        R3b = next(d['frame'] for d in run(lines, death + 100, dumps=range(death + 80, death + 100))
                   if d['kinds'].get('road_beginning_1', 0) == 1)
        lines += [f'{R3b + 3} up', f'{R3b + 12} move 720 130', f'{R3b + 14} down', f'{R3b + 15} up']
        resume = R3b + 14
        full.cp = (R3, death, R3b, resume)
        B, F, m1, m2, sats = init2_tracks(lines, R3b, 1400)
        p = Pilot(resume + 8, 720, 130)
        c = Climber(p)
        c.vmax = 8
        p = room3_from_checkpoint(p, c, F, sats)
        lines = lines + p.script()
        R3 = R3b
    else:
        p = room3_from_checkpoint(p, c, F, sats)
        lines = add(lines, p, R3, breaks=(full.mark,))
    R4 = room_start(lines, 'room_level_origin_4', R3 + 1500)
    lines = upto(lines, R4)
    lines = add(lines, room4(lines, R4, R4 + 8), R4)
    R5 = room_start(lines, 'room_level_origin_5', R4 + 1600)
    lines = upto(lines, R5)
    lines = add(lines, room5(lines, R5, R5 + 8), R5)
    end = end_frame(lines, R5 + 1600)
    return lines, (R2, R3, R4, R5, end)

full.cp = None
full.mark = None


ROUTES = os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'routes')


def rel(l, base):
    f, rest = l.split(None, 1)
    return f'{int(f) - base} {rest}'

NOTES = {
    1: ['# room 1: from the pad under the entry up the swaying stack as each piece lines up'],
    2: ['# room 2: up to the top bar, left and down the elevator to the key; back up, past the',
        '# monster rising through the bar while it is below, down the column, onto the piece that',
        '# comes to it, and down the right side while the other monster is away'],
    3: ['# room 3: up the elevator and along the top bar over the checkpoint'],
    '3b': ['# on from the checkpoint: down the column, ride the travelling piece down the right side,',
           '# and over the pulsing piece to the way out'],
    4: ['# room 4: round the ring: the shuttle to the right piece, the waiting piece to the top one,',
        '# the other shuttle to the left one (a switch on each), down the step, over the turning',
        '# bar to the bottom piece and up the bridge the third switch made'],
    5: ['# room 5: the three switches on the rungs, the fragment they bring out, the shuttle to',
        '# the diamond and back, over the pulsing piece to the end'],
}

def anchored(lines, starts, mark_at=None):
    """One section per (frame, anchor, notes); the mark goes before the first line at or
    after mark_at."""
    out = []
    for i, (start, anchor, notes) in enumerate(starts):
        end = starts[i + 1][0] if i + 1 < len(starts) else 10 ** 9
        out.append(anchor)
        out += notes
        marked = False
        for l in lines:
            f = int(l.split()[0])
            if not (start <= f < end):
                continue
            if mark_at is not None and not marked and start <= mark_at < end and f >= mark_at:
                out += ['#! mark checkpoint'] + NOTES['3b']
                marked = True
            out.append(rel(l, start))
    return out


def write(cp):
    lines, (R2, R3, R4, R5, end) = full(cp)
    out = []
    if not cp:
        out += ['# The origin level from its first room to the results panel, with the diamond, the',
                '# fragment and the crown. Its pieces draw their routes and speeds at random, so the',
                '# route fixes the seed.',
                '#! room room_level_origin_1', '#! set skins_choose=0', '#! set lech=2', '#! seed 1']
        lines.sort(key=lambda l: int(l.split()[0]))
        body = anchored(lines, [(0, '@ room_level_origin_1', ['# the skin picker: normal mode']),
                                (R2, '@ room_level_origin_2', NOTES[2]),
                                (R3, '@ room_level_origin_3', NOTES[3]),
                                (R4, '@ room_level_origin_4', NOTES[4]),
                                (R5, '@ room_level_origin_5', NOTES[5])], mark_at=full.mark)
        # the room 1 note after the picker lines
        i = body.index('@ room_level_origin_1') + 5
        body[i:i] = NOTES[1]
        out += body
        out += ['# the badges fly in, the panel comes, and a press leads home',
                f'{end - R5 + 270} down', f'{end - R5 + 271} up']
        out += ['#! expect origin=1', '#! expect origin_diamond=1', '#! expect origin_crown=1',
                '#! expect steaks_origin=1', '#! expect steaks_xianbei=1', '#! expect-room room_choose_choose',
                '#! expect-file level origin=1', '#! expect-file diamond origin=1', '#! expect-file crown origin=1',
                '#! expect-file steaks steaks_origin=1']
        name = 'origin'
    else:
        R3a, death, R3b, resume = full.cp
        lines.sort(key=lambda l: int(l.split()[0]))
        out += ['# The origin level with a death in room 3 after the checkpoint: the run restarts from the',
                '# checkpoint at (720, 130), resumes and finishes with the diamond and the fragment but',
                '# without the crown.',
                '#! include origin.route until checkpoint']
        # after the mark: the death and the panel, in the first entry's section
        for l in lines:
            f = int(l.split()[0])
            if full.mark <= f < R3b:
                out.append(rel(l, R3a))
        j = next(k for k, l in enumerate(out) if k > 3 and not l.startswith('#'))
        out.insert(j, '# off the top of the bar: the crystal breaks; 70 frames later the panel offers the checkpoint')
        out += ['# the checkpoint room again, frozen behind its resume button at the checkpoint',
                '@ room_level_origin_3']
        for l in lines:
            f = int(l.split()[0])
            if R3b <= f <= resume + 1:
                out.append(rel(l, R3b))
        out += [f'@ +{resume - R3b}'] + NOTES['3b']
        for l in lines:
            f = int(l.split()[0])
            if resume + 1 < f < R4:
                out.append(rel(l, resume))
        out += ['@ room_level_origin_4'] + NOTES[4] + [rel(l, R4) for l in lines if R4 <= int(l.split()[0]) < R5]
        out += ['@ room_level_origin_5'] + NOTES[5] + [rel(l, R5) for l in lines if R5 <= int(l.split()[0])]
        out += ['# the crown fell away as room 5 started; two badges, and the panel 160 frames after the end',
                f'{end - R5 + 180} down', f'{end - R5 + 181} up']
        out += ['#! expect origin=1', '#! expect origin_diamond=1', '#! expect origin_crown=0',
                '#! expect steaks_origin=1', '#! expect fuhuo=1', '#! expect save_tongji=1',
                '#! expect-room room_choose_choose', '#! expect-file level origin=1',
                '#! expect-file diamond origin=1', '#! expect-file crown origin=0', '#! expect-file steaks steaks_origin=1']
        name = 'origin_checkpoint'
    open(os.path.join(ROUTES, f'{name}.route'), 'w').write('\n'.join(out) + '\n')
    print(name, (R2, R3, R4, R5, end), full.mark, full.cp)


if __name__ == '__main__':
    write(False)
    write(True)
