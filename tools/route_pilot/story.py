"""Writes tests/routes/story.route and story_checkpoint.route: plays each room of the story
level with a pilot that reads every road piece, frame by frame, from a dry run of the route
so far, and moves only where the crystal stays on road also 3 frames early or late.

The staged room's crosses start at random angles, drawn as they are made, so each part of
the room is planned from a dry run of the route up to it (a crystal that broke earlier
would change the draws). The mirror rooms are tested against their hidden road too.

Run from the repository root after building: CRYSTAL_SIM=build/crystal-sim python3
tools/route_pilot/story.py"""
import glob
import math
import os

from pilot import run, Pilot

ROOT = os.path.join(os.path.dirname(__file__), '..', '..')
ROUTES = os.path.join(ROOT, 'tests', 'routes')
SETS = ('lech=6', 'skins_choose=0')
START = 'room_level_story_1'
PICK = ['3 move 790 622', '5 down', '6 up']
SLACK = 3

# --- the road's shapes, from the sprite tables -----------------------------------------------
def sprite_table():
    out = {}
    for path in glob.glob(os.path.join(ROOT, 'assets', 'sprites', '*.table')):
        for line in open(path):
            line = line.split('#')[0].strip()
            if not line:
                continue
            w = line.split()
            name, width, height, ox, oy = w[0], *map(float, w[1:5])
            rest = [t for t in w[6:] if not t.startswith('art=')]
            shapes, cur = [], []
            for t in rest + ['|']:
                if t == '|':
                    if cur:
                        shapes.append(cur)
                    cur = []
                else:
                    cur.append(t)
            parsed = []
            for s in shapes:
                if s[0] == 'box':
                    parsed.append(('rect', 0, 0, width, height))
                elif s[0] == 'rect':
                    parsed.append(('rect', *map(float, s[1:5])))
                elif s[0] == 'ellipse':
                    parsed.append(('ellipse', *map(float, s[1:5])))
            out[name] = (ox, oy, parsed)
    return out

SPRITES = sprite_table()
KIND_SPRITE = {
    'road_memories_1': 'spr_road_memories', 'road_memories_3': 'spr_road_memories',
    'road_story_cube_xiaoshi': 'spr_road_memories',
    'road_story_1': 'spr_road_story_1', 'road_story_1_xiaoshi': 'spr_road_story_1',
    'road_story_2': 'spr_road_story_2', 'road_story_2_xiaoshi': 'spr_road_story_2',
    'road_story_3': 'spr_road_story', 'road_story_4': 'spr_road_story',
    'road_story_5_1': 'spr_road_story_5', 'road_story_5_2': 'spr_road_story_5',
    'road_story_6_1': 'spr_road_story_6', 'road_story_6_2': 'spr_road_story_6',
    'road_beginning_1': 'spr_road_beginning',
}

def local(e, x, y):
    a = math.radians(e['angle'])
    dx, dy = x - e['x'], y - e['y']
    return dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a)

def world(e, u, v):
    a = math.radians(e['angle'])
    return e['x'] + u * math.cos(a) + v * math.sin(a), e['y'] - u * math.sin(a) + v * math.cos(a)

def holds(e, x, y, m):
    """Whether piece e holds the point with m pixels to spare."""
    ox, oy, shapes = SPRITES[KIND_SPRITE[e['kind']]]
    u, v = local(e, x, y)
    sx, sy = e['sx'], e['sy']
    lx, ly = u / sx + ox, v / sy + oy
    mx, my = m / abs(sx), m / abs(sy)
    for s in shapes:
        if s[0] == 'rect':
            l, t, r, b = s[1], s[2], s[3], s[4]
            if min(l, r) + mx <= lx <= max(l, r) - mx and min(t, b) + my <= ly <= max(t, b) - my:
                return True
        else:
            cx, cy, rx, ry = s[1:]
            rx, ry = rx - mx, ry - my
            if rx > 0 and ry > 0 and ((lx - cx) / rx) ** 2 + ((ly - cy) / ry) ** 2 <= 1:
                return True
    return False

