"""Writes tests/routes/starrysky.route and starrysky_secret.route: plays the starry sky level
with a pilot that reads the road of each screen from a dry run of the route so far, waits on
bridges, spinning crosses and the lift until the way ahead holds the crystal also a few frames
early and late, and runs the crumbling trails without stopping.

Run from the repository root after building: CRYSTAL_SIM=build/crystal-sim python3
tools/route_pilot/starrysky.py"""
import copy
import math
import os
import sys

from pilot import run, Pilot

ROOM1, ROOM2 = 'room_level_starrysky_1', 'room_level_starrysky_2'
SETS = ('lech=8', 'skins_choose=0')
BOXES = {'road_starrysky_1', 'road_starrysky_2_1', 'road_starrysky_3', 'road_starrysky_9'}
CROSSES = {'road_starrysky_4', 'road_starrysky_5', 'road_starrysky_6', 'road_starrysky_7',
           'road_starrysky_8'}
CLOUDS = {'road_starrysky_cloud_1'}
# the exits, the level's and the speed course's: the crystal goes on to an exit's middle
MARKERS = {'next_starrysky', 'next_starrysky_paopao', 'next_speed', 'next_speed_paopao',
           'button_end_starrysky', 'end_speed'}
KINDS = sorted(BOXES | CROSSES | CLOUDS | MARKERS)
MARGIN = 7    # how far inside the road the crystal's centre keeps
SLACK = 2     # frames early and late that every step must also hold
DEEPER = 15   # how far past its first touch the crystal goes into an exit
HERE = os.path.dirname(os.path.abspath(__file__))
ROUTES = os.path.join(HERE, '..', '..', 'tests', 'routes')


def inside_box(e, x, y, m):
    l, t = e['x'], e['y']
    r, b = l + 100 * e['sx'], t + 100 * e['sy']
    return l + m <= x <= r - m and t + m <= y <= b - m


def inside_cross(e, x, y, m):
    a = math.radians(e['angle'])
    dx, dy = x - e['x'], y - e['y']
    u = dx * math.cos(a) - dy * math.sin(a)
    v = dx * math.sin(a) + dy * math.cos(a)
    hl, hw = 100 * e['sx'] - m, 20 * e['sx'] - m
    return (abs(u) <= hl and abs(v) <= hw) or (abs(u) <= hw and abs(v) <= hl)


def touches_box(e, x, y):
    # the crystal's own extent: 5 either side, 9 above and below its centre
    l, t = e['x'], e['y']
    r, b = l + 100 * e['sx'], t + 100 * e['sy']
    return l - 5 < x < r + 5 and t - 9 < y < b + 9


