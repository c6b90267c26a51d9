"""The road as the crystal's road test sees it, rebuilt from dumps: each piece's collision shapes
from the sprite tables, placed by its position, scale and angle, frame by frame. With it a pilot
can cross any piece, turning or travelling, not only rectangles: it waits until the straight
way to the next spot stays on road, and rides a piece by keeping its place on the piece."""
import glob
import math
import os
import re

ROOT = os.path.join(os.path.dirname(__file__), '..', '..')


def _sprite_shapes():
    """sprite -> (origin x, origin y, [shape]) with shapes as ('rect', x0, y0, x1, y1) or
    ('ellipse', cx, cy, rx, ry) in sprite pixels."""
    out = {}
    for path in glob.glob(os.path.join(ROOT, 'assets', 'sprites', '*.table')):
        for line in open(path, encoding='utf-8'):
            line = line.split('#', 1)[0].split()
            if len(line) < 7:
                continue
            name, w, h, ox, oy = line[0], *map(float, line[1:5])
            words = [x for x in line[6:] if not x.startswith('art=')]
            shapes = []
            for part in ' '.join(words).split('|'):
                p = part.split()
                if not p:
                    continue
                if p[0] == 'box':
                    shapes.append(('rect', 0, 0, w, h))
                elif p[0] == 'rect':
                    shapes.append(('rect', *map(float, p[1:5])))
                elif p[0] == 'ellipse':
                    shapes.append(('ellipse', *map(float, p[1:5])))
                elif p[0] == 'poly':
                    v = list(map(float, p[1:]))
                    xs, ys = v[0::2], v[1::2]
                    # inner box of the polygon's hull is enough for a pilot's margin
                    shapes.append(('rect', min(xs), min(ys), max(xs), max(ys)))
            out[name] = (ox, oy, shapes)
    return out


def _kind_sprites():
    out = {}
    pat = re.compile(r'CRYSTAL_KIND\((\w+),\s*[\w:]+,\s*"(\w+)"\)')
    for path in glob.glob(os.path.join(ROOT, '*', '**', '*.cpp'), recursive=True):
        if '/build' in path:
            continue
        for k, s in pat.findall(open(path, encoding='utf-8').read()):
            out[k] = s
    return out


SHAPES = _sprite_shapes()
KIND_SPRITE = _kind_sprites()


class Piece:
    __slots__ = ('kind', 'x', 'y', 'sx', 'sy', 'angle', 'fields', 'c', 's', 'ox', 'oy', 'shapes')

    def __init__(self, e):
        self.kind, self.x, self.y = e['kind'], e['x'], e['y']
        self.sx, self.sy, self.angle = e['sx'], e['sy'], e['angle']
        self.fields = e.get('fields', {})
        a = math.radians(self.angle)
        self.c, self.s = math.cos(a), math.sin(a)
        self.ox, self.oy, self.shapes = SHAPES.get(KIND_SPRITE.get(self.kind, ''), (0, 0, []))

    def local(self, x, y):
        """Room point -> the piece's own frame: offsets from its anchor along its axes, in room
        pixels (not yet divided by the scale)."""
        dx, dy = x - self.x, y - self.y
        return dx * self.c - dy * self.s, dx * self.s + dy * self.c

    def world(self, u, v):
        return self.x + u * self.c + v * self.s, self.y - u * self.s + v * self.c

    def contains(self, x, y, m=0):
        if not self.sx or not self.sy:
            return False
        u, v = self.local(x, y)
        lx, ly = u / self.sx + self.ox, v / self.sy + self.oy
        mx, my = m / abs(self.sx), m / abs(self.sy)
        for sh in self.shapes:
            if sh[0] == 'rect':
                _, x0, y0, x1, y1 = sh
                if x0 + mx <= lx <= x1 - mx and y0 + my <= ly <= y1 - my:
                    return True
            else:
                _, cx, cy, rx, ry = sh
                rx, ry = rx - mx, ry - my
                if rx > 0 and ry > 0 and ((lx - cx) / rx) ** 2 + ((ly - cy) / ry) ** 2 <= 1:
                    return True
        return False