class Road:
    """Every road piece of a stretch of frames, read from a dry run."""
    def __init__(self, dumps):
        self.at = {d['frame']: [e for e in d.get('entities', []) if e['kind'] in KIND_SPRITE]
                   for d in dumps}
        self.rooms = {d['frame']: d['room'] for d in dumps}
    def on(self, f, x, y, m):
        # the ground within m of the point is road, though it may be two pieces that meet
        pieces = self.at.get(f, [])
        d = m * 0.7071
        for ox, oy in ((0, 0), (m, 0), (-m, 0), (0, m), (0, -m), (d, d), (d, -d), (-d, d), (-d, -d)):
            if not any(holds(e, x + ox, y + oy, 0) for e in pieces):
                return False
        return True
    def safe(self, f, x, y, m=7, slack=SLACK):
        # the road test of frame f + 1 looks at the place of frame f; early or late by slack
        return all(self.on(g, x, y, m) for g in range(f - slack, f + slack + 2))
    def piece(self, f, kind, x, y):
        for e in self.at.get(f, []):
            if e['kind'] == kind and abs(e['xs'] - x) < 1 and abs(e['ys'] - y) < 1:
                return e
        return None

def read_road(lines, start, n):
    dumps = run(lines, start + n, dumps=range(start, start + n), kinds=['road'], room=START, sets=SETS)
    for d in dumps:
        for e in d.get('entities', []):
            e['xs'], e['ys'] = e['x'], e['y']
    r = Road(dumps)
    r.deaths = [d['frame'] for d in dumps if any(c['dead'] for c in d['crystals'])]
    return r

