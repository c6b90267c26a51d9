"""Writes tests/routes/speed_3.route: the third speed course from the challenge menu to its end.
Its first four rooms are the origin level's, so they are planned by origin.py's pilots; the
last one walks the ladder's three switches and crosses the pulsing piece to the end they bring.

Run from the repository root after building: CRYSTAL_SIM=build/crystal-sim python3
tools/route_pilot/speed_3.py"""
import os

import pilot

pilot.START = {'room': 'room_challenge', 'sets': ('cl_speed=2', 'skins_choose=3')}

import origin as o  # noqa: E402  (its dry runs start where START says)
from pilot import Pilot, ents, run, safe_move  # noqa: E402

MENU = ['3 move 1068 409', '5 down']  # let go of in the course's first room
ROOMS = [f'room_challenge_speed_3_{i}' for i in range(1, 6)]


def room5(lines, R, press):
    ds = o.dry(lines, R, 1200, ['road_origin_2_1'])
    sats = {d['frame']: [(e['x'] - 30, e['y'] - 30, e['x'] + 30, e['y'] + 30)
                         for e in ents(d, 'road_origin_2_1')] for d in ds}
    core, pad = (880, 330, 940, 390), (980, 300, 1140, 420)

    def walk(pts):
        for q in pts:
            safe_move(p, q, lambda f: o.LADDER, speed=7, slack=0)
    p = Pilot(press, 640, 360)
    walk([(760, 360), (640, 360), (640, 240), (520, 240), (640, 240), (640, 480), (520, 480),
          (640, 480), (640, 360), (826, 360)])
    roads = lambda f: o.LADDER + [core, pad] + sats.get(f, [])
    safe_move(p, (910, 360), roads, speed=7)
    safe_move(p, (1010, 360), roads, speed=7)
    safe_move(p, (1070, 360), lambda f: [pad], speed=6, slack=0)
    p.stay(10)
    return p


def cleared(lines, frames):
    for d in run(lines, frames, dumps=range(0, frames)):
        if d['globals']['cl_speed'] == 3:
            return d['frame']
    raise RuntimeError('the course was not cleared')


def route():
    lines = list(MENU)
    R = [o.room_start(lines, ROOMS[0], 60)]
    lines = o.add(lines, o.room1(lines, R[0], R[0] + 8), R[0])
    R.append(o.room_start(lines, ROOMS[1], R[0] + 400))
    lines = o.upto(lines, R[1])
    B, F, m1, m2, sats = o.init2_tracks(lines, R[1])
    p, c = o.room2_to_key(B, R[1] + 8)
    # the monsters wake when the key is taken: read them again with the way to it
    B, F, m1, m2, sats = o.init2_tracks(lines + p.script(), R[1])
    lines = o.add(lines, o.room2_rest(p, c, B, F, m1, m2), R[1])
    R.append(o.room_start(lines, ROOMS[2], R[1] + 1500))
    lines = o.upto(lines, R[2])
    B, F, m1, m2, sats = o.init2_tracks(lines, R[2])
    p, c = o.room3_to_checkpoint(B, R[2] + 8)
    lines = o.add(lines, o.room3_from_checkpoint(p, c, F, sats), R[2])
    R.append(o.room_start(lines, ROOMS[3], R[2] + 1500))
    lines = o.upto(lines, R[3])
    lines = o.add(lines, o.room4(lines, R[3], R[3] + 8), R[3])
    R.append(o.room_start(lines, ROOMS[4], R[3] + 1600))
    lines = o.upto(lines, R[4])
    lines = o.add(lines, room5(lines, R[4], R[4] + 8), R[4])
    end = cleared(lines, R[4] + 1200)
    lines = [l for l in lines if int(l.split()[0]) < end]
    lines.sort(key=lambda l: int(l.split()[0]))
    return lines, R, end


NOTES = [
    ['# room 1: from the pad under the entry up the swaying stack as each piece lines up'],
    ['# room 2: up to the top bar, left and down the elevator to the key; back up, past the',
     '# monster rising through the bar while it is below, down the column, onto the piece that',
     '# comes to it, and down the right side while the other monster is away'],
    ['# room 3: up the elevator, along the top bar, down the column, ride the travelling piece',
     '# down the right side, and over the pulsing piece to the way out'],
    ['# room 4: round the ring: the shuttle to the right piece, the waiting piece to the top one,',
     '# the other shuttle to the left one (a switch on each), down the step, over the turning',
     '# bar to the bottom piece and up the bridge the third switch made'],
    ['# room 5: the three switches on the rungs, then over the pulsing piece to the end they',
     '# brought out'],
]


def write():
    lines, R, end = route()
    out = ['# Speed course 3 from the challenge menu to its end, as the crystal though the mengnan',
           '# skin was chosen: the origin rooms at twice their pace, the last one ending where the',
           "# ladder's switches bring out the course's end. Written by tools/route_pilot/speed_3.py;",
           '# the pieces draw their routes and speeds at random, so the route fixes the seed.',
           '#! room room_challenge', '#! set cl_speed=2', '#! set skins_choose=3', '#! seed 1',
           "# the speed card's button"]
    out += [l for l in lines if int(l.split()[0]) < R[0]]
    for i, start in enumerate(R):
        stop = R[i + 1] if i + 1 < len(R) else 10 ** 9
        out += [f'@ {ROOMS[i]}'] + NOTES[i]
        for l in lines:
            f, rest = l.split(None, 1)
            if start <= int(f) < stop:
                out.append(f'{int(f) - start} {rest}')
    out += ['#! expect cl_speed=3', '#! expect cl_dark=0', '#! expect skins_choose=0',
            '#! expect death=0', '#! expect steaks_origin=0', '#! expect-room room_challenge',
            '#! expect-file challengen speed=3']
    path = os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'routes', 'speed_3.route')
    open(path, 'w').write('\n'.join(out) + '\n')
    print('speed_3', R, end)


if __name__ == '__main__':
    write()