class Field:
    """Pieces of the road kinds per frame, from dumps listing them (--entities road, and
    road_cloud for cloud road, which counts only in the frames with a bubble)."""

    def __init__(self, dumps, clouds=()):
        self.frames = {}
        for d in dumps:
            bubble = d['globals'].get('paopao') == 1
            self.frames[d['frame']] = [Piece(e) for e in d.get('entities', [])
                                       if e['kind'] in KIND_SPRITE and not e.get('frozen')
                                       and (bubble or e['kind'] not in clouds)]

    def pieces(self, f, kind=None):
        return [p for p in self.frames.get(f, []) if kind is None or p.kind == kind]

    def on(self, f, x, y, m=4):
        """The point and the points m away from it on either axis and diagonal all lie on road,
        on one piece or on pieces that join."""
        ps = self.frames.get(f, [])
        d = m * 0.7071
        for px, py in ((x, y), (x - m, y), (x + m, y), (x, y - m), (x, y + m), (x - d, y - d),
                       (x + d, y - d), (x - d, y + d), (x + d, y + d)):
            if not any(p.contains(px, py) for p in ps):
                return False
        return True

    def last(self):
        return max(self.frames)

    def track(self, f, kind, near, reach=40):
        """The piece of kind nearest to near at frame f, followed from frame to frame as the
        nearest of its kind to where it was: frame -> Piece (None once it is gone)."""
        cache = {}
        first = min(self.pieces(f, kind), key=lambda p: math.hypot(p.x - near[0], p.y - near[1]))
        cache[f] = first

        def at(g):
            if g in cache:
                return cache[g]
            h = max((k for k in cache if k < g), default=None) if g > f else None
            if h is None:
                return None
            for k in range(h + 1, g + 1):
                prev = cache[k - 1]
                if prev is None:
                    cache[k] = None
                    continue
                cand = [p for p in self.pieces(k, kind)
                        if math.hypot(p.x - prev.x, p.y - prev.y) <= reach]
                cache[k] = min(cand, key=lambda p: math.hypot(p.x - prev.x, p.y - prev.y)) if cand else None
            return cache[g]
        return at


def stay():
    """Waiting by standing still."""
    return lambda f, pos: pos


def keep_place(piece):
    """Waiting by keeping the crystal's place on a piece (a track) as it travels and turns."""
    def hold(f, pos):
        a, b = piece(f - 1), piece(f)
        if a is None or b is None:
            raise RuntimeError(f'the piece went at {f}')
        return b.world(*a.local(*pos))
    return hold


def follow_y(piece, x):
    """Waiting on a standing piece at x, level with a travelling one."""
    return lambda f, pos: (x, piece(f).y)


def pursue(field, f, pos, dest, speed, slack, m):
    """The crystal's places, dump by dump from f + 1, chasing dest(frame) at speed until it
    is there; None when a place would be off the road."""
    out = []
    x, y = pos
    for k in range(1, 400):
        try:
            tx, ty = dest(f + k)
        except AttributeError:
            return None  # a travelling spot whose piece is not there yet
        dx, dy = tx - x, ty - y
        d = math.hypot(dx, dy)
        if d > speed:
            dx, dy = dx * speed / d, dy * speed / d
        x, y = x + dx, y + dy
        for s in range(-slack, slack + 1):
            if not field.on(f + k + s, x, y, m):
                return None
        out.append((x, y))
        if d <= speed:
            # and it holds there for a moment
            for j in range(1, slack + 3):
                for s in range(-slack, slack + 1):
                    try:
                        if not field.on(f + k + j + s, *dest(f + k + j), m):
                            return None
                    except AttributeError:
                        return None
            return out
    return None


def reach(pilot, field, dest, speed=8, hold=None, slack=0, m=4, limit=3000):
    """Waits (standing, or as `hold` says) until the chase to dest stays on road all the way,
    then makes it. dest is a room point or a function of the dump frame (a travelling spot).
    Returns the dump frame of arrival."""
    if not callable(dest):
        point = dest
        dest = lambda f: point
    hold = hold or stay()
    for _ in range(limit):
        f = pilot.frame + 1  # the dump the crystal's current place belongs to
        way = pursue(field, f, pilot.pos, dest, speed, slack, m)
        if way:
            for q in way:
                pilot.step_to(*q)
            return pilot.frame + 1
        nxt = hold(f + 1, pilot.pos)
        if not all(field.on(f + 1 + s, *nxt, m=0) for s in range(-slack, slack + 1)):
            raise RuntimeError(f'nothing to wait on at dump {f + 1}, {nxt}')
        pilot.step_to(*nxt)
    raise RuntimeError(f'no way from {pilot.pos} by dump {pilot.frame + 1}')


def hub(piece, u=0, v=0):
    """A spot on a piece, as a travelling destination."""
    return lambda f: piece(f).world(u, v)


def go(pilot, field, target, speed=8, slack=0, m=4, limit=3000, hold=None):
    return reach(pilot, field, target, speed, hold, slack, m, limit)


def ride(pilot, piece, frames):
    """Keeps the crystal's place on the piece for frames."""
    h = keep_place(piece)
    for _ in range(frames):
        pilot.step_to(*h(pilot.frame + 2, pilot.pos))
    return pilot.frame + 1