# --- the pilot ----------------------------------------------------------------------------
class Story:
    """Plans the crystal's place frame by frame against the road read for its room."""
    def __init__(self, road, press, x, y):
        self.road = road
        self.p = Pilot(press, x, y)
        self.m = 7
    @property
    def f(self):
        return self.p.frame
    @property
    def pos(self):
        return self.p.pos
    def _ok(self, f0, pts, m=None):
        m = self.m if m is None else m
        return all(self.road.safe(f0 + k, x, y, m) for k, (x, y) in enumerate(pts, 1))
    def take(self, pts):
        for q in pts:
            self.p.step_to(*q)
    def line(self, x, y, speed):
        px, py = self.pos
        n = max(1, math.ceil(math.hypot(x - px, y - py) / speed))
        return [(px + (x - px) * k / n, py + (y - py) * k / n) for k in range(1, n + 1)]
    def when(self, plan, limit=600, what='a way'):
        """Waits where it stands until plan(frame, pos) gives a path that stays on road, then
        takes it."""
        for _ in range(limit):
            pts = plan(self.f, self.pos)
            if pts is not None and self._ok(self.f, pts):
                self.take(pts)
                return self.f
            if not self._ok(self.f, [self.pos]):
                raise RuntimeError(f'stranded at {self.pos} at frame {self.f} waiting for {what}')
            self.p.stay(1)
        raise RuntimeError(f'no {what} from {self.pos} after frame {self.f}')
    def go(self, x, y, speed=8, what=None):
        return self.when(lambda f, p: self.line(x, y, speed), what=what or f'the way to {x, y}')
    def walk(self, pts, speed=8):
        for q in pts:
            self.go(*q, speed=speed)
    def stay(self, n):
        if not self._ok(self.f, [self.pos] * n):
            raise RuntimeError(f'cannot stay at {self.pos} from {self.f}')
        self.p.stay(n)
    def until(self, frame):
        self.stay(max(0, frame - self.f))

    # turning pieces: a place fixed on the piece, as the piece turns
    def onto_turning(self, kind, cx, cy, to_u=0, to_v=0, frames=range(6, 21), what=None):
        """From where it stands, waits until a run onto the turning piece and on, carried by
        it, to the piece's own place (to_u, to_v) keeps to road; the run takes one of
        `frames` frames, straight in the piece's own turning frame."""
        def path(f, p, n):
            e = self.road.piece(f + 1, kind, cx, cy)
            if not e:
                return None
            u, v = local(e, *p)
            pts = []
            for k in range(1, n + 1):
                ek = self.road.piece(f + k, kind, cx, cy)
                if not ek:
                    return None
                pts.append(world(ek, u + (to_u - u) * k / n, v + (to_v - v) * k / n))
            return pts
        def plan(f, p):
            for n in frames:
                pts = path(f, p, n)
                if pts is not None and self._ok(f, pts):
                    return pts
            return None
        return self.when(plan, what=what or f'{kind} at {cx, cy}')
    def off_turning(self, kind, cx, cy, target, reach, arms=4, frames=range(5, 16), speed=8,
                    what=None):
        """From the hub, carried out along whichever arm will get it there, to `reach` from
        the hub, then straight on to target; waits at the hub for the moment it works."""
        ends = [(reach, 0), (-reach, 0), (0, reach), (0, -reach)][:arms]
        def path(f, p, end, n):
            e = self.road.piece(f + 1, kind, cx, cy)
            if not e:
                return None
            u, v = local(e, *p)
            pts = []
            for k in range(1, n + 1):
                ek = self.road.piece(f + k, kind, cx, cy)
                if not ek:
                    return None
                pts.append(world(ek, u + (end[0] - u) * k / n, v + (end[1] - v) * k / n))
            x, y = pts[-1]
            m = max(1, math.ceil(math.hypot(target[0] - x, target[1] - y) / speed))
            return pts + [(x + (target[0] - x) * k / m, y + (target[1] - y) * k / m)
                          for k in range(1, m + 1)]
        def plan(f, p):
            for n in frames:
                for end in ends:
                    pts = path(f, p, end, n)
                    if pts is not None and self._ok(f, pts):
                        return pts
            return None
        return self.when(plan, what=what or f'off {kind} at {cx, cy}')
    def hop(self, kind, a, b, reach, frames=range(4, 14), what=None):
        """From the hub of turning piece a, out along an arm, over onto piece b as its arm
        comes, and in to b's hub."""
        ends = [(reach, 0), (-reach, 0)]
        def along(f, p, c, end, n):
            e = self.road.piece(f + 1, kind, *c)
            if not e:
                return None
            u, v = local(e, *p)
            pts = []
            for k in range(1, n + 1):
                ek = self.road.piece(f + k, kind, *c)
                if not ek:
                    return None
                pts.append(world(ek, u + (end[0] - u) * k / n, v + (end[1] - v) * k / n))
            return pts
        def plan(f, p):
            for n in frames:
                for end in ends:
                    out = along(f, p, a, end, n)
                    if out is None or not self._ok(f, out):
                        continue
                    for m in frames:
                        back = along(f + n, out[-1], b, (0, 0), m)
                        if back is not None and self._ok(f, out + back):
                            return out + back
            return None
        return self.when(plan, what=what or f'a hop from {a} to {b}')


def room_starts(lines, frames):
    out = {}
    for d in run(lines, frames, dumps=range(0, frames), room=START, sets=SETS):
        out.setdefault(d['room'], d['frame'])
    return out

def upto(lines, frame):
    return [l for l in lines if int(l.split()[0]) < frame]

def add(lines, s, start):
    # let go as the room begins, then press again on the crystal where it arrives
    return lines + [f'{start + 3} up'] + s.p.script()

# --- room 1: up the column and east to the gate on the right-hand page ---------------------
def room1(lines, start):
    road = read_road(lines, start, 200)
    s = Story(road, start + 12, 620, 530)
    s.walk([(640, 530), (640, 210), (930, 210), (930, 110)])
    return s