class Plan:
    def __init__(self):
        self.room1 = ['#! room ' + ROOM1, '#! set lech=8', '#! seed 1',
                      # the skin picker: the crystal, normal mode
                      '5 move 790 622', '7 down', '8 up']
        self.p = None          # the pilot of the current room
        self.entry = 0         # global frame of room 2's entry
        self.view = {}         # crystal frame (of the current room's count) -> road entities
        self.bubble = False
        self.touched = {}      # crumbling tile (x, y) -> crystal frame of its first touch
        self.in_room2 = False

    # --- the script and its dry runs ---
    def lines(self, breaks=()):
        if not self.in_room2:
            return self.room1 + (self.p.script() if self.p else [])
        # let go of the approach's drag, then press again on the crystal of the maze
        return self.room1 + ['@ ' + ROOM2, '6 up'] + self.p.script(breaks=breaks) + self.tail

    tail = []

    def refresh(self, n=400):
        """A dry run of the route so far, reading the road for the next n frames."""
        start = max(0, self.p.frame + 1 - SLACK - 2)
        off = self.entry if self.in_room2 else 0
        ds = run(self.lines(), off + start + n, dumps=range(off + start, off + start + n),
                 kinds=KINDS, room=ROOM1, sets=SETS)
        self.view = {}
        for d in ds:
            f = d['frame'] - off
            self.view[f] = d.get('entities', [])
            if any(c['dead'] for c in d['crystals']) and f <= self.p.frame + 1:
                raise RuntimeError(f'the crystal died at frame {f} ({d["crystals"]})')
        return ds

    # --- where the crystal is held ---
    def contains(self, f, x, y):
        if f not in self.view:
            self.refresh(max(300, f - self.p.frame + 300))
        for e in self.view[f]:
            k = e['kind']
            if k in CLOUDS:
                if self.bubble and inside_box(e, x, y, 0):
                    return True
            elif k == 'road_starrysky_9':
                t = self.touched.get((e['x'], e['y']))
                if (t is None or f <= t + 9) and inside_box(e, x, y, 0):
                    return True
            elif k in BOXES:
                if inside_box(e, x, y, 0):
                    return True
            elif k in CROSSES and inside_cross(e, x, y, 0):
                return True
        return False

    def held(self, f, x, y, m=MARGIN):
        # the crystal's centre and the square of `m` around it all stand on road, so seams
        # between pieces that meet do not count as gaps
        return all(self.contains(f, x + dx, y + dy) for dx in (-m, 0, m) for dy in (-m, 0, m))

    def holds(self, f, x, y, slack=SLACK, m=MARGIN):
        # the road test of frame f + 1 reads the place of frame f
        return all(self.held(f + s, x, y, m) for s in range(-slack, slack + 2))

    def note_touches(self, f, x, y):
        for e in self.view.get(f, []):
            if e['kind'] == 'road_starrysky_9' and touches_box(e, x, y):
                self.touched.setdefault((e['x'], e['y']), f)

    # --- moving ---
    def next_frame(self):
        return self.p.frame + 2  # the crystal frame of the next point

    def step(self, x, y, check=True, slack=SLACK, m=MARGIN):
        f = self.next_frame()
        self.note_touches(f, x, y)
        if check and not self.holds(f, x, y, slack, m):
            raise RuntimeError(f'off the road at frame {f}, ({x:.0f}, {y:.0f})')
        self.p.step_to(x, y)

    def line(self, x, y, speed):
        px, py = self.p.pos
        n = max(1, math.ceil(math.hypot(x - px, y - py) / speed))
        return [(px + (x - px) * k / n, py + (y - py) * k / n) for k in range(1, n + 1)]

    def go(self, x, y, speed=6, slack=SLACK, m=MARGIN):
        for q in self.line(x, y, speed):
            self.step(*q, slack=slack, m=m)

    def trail(self, points, speed=7):
        # crumbling tiles: on without a stop; each holds for its 10 frames after the first touch
        for q in points:
            self.go(*q, speed=speed, slack=0, m=3)

    def path(self, points, speed=6):
        for q in points:
            self.go(*q, speed=speed)

    def stay(self, n=1, ride=None):
        for _ in range(n):
            if ride:
                self.step(*ride(self.next_frame()))
            else:
                self.step(*self.p.pos)

    def wait_go(self, x, y, speed=6, ride=None, limit=400, then=(), slack=SLACK):
        """Waits (riding `ride` if given) until the straight run to (x, y) at `speed`, and the
        points of `then` after it, hold the crystal also SLACK frames early and late."""
        for _ in range(limit):
            f0 = self.next_frame()
            pts = self.line(x, y, speed)
            here = (x, y)
            for q in then:
                px, py = here
                n = max(1, math.ceil(math.hypot(q[0] - px, q[1] - py) / speed))
                pts += [(px + (q[0] - px) * k / n, py + (q[1] - py) * k / n) for k in range(1, n + 1)]
                here = q
            pts += [pts[-1]] * 3
            if all(self.holds(f0 + k, *q, slack) for k, q in enumerate(pts)):
                for q in pts[:-3]:
                    self.step(*q, slack=slack)
                return
            self.stay(1, ride)
        raise RuntimeError(f'no way to ({x}, {y}) from {self.p.pos}')

    def board(self, at, speed=6, limit=400, slack=SLACK):
        """Waits until a run to the moving point at(f) holds the crystal all the way, runs
        there, and stands on it."""
        for _ in range(limit):
            f0 = self.next_frame()
            x, y = self.p.pos
            pts = []
            for k in range(200):
                tx, ty = at(f0 + k)
                d = math.hypot(tx - x, ty - y)
                if d <= speed:
                    x, y = tx, ty
                else:
                    x, y = x + (tx - x) * speed / d, y + (ty - y) * speed / d
                pts.append((x, y))
                if d <= speed:
                    break
            pts += [at(f0 + len(pts) + k) for k in range(3)]
            if all(self.holds(f0 + k, *q, slack) for k, q in enumerate(pts)):
                for q in pts[:-3]:
                    self.step(*q, slack=slack)
                return
            self.stay(1)
        raise RuntimeError(f'never boarded from {self.p.pos}')

    def expect(self, kind, n):
        """After an exit: the dry run shows the new screen."""
        f = self.next_frame()
        got = sum(1 for e in self.view[f] if e['kind'] == kind)
        if got != n:
            raise RuntimeError(f'expected {n} {kind} at frame {f}, got {got}: the exit did not fire')

    def exit_at(self, x, y, n=300):
        """Onto an exit at (x, y) and on to its middle, so that a crystal set a few pixels off
        its line touches it too, then a fresh look at the screen it leads to (which covers the
        exit's place)."""
        f = self.p.frame
        if f not in self.view:
            self.refresh()
        near = [e for e in self.view[f] if e['kind'] in MARKERS]
        if not near:  # a view read before the exit stood there
            self.refresh()
            near = [e for e in self.view[f] if e['kind'] in MARKERS]
        self.go(x, y)
        if near:
            m = min(near, key=lambda e: math.hypot(e['x'] - x, e['y'] - y))
            d = math.hypot(m['x'] - x, m['y'] - y)
            for deeper in range(DEEPER, 0, -2) if 0 < d < 60 else ():
                k = min(d, deeper) / d
                before = copy.deepcopy(self.p)
                try:  # as deep as the road of both screens goes
                    self.go(x + (m['x'] - x) * k, y + (m['y'] - y) * k, speed=4, m=3)
                    self.stay(4)
                    break
                except RuntimeError:
                    self.p = before
            else:
                self.stay(4)
        self.refresh(n)

    def hub(self, kind, index=0):
        """Where a cross stands at a frame: to ride its hub."""
        def at(f):
            if f not in self.view:
                self.refresh(max(300, f - self.p.frame + 300))
            es = [e for e in self.view[f] if e['kind'] == kind]
            return es[index]['x'], es[index]['y']
        return at