# --- room 2: the staged room ---------------------------------------------------------------
CROSS = 'road_story_2'

def room2_opening(road, R):
    s = Story(road, R + 8, 610, 680)
    # up the entry page as the cube and the bar come, out to the left-hand page
    s.walk([(650, 626), (660, 450)])
    s.go(660, 400, what='the first cube')
    s.go(660, 320, what='the bar')
    s.go(550, 320)
    s.go(550, 285, what='the pages')
    s.go(500, 210)
    # onto the left cross's hub before the pages go; the cube comes under it later
    s.go(460, 210, speed=5, what='the left cross')
    s.until(R + 245)
    s.go(426, 210, speed=4)
    return s

def room2_crossing(s, R):
    s.m = 4
    # the cross on the left comes at 310: along an arm as it passes the cube, in to its hub
    s.onto_turning(CROSS, 330, 210, what='an arm of the cross at (330, 210)')
    s.m = 7
    # its copy, square and still, reaches the new cross's hub at 470
    s.until(R + 472)
    s.go(418, 210, speed=8)
    s.go(460, 210, speed=6, what='the new cross')
    return s

def room2_round(s, R):
    # out along an arm onto the top bar when it comes, east, down the right column
    s.m = 4
    s.off_turning(CROSS, 460, 210, (575, 210), reach=90, what='an arm over the top bar')
    s.m = 7
    s.go(980, 210, speed=10)
    s.go(980, 630, speed=10, what='the right column')
    # the bottom bar: east to the fragment and back west before its east end goes
    s.go(985, 690, speed=8, what='the bottom bar')
    s.go(1180, 690, speed=10)
    s.go(548, 662, speed=11)
    return s

def room2_finish(s, R):
    s.m = 4
    s.onto_turning(CROSS, 460, 650, what='an arm of the bottom cross')
    s.m = 7
    # on its hub until it turns square and still, then west along its arm to the cube
    s.until(R + 781)
    s.go(345, 665, speed=9)
    s.go(330, 600, speed=6, what='the left column')
    s.go(330, 290, speed=8)
    s.go(740, 290, speed=8, what='the bar of stage 19')
    s.go(740, 505, speed=8, what='the last column')
    return s

# --- the mirror rooms ------------------------------------------------------------------------
BAR = 'road_story_5_2'
IMAGE = 'road_story_5_1'
SIDE = 'road_story_6_1'

def room3(road, R):
    s = Story(road, R + 8, 730, 480)
    s.walk([(820, 480), (820, 640), (1140, 640), (1140, 200), (900, 200), (900, 80), (1140, 82)])
    return s

def room4_to_checkpoint(road, R, x=1140, y=70):
    s = Story(road, R + 8, x, y)
    s.go(1130, 200, speed=6)
    return s

def room4_rest(s):
    s.go(1105, 250, speed=6)
    s.m = 4
    s.onto_turning(BAR, 1010, 250, what='the upper bar')
    s.off_turning(BAR, 1010, 250, (905, 260), reach=80, arms=2, what='the upper bar over the middle column')
    s.m = 7
    s.go(905, 495, speed=8)
    s.go(924, 500, speed=4)
    s.m = 4
    s.onto_turning(BAR, 1010, 500, what='the lower bar')
    s.off_turning(BAR, 1010, 500, (1010, 625), reach=80, arms=2, what='the lower bar over the small piece')
    s.m = 7
    s.walk([(1010, 680), (722, 680)])
    return s

def room5(road, R):
    s = Story(road, R + 8, 710, 650)
    s.walk([(780, 650), (780, 580), (860, 580), (860, 500), (940, 500), (940, 420), (1020, 420),
            (1020, 340), (1040, 340), (1040, 275), (880, 275), (880, 92)])
    return s

def room6(road, R, diamond=True):
    s = Story(road, R + 8, 880, 100)
    s.walk([(880, 310), (1075, 310), (1075, 650), (852, 632)])
    s.m = 4
    s.onto_turning(BAR, 760, 620, what='the hidden bar')
    s.off_turning(BAR, 760, 620, (660, 632), reach=80, arms=2, what='the hidden bar over the end piece')
    if not diamond:
        s.m = 7
        s.go(660, 668, speed=4)
        return s
    # into the mirror: its image of the bar, the bottom bar, up the narrow column, to the top
    s.go(612, 632, speed=4)
    s.onto_turning(IMAGE, 520, 620, what="the bar's image")
    s.off_turning(IMAGE, 520, 620, (420, 650), reach=80, arms=2, what="the image's arm over the bottom bar")
    s.m = 7
    s.walk([(225, 650), (225, 310), (400, 310), (400, 100), (366, 100)])
    # the side road: two bars turning together, to the corner and the diamond
    s.m = 4
    s.onto_turning(SIDE, 270, 100, what='the first bar of the side road')
    s.hop(SIDE, (270, 100), (100, 160), reach=92, what='the second bar of the side road')
    s.off_turning(SIDE, 100, 160, (50, 55), reach=85, arms=2, what='the second bar up to the corner')
    s.m = 7
    s.go(45, 45, speed=4)
    # and all the way back to the end marker
    s.go(80, 80, speed=6)
    s.m = 4
    s.onto_turning(SIDE, 100, 160, what='the second bar from the corner')
    s.hop(SIDE, (100, 160), (270, 100), reach=92, what='back to the first bar')
    s.off_turning(SIDE, 270, 100, (400, 100), reach=90, arms=2, what='the first bar back to the image')
    s.m = 7
    s.walk([(400, 310), (225, 310), (225, 650), (426, 650)])
    s.m = 4
    s.onto_turning(IMAGE, 520, 620, what="the bar's image again")
    s.off_turning(IMAGE, 520, 620, (620, 632), reach=80, arms=2, what="the image's arm over the edge")
    s.m = 7
    s.go(660, 668, speed=4)
    return s

NOTES = {
    1: ['# room 1: up the column and east along the bar to the gate on the right-hand page'],
    2: ['# room 2: up the entry page onto each cube and bar as it comes, out to the left-hand page,',
        "# onto the left cross's hub before the pages go; the cube comes under it"],
    '2b': ['# onto an arm of the cross at (330, 210) as it passes the cube, in to its hub; when all',
           "# four crosses go square and still, east over the copy's arm onto the new cross"],
    '2c': ['# out along an arm onto the top bar, round by the right column to the bottom bar, east to',
           '# the fragment and back west before the east end goes'],
    '2d': ['# onto an arm of the bottom cross, on its hub until it goes square and still, west to the',
           '# cube; up the column as it dips, east along the bar and down to the gate'],
    3: ['# room 3: the hidden road winds as its mirror image shows: down, east, up the right edge,',
        '# back west, up and east to the gate'],
    4: ['# room 4: down the entry column over the checkpoint'],
    '4b': ['# onto the hidden upper bar as it lies level, over to the middle column, down onto the',
           '# lower bar, off it as it points down, and west along the bottom bar to the gate'],
    5: ['# room 5: up the hidden stair as the mirror shows it, west and up the column to the gate'],
    6: ['# room 6: down the hidden neck and column, west along the bottom bar, over the hidden bar',
        "# to the end piece; into the mirror over the bar's image, up its narrow column to the",
        '# top, along the side road to the diamond and all the way back to the end marker'],
    '6b': ['# room 6: down the hidden neck and column, west along the bottom bar, over the hidden bar',
           '# to the end piece and down onto the end marker'],
}

def rooms_after_4(lines, s, after, diamond, rooms):
    for n, make in ((5, room5), (6, None)):
        name = f'room_level_story_{n}'
        R = room_starts(lines, after + 2000)[name]
        lines = upto(lines, R)
        road = read_road(lines, R, 2500)
        s = room5(road, R) if n == 5 else room6(road, R, diamond)
        lines = add(lines, s, R)
        rooms.append((R, ['@ ' + name] + NOTES[n if n == 5 or diamond else '6b']))
    return lines, s