def room1(plan):
    # press on the crystal once it stands, up the column, along the row under the bridge
    plan.p = Pilot(18, 620, 530)
    plan.refresh(500)
    plan.path([(620, 280), (900, 280)])
    # across the bridge while it stands, then over the crumbling tiles without stopping
    plan.wait_go(900, 120, speed=8, slack=0)
    plan.go(930, 80, speed=6)
    plan.trail([(1180, 80)])
    # into the gate and still before the next room's crystal takes the drag: a crystal set off
    # its line reaches the gate a frame sooner or later, and pointer travel after the room
    # changes would carry on into the next room on top of the offset
    plan.go(1192, 85, speed=7)
    ds = run(plan.lines(), plan.p.frame + 60, dumps=range(plan.p.frame, plan.p.frame + 60),
             room=ROOM1, sets=SETS)
    for d in ds:
        if d['room'] == ROOM2:
            plan.entry = d['frame']
            break
    else:
        raise RuntimeError('the gate of the approach was not reached')
    plan.room1 += plan.p.script()
    plan.in_room2 = True


def start_room2(plan):
    # the crystal stands at the entry two frames after the room starts
    plan.p = Pilot(8, 640, 360)
    plan.refresh(300)


def s0_to_1(plan):
    plan.path([(640, 40)])
    plan.exit_at(777, 40)
    plan.expect('road_starrysky_3', 1)


def s1_down_to_the_bottom_row(plan):
    lift = plan.hub('road_starrysky_3')
    on_lift = lambda f: (lift(f)[0] + 40, lift(f)[1] + 40)
    plan.path([(800, 200), (1040, 200)])
    plan.board(on_lift)
    plan.wait_go(1040, 470, ride=on_lift)
    plan.path([(1020, 600), (560, 600)])