def first_frame(lines, frames, test):
    for d in run(lines, frames, dumps=range(0, frames), room=START, sets=SETS):
        if test(d):
            return d['frame']
    raise RuntimeError('never')

def plan(checkpoint=False):
    lines = list(PICK)
    lines += room1(lines, 0).p.script()
    R2 = room_starts(lines, 400)['room_level_story_2']
    lines = upto(lines, R2)
    s = room2_opening(read_road(lines, R2, 1000), R2)
    marks = {'2b': s.f}
    s.road = read_road(add(lines, s, R2), R2, 1000)
    room2_crossing(s, R2)
    marks['2c'] = s.f
    s.road = read_road(add(lines, s, R2), R2, 1000)
    room2_round(s, R2)
    marks['2d'] = s.f
    s.road = read_road(add(lines, s, R2), R2, 1000)
    room2_finish(s, R2)
    lines = add(lines, s, R2)
    rooms = [(0, ['#! mark room_1']), (R2, ['@ room_level_story_2'] + NOTES[2])]
    R3 = room_starts(lines, s.f + 200)['room_level_story_3']
    lines = upto(lines, R3)
    s = room3(read_road(lines, R3, 1000), R3)
    lines = add(lines, s, R3)
    rooms.append((R3, ['@ room_level_story_3'] + NOTES[3]))
    R4 = room_starts(lines, s.f + 200)['room_level_story_4']
    lines = upto(lines, R4)
    road = read_road(lines, R4, 1500)
    s = room4_to_checkpoint(road, R4)
    rooms.append((R4, ['@ room_level_story_4'] + NOTES[4]))
    marks['4b'] = s.f
    if not checkpoint:
        room4_rest(s)
        lines = add(lines, s, R4)
        lines, s = rooms_after_4(lines, s, s.f, True, rooms)
        return lines, rooms, marks, s.f, None
    # off the west edge of the column: the crystal breaks; 70 frames later the panel
    s.p.go(1050, 200, 6)
    death = s.f
    lines = add(lines, s, R4)
    lines += [f'{death + 2} up', f'{death + 85} move 840 560', f'{death + 86} down']
    R4b = first_frame(lines, death + 120, lambda d: d['frame'] > death and
                      d['kinds'].get('road_beginning_1', 0) == 1)
    resume = R4b + 14
    lines += [f'{R4b + 3} up', f'{R4b + 12} move 1140 210', f'{resume} down', f'{resume + 1} up']
    road = read_road(lines, R4b, 1500)
    s = room4_to_checkpoint(road, resume, 1140, 70)
    room4_rest(s)
    lines = add(lines, s, resume)
    lines, s = rooms_after_4(lines, s, s.f, False, rooms)
    return lines, rooms, marks, s.f, (R4, death, R4b, resume)

# --- writing the routes ---------------------------------------------------------------------
def anchored(lines, sections):
    """Absolute lines into sections: sections is a list of (start frame, header lines); each
    line goes to the last section that started at or before it, counted from its start."""
    lines = sorted(lines, key=lambda l: int(l.split()[0]))
    out = []
    for i, (start, header) in enumerate(sections):
        end = sections[i + 1][0] if i + 1 < len(sections) else None
        out += header
        for l in lines:
            f = int(l.split()[0])
            if f >= start and (end is None or f < end):
                w = l.split(None, 1)
                out.append(f'{f - start} {w[1]}')
    return out

def write(checkpoint):
    lines, rooms, marks, end, cp = plan(checkpoint)
    if not checkpoint:
        body = anchored(lines, rooms)
        # the notes of the later parts of room 2, and the mark the checkpoint route stops at
        R2 = rooms[1][0]
        for key in ('2b', '2c', '2d'):
            i = next(k for k, l in enumerate(body) if l.split()[0].isdigit() and
                     int(l.split()[0]) >= marks[key] - R2 + 1 and k > body.index('@ room_level_story_2'))
            body[i:i] = NOTES[key]
        R4 = rooms[3][0]
        i = next(k for k, l in enumerate(body) if l.split()[0].isdigit() and
                 int(l.split()[0]) >= marks['4b'] - R4 and k > body.index('@ room_level_story_4'))
        body[i:i] = ['#! mark checkpoint'] + NOTES['4b']
        i = body.index('#! mark room_1') + 1
        body[i:i] = ['# the skin picker: normal mode']
        j = next(k for k, l in enumerate(body) if l.startswith('6 up'))
        body[j + 1:j + 1] = NOTES[1]
        R6 = rooms[-1][0]
        out = ['# The story level from its first room to the results panel, with the fragment, the',
               '# diamond and the crown: the staged room, then the four mirror rooms, where the road',
               '# is hidden and the mirror image in the left half is the guide. The crosses of the',
               '# staged room start at random angles, so the route fixes the seed.',
               f'#! room {START}', '#! set skins_choose=0', '#! set lech=6', '#! seed 1']
        out += body
        out += ['# the badges fly in; the panel comes 250 frames after the end, then a press leads home',
                f'{end - R6 + 270} down', f'{end - R6 + 271} up']
        out += ['#! expect story=1', '#! expect story_diamond=1', '#! expect story_crown=1',
                '#! expect steaks_story=1', '#! expect steaks_nightmare=1', '#! expect fuhuo=0',
                '#! expect-room room_choose_choose', '#! expect-file level story=1',
                '#! expect-file diamond story=1', '#! expect-file crown story=1',
                '#! expect-file steaks steaks_story=1']
        name = 'story'
    else:
        R4, death, R4b, resume = cp
        lines.sort(key=lambda l: int(l.split()[0]))
        out = ['# The story level with a death in room 4 after checkpoint 5: the run restarts from the',
               '# checkpoint, resumes and finishes without the diamond and without the crown.',
               '#! include story.route until checkpoint',
               '# off the west edge of the column: the crystal breaks; 70 frames later the panel offers',
               '# the checkpoint']
        out += [rel(l, R4) for l in lines if marks['4b'] <= int(l.split()[0]) < R4b]
        out += ['# the checkpoint room again, frozen behind its resume button', '@ room_level_story_4']
        out += [rel(l, R4b) for l in lines if R4b <= int(l.split()[0]) <= resume + 1]
        out += [f'@ +{resume - R4b}', '# resumed: the crystal comes at the top of the column again']
        R5 = rooms[4][0]
        out += [rel(l, resume) for l in lines if resume + 1 < int(l.split()[0]) < R5]
        for i, (R, header) in enumerate(rooms[4:]):
            nxt = rooms[4 + i + 1][0] if 4 + i + 1 < len(rooms) else None
            out += header + [rel(l, R) for l in lines
                             if R <= int(l.split()[0]) and (nxt is None or int(l.split()[0]) < nxt)]
        R6 = rooms[-1][0]
        out += ['# the crown fell away as room 6 started; one badge, and the panel 70 frames after the end',
                f'{end - R6 + 100} down', f'{end - R6 + 101} up']
        out += ['#! expect story=1', '#! expect story_crown=0', '#! expect story_diamond=0',
                '#! expect fuhuo=1', '#! expect save_tongji=1', '#! expect-room room_choose_choose',
                '#! expect-file level story=1', '#! expect-file crown story=0']
        name = 'story_checkpoint'
    open(os.path.join(ROUTES, f'{name}.route'), 'w').write('\n'.join(out) + '\n')
    print(name, [r for r, _ in rooms], end, cp)

def rel(line, start):
    w = line.split(None, 1)
    return f'{int(w[0]) - start} {w[1]}'


if __name__ == '__main__':
    write(False)
    write(True)