def s1_bubble_to_2(plan):
    plan.go(560, 520)           # the bubble's middle
    plan.bubble = True
    plan.path([(560, 600), (860, 600)])
    plan.exit_at(860, 547)
    plan.expect('road_starrysky_cloud_1', 1)


def s2_bubble_to_5(plan):
    # bridge 2 up, beside the needle, over the cloud to the bubble exit
    plan.path([(410, 550)])
    plan.wait_go(410, 385, speed=8, slack=1)
    plan.path([(580, 330)])
    plan.exit_at(697, 320)
    plan.expect('road_starrysky_9', 37)


def s5_diamond(plan):
    lift = plan.hub('road_starrysky_8')
    plan.board(lift)
    plan.wait_go(720, 690, ride=lift)
    plan.path([(180, 690)])
    up = [(180, 460), (340, 460), (340, 300), (260, 300), (260, 180), (205, 165)]
    plan.trail(up)
    down = [(140, 180), (20, 180), (20, 660), (140, 660), (200, 680)]
    plan.trail(down)
    plan.path([(940, 680)])
    plan.exit_at(940, 567)
    plan.expect('road_starrysky_cloud_1', 1)


def s2_key_1_and_back_to_0(plan):
    cross = plan.hub('road_starrysky_4')
    # up bridge 2 to the needle, out of the bubble
    plan.path([(410, 550)])
    plan.wait_go(410, 385, speed=8, slack=1)
    plan.go(405, 345)
    plan.bubble = False
    # up bridge 1, over the cross to key 1
    plan.wait_go(405, 120, speed=10, slack=1)
    plan.path([(585, 110)])
    plan.wait_go(*cross(plan.next_frame()), speed=8)
    plan.wait_go(815, 110, speed=8)
    plan.path([(920, 110), (920, 320)])  # key 1's middle
    # and back the same way, down both bridges to the way out
    plan.path([(920, 110), (815, 110)])
    plan.wait_go(*cross(plan.next_frame()), speed=8)
    plan.wait_go(585, 110, speed=8)
    plan.path([(405, 110)])
    plan.wait_go(405, 330, speed=10, slack=1)
    plan.go(405, 385)
    plan.wait_go(405, 530, speed=10, slack=1)
    plan.exit_at(694, 600)
    plan.expect('road_starrysky_1', 4)


def s0_again_to_1(plan):
    plan.path([(640, 560), (640, 40)])
    plan.exit_at(777, 40)
    plan.expect('road_starrysky_3', 1)


def s1_bubble_to_3(plan):
    # the lock has gone with key 1: up the column in the bubble and over the cloud
    plan.go(560, 520)  # the bubble's middle
    plan.bubble = True
    plan.path([(560, 385), (480, 380)])
    plan.exit_at(423, 365)
    plan.expect('road_starrysky_5', 1)


def s3_to_4(plan):
    plan.exit_at(400, 492)
    plan.expect('road_starrysky_7', 1)


def s4_key_2_and_out(plan):
    # round by the cloud, clear of both needles, to key 2
    plan.path([(200, 505), (162, 465), (162, 270), (190, 225), (260, 200), (410, 200)])
    cross = plan.hub('road_starrysky_4')
    fast = plan.hub('road_starrysky_6')
    plan.go(505, 200)
    plan.wait_go(*cross(plan.next_frame()), speed=8)
    plan.wait_go(700, 200, speed=8)
    plan.path([(1000, 215)])
    plan.wait_go(*fast(plan.next_frame()), speed=8)
    plan.wait_go(1000, 335, speed=8)
    plan.path([(1020, 420)])
    plan.exit_at(1020, 472)
    plan.expect('road_starrysky_3', 1)


def s1_with_key_2_to_3(plan):
    plan.path([(1020, 600), (560, 600), (560, 385), (480, 380)])
    plan.exit_at(423, 365)
    plan.expect('road_starrysky_5', 1)


def s3_to_the_top(plan):
    x1 = plan.hub('road_starrysky_4', 0)
    plan.path([(470, 370), (660, 380)])
    for hub in (lambda f: (760, 380), lambda f: (980, 380)):
        h = hub(0)
        plan.wait_go(*h, speed=8)
        plan.wait_go(h[0] + 110, 380, speed=8)
    plan.path([(1160, 400)])
    plan.wait_go(1160, 270, speed=8)
    plan.wait_go(1160, 170, speed=8)
    plan.path([(1160, 80), (920, 80)])
    plan.go(895, 80)  # the needle: out of the bubble on solid road
    plan.bubble = False


def finish(plan):
    # let go at the end; the results come at most 250 frames later, and a press leads home
    f = plan.p.frame + 2
    plan.tail = [f'{f} up', f'{f + 280} move 640 400', f'{f + 281} down', f'{f + 282} up']


def end_on_3(plan):
    plan.path([(850, 80)])
    plan.exit_at(788, 80)
    finish(plan)


def secret(plan):
    # up the little piece over the end near its right edge, clear of the end marker also for a
    # crystal set off to the left or below, and straight up under the hidden exit's middle, so
    # that a crystal a few pixels to either side touches it too
    plan.path([(850, 60), (815, 50), (790, 50), (790, 30), (760, 25)])
    plan.exit_at(760, 9)
    plan.expect('road_starrysky_1', 1)
    plan.path([(790, 40), (800, 80), (800, 355), (800, 620)])
    plan.exit_at(800, 648)
    finish(plan)


EXPECT = ['#! expect starrysky=1', '#! expect starrysky_diamond=1', '#! expect starrysky_crown=1',
          '#! expect starrysky_key1=1', '#! expect starrysky_key2=1', '#! expect death=0',
          '#! expect-room room_choose_choose', '#! expect-file level starrysky=1',
          '#! expect-file diamond starrysky=1', '#! expect-file crown starrysky=1']


def write(name, head, lines, expects):
    with open(os.path.join(ROUTES, name), 'w') as f:
        f.write('\n'.join(head + lines + expects) + '\n')


def main():
    plan = Plan()
    room1(plan)
    start_room2(plan)
    s0_to_1(plan)
    s1_down_to_the_bottom_row(plan)
    s1_bubble_to_2(plan)
    s2_bubble_to_5(plan)
    s5_diamond(plan)
    s2_key_1_and_back_to_0(plan)
    s0_again_to_1(plan)
    s1_down_to_the_bottom_row(plan)
    s1_bubble_to_3(plan)
    s3_to_4(plan)
    s4_key_2_and_out(plan)
    s1_with_key_2_to_3(plan)
    s3_to_the_top(plan)
    fork = plan.p.frame
    other = copy.deepcopy(plan)
    end_on_3(plan)
    secret(other)
    full = plan.lines(breaks={fork})
    # the secret route shares every line before the fork
    anchor = full.index('@ ' + ROOM2)
    cut = next(i for i, l in enumerate(full) if i > anchor and not l.startswith('@')
               and int(l.split()[0]) >= fork)
    full.insert(cut, '#! mark secret')
    own = other.lines(breaks={fork})
    own = own[own.index('@ ' + ROOM2) + 1:]
    own = [l for l in own if int(l.split()[0]) >= fork]
    write('starrysky.route', [
        '# The starry sky level from its approach to the end on screen 3: key 1 behind the',
        '# bridges and the cross, the diamond on screen 5 inside a bubble, screen 4 and key 2',
        '# inside a bubble, and the top row of screen 3 to the end, without the fragment.',
        '# Written by tools/route_pilot/starrysky.py; the crosses start at random angles, so',
        '# the seed is fixed.'], full, EXPECT + ['#! expect steaks_starrysky=0'])
    write('starrysky_secret.route', [
        '# The starry sky level as starrysky.route up to the top row of screen 3, then up the',
        '# little piece over the end to the hidden exit, the secret screen, the fragment and',
        '# its own end. Written by tools/route_pilot/starrysky.py.',
        '#! include starrysky.route until secret'], own,
        EXPECT + ['#! expect steaks_starrysky=1', '#! expect steaks_star=1',
                  '#! expect-file steaks steaks_starrysky=1'])


if __name__ == '__main__':
    main()
