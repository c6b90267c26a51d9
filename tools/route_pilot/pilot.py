"""Helpers that plan routes through the headless runner: dry runs that read the pieces' motion,
a pilot that rides and crosses them, and the check of a route shifted a few frames."""
import json, subprocess, math
import os
SIM = os.environ.get("CRYSTAL_SIM", "build/crystal-sim")

# Where dry runs start unless told: a planner for another run sets this before it plans.
START = {"room": "room_level_origin_1", "sets": ("lech=2", "skins_choose=0")}

def run(lines, frames, dumps=(), kinds=(), room=None, sets=None, seed=1):
    room = room or START["room"]
    sets = START["sets"] if sets is None else sets
    args = [SIM, "--room", room, "--seed", str(seed), "--input", "-", "--frames", str(frames)]
    for s in sets:
        args += ["--set", s]
    for f in dumps:
        args += ["--dump-at", str(f)]
    for k in kinds:
        args += ["--entities", k]
    out = subprocess.run(args, input="\n".join(lines) + "\n", capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(out.stderr)
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]

def ents(d, kind):
    return [e for e in d.get("entities", []) if e["kind"] == kind]

class Pilot:
    """The crystal's wanted position frame by frame, turned into a drag script of glides."""
    def __init__(self, start_frame, cx, cy):
        self.f0 = start_frame      # frame of the press
        self.path = [(cx, cy)]     # crystal position wanted at f0+1+i ... (pointer at f0+i)
    @property
    def frame(self):
        return self.f0 + len(self.path) - 1
    @property
    def pos(self):
        return self.path[-1]
    def step_to(self, x, y):
        self.path.append((x, y))
    def go(self, x, y, speed=6):
        px, py = self.pos
        n = max(1, math.ceil(math.hypot(x - px, y - py) / speed))
        for k in range(1, n + 1):
            self.step_to(px + (x - px) * k / n, py + (y - py) * k / n)
    def stay(self, n):
        for _ in range(n):
            self.step_to(*self.pos)
    def script(self, tol=0.6, breaks=()):
        # pointer = crystal wanted one frame later; press at f0 with the pointer on the crystal
        lines = [f"{self.f0 - 1} move {self.path[0][0]:.1f} {self.path[0][1]:.1f}", f"{self.f0} down"]
        pts = self.path
        i = 0
        while i < len(pts) - 1:
            j = i + 1
            # extend the segment while all points lie on the straight line i..j
            while j + 1 < len(pts):
                if self.f0 + j in breaks:
                    break
                ok = True
                a, b = pts[i], pts[j + 1]
                n = j + 1 - i
                for k in range(i + 1, j + 1):
                    t = (k - i) / n
                    ex, ey = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                    if abs(ex - pts[k][0]) > tol or abs(ey - pts[k][1]) > tol:
                        ok = False
                        break
                if not ok:
                    break
                j += 1
            a, b = pts[i], pts[j]
            if a != b:
                lines.append(f"{self.f0 + i} glide {b[0]:.1f} {b[1]:.1f} {j - i}")
            i = j
        return lines

def rect_track(dumps, kind, index, w, h, ox=0, oy=0):
    """Per-frame rectangles (l, t, r, b) of the index-th entity of kind; dumps one per frame."""
    out = {}
    for d in dumps:
        es = ents(d, kind)
        if index < len(es):
            e = es[index]
            l, t = e["x"] - ox * e["sx"], e["y"] - oy * e["sy"]
            out[d["frame"]] = (l, t, l + w * e["sx"], t + h * e["sy"])
    return out

def static(l, t, w, h):
    return lambda f: (l, t, l + w, t + h)

def tracked(track):
    return lambda f: track.get(f)

def shrink(r, m):
    return (r[0] + m, r[1] + m, r[2] - m, r[3] - m)

def inter(a, b):
    r = (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))
    return r if r[0] <= r[2] and r[1] <= r[3] else None

def clampto(r, x, y):
    return (min(max(x, r[0]), r[2]), min(max(y, r[1]), r[3]))

def inside(r, x, y, m=0):
    return r is not None and r[0] + m <= x <= r[2] - m and r[1] + m <= y <= r[3] - m

class Climber:
    """Moves the crystal from support to support: rides the current piece, and crosses to the
    next one through their common part once it is wide enough."""
    def __init__(self, pilot, margin=22, vmax=9):
        self.p, self.m, self.vmax = pilot, margin, vmax
    def _step(self, want):
        x, y = self.p.pos
        dx, dy = want[0] - x, want[1] - y
        d = math.hypot(dx, dy)
        if d > self.vmax:
            dx, dy = dx * self.vmax / d, dy * self.vmax / d
        self.p.step_to(x + dx, y + dy)
    def ride(self, support, frames, aim=None):
        """Stay on support for frames, drifting towards aim (a point in support, or its centre)."""
        for _ in range(frames):
            f = self.p.frame + 1
            r = shrink(support(f), self.m)
            x, y = self.p.pos
            if aim:
                want = clampto(r, *aim(f))
            else:
                s0, s1 = support(f - 1), support(f)
                want = clampto(r, x + s1[0] - s0[0], y + s1[1] - s0[1])
            self._step(want)
    def common(self, s, n, wait_width):
        """Where the crystal may stand on both pieces: their overlap, kept clear of the outer
        edges by the margin; along an axis where they only touch, the seam itself."""
        lo, hi = [], []
        axes_thin = 0
        for a, b in ((0, 2), (1, 3)):
            l, r = max(s[a], n[a]), min(s[b], n[b])
            if r - l >= 2 * self.m + wait_width:
                lo.append(l + self.m); hi.append(r - self.m)
            elif r - l >= 0:
                lo.append((l + r) / 2); hi.append((l + r) / 2); axes_thin += 1
            else:
                return None
        if axes_thin == 2:
            return None
        return (lo[0], lo[1], hi[0], hi[1])
    def cross(self, support, nxt, limit=2000, hold=0, aim=None, wait_width=4):
        """Ride support until its common part with nxt is open, step into it and on into nxt;
        then ride nxt for `hold` frames. Returns the frame it arrived."""
        entering = False
        for _ in range(limit):
            f = self.p.frame + 1
            s, n = support(f), nxt(f)
            sm, nm = shrink(s, self.m), shrink(n, self.m)
            x, y = self.p.pos
            if inside(nm, x, y):
                arrived = self.p.frame
                self.ride(nxt, hold, aim)
                return arrived
            both = self.common(s, n, wait_width)
            s0 = support(f - 1)
            n0 = nxt(f - 1)
            if entering:
                # carried by the next piece now, moving into it
                cx, cy = x + n[0] - n0[0], y + n[1] - n0[1]
                self._step(clampto(nm, cx, cy))
                continue
            cx, cy = x + s[0] - s0[0], y + s[1] - s0[1]
            if both and inside(both, cx, cy, -3):
                entering = True
                self._step((cx, cy))
            elif both:
                self._step(clampto(both, cx, cy))
            else:
                tx, ty = clampto(sm, (n[0] + n[2]) / 2, (n[1] + n[3]) / 2)
                self._step(clampto(sm, cx + (tx - cx) * 0.2, cy + (ty - cy) * 0.2))
        raise RuntimeError("no crossing")

def shift(lines, d, after=0):
    out = []
    for l in lines:
        w = l.split(None, 1)
        f = int(w[0])
        out.append(f"{f + d if f >= after else f} {w[1]}")
    return out

def outcome(lines, frames, **kw):
    """(first death frame or None, list of (frame, room) changes)."""
    res = run(lines, frames, dumps=range(0, frames), **kw)
    dead, changes, cur = None, [], None
    for d in res:
        if d["room"] != cur:
            cur = d["room"]; changes.append((d["frame"], cur))
        if dead is None and any(c["dead"] for c in d["crystals"]):
            dead = d["frame"]
    return dead, changes, res

def safe_from(monsters, f, x, y, R):
    for m in monsters:
        q = m.get(f)
        if q and math.hypot(q[0] - x, q[1] - y) < R:
            return False
    return True

def dash(pilot, target, monsters, R=55, speed=8, limit=1500, lookahead=8):
    """Waits where it stands until the straight run to target at speed keeps R away from every
    monster (also `lookahead` frames after arriving), then runs."""
    for _ in range(limit):
        x, y = pilot.pos
        f = pilot.frame + 1
        n = max(1, math.ceil(math.hypot(target[0] - x, target[1] - y) / speed))
        ok = True
        for k in range(0, n + 1 + lookahead):
            t = min(k, n) / n
            if not safe_from(monsters, f + k, x + (target[0] - x) * t, y + (target[1] - y) * t, R):
                ok = False
                break
        if ok:
            pilot.go(target[0], target[1], speed)
            return pilot.frame
        if not safe_from(monsters, f, x, y, R):
            raise RuntimeError(f"caught waiting at {f}")
        pilot.stay(1)
    raise RuntimeError("no gap")

def covered(rects, x, y, m=6):
    pts = [(x + a, y + b) for a in (-m, 0, m) for b in (-m, 0, m)]
    return all(any(inside(r, px, py) for r in rects if r) for px, py in pts)

def safe_move(pilot, target, roads, speed=6, limit=1500, slack=3, m=6, rest=None):
    """Waits (riding `rest` if given, else standing) until the straight move to target at speed
    stays on road (roads(f) -> rects) also `slack` frames early or late, then moves."""
    climber = Climber(pilot, margin=22)
    for _ in range(limit):
        x, y = pilot.pos
        f = pilot.frame + 1
        n = max(1, math.ceil(math.hypot(target[0] - x, target[1] - y) / speed))
        ok = True
        for k in range(0, n + 1 + slack):
            t = min(k, n) / n
            px, py = x + (target[0] - x) * t, y + (target[1] - y) * t
            for s in range(-slack, slack + 1):
                if not covered(roads(f + k + s), px, py, m):
                    ok = False
                    break
            if not ok:
                break
        if ok:
            pilot.go(target[0], target[1], speed)
            return pilot.frame
        if rest:
            climber.ride(rest, 1)
        else:
            pilot.stay(1)
    raise RuntimeError("no way")

class Spinner:
    """A turning bar: hub (cx, cy), half length hl, half width hw, angle per frame from dumps."""
    def __init__(self, cx, cy, angles, hl=149, hw=29):
        self.cx, self.cy, self.angles, self.hl, self.hw = cx, cy, angles, hl, hw
    def local(self, f, x, y):
        a = math.radians(self.angles[f])
        dx, dy = x - self.cx, y - self.cy
        return dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a)
    def world(self, f, u, v=0):
        a = math.radians(self.angles[f])
        return self.cx + u * math.cos(a) + v * math.sin(a), self.cy - u * math.sin(a) + v * math.cos(a)
    def on(self, f, x, y, m=6):
        u, v = self.local(f, x, y)
        return abs(u) <= self.hl - m and abs(v) <= self.hw - m

def spin_onto(pilot, sp, rest_rect, limit=600, m=8, slack=3, hold=0):
    """Waits at its spot on rest_rect until the bar lies under it, then rides the bar in to
    the hub: every place of the ride off rest_rect lies on the bar also `slack` frames early
    or late, `hold` pixels inside its edge."""
    for _ in range(limit):
        f = pilot.frame + 1
        x, y = pilot.pos
        # the bar must stay under the spot for a few frames
        if all(sp.on(f + k, x, y, m) for k in range(-3, 4)):
            u, v = sp.local(f, x, y)
            path, g = [], f
            while abs(u) > 1 or abs(v) > 1:
                du = -math.copysign(min(6, abs(u)), u)
                dv = -math.copysign(min(6, abs(v)), v)
                u, v = u + du, v + dv
                path.append(sp.world(g, u, v))
                g += 1
            if all(inside(rest_rect, *q) or all(sp.on(f + k + s, *q, hold) for s in range(-slack, slack + 1))
                   for k, q in enumerate(path)):
                for q in path:
                    pilot.step_to(*q)
                return pilot.frame
        pilot.stay(1)
    raise RuntimeError("bar never came")

def spin_out(pilot, sp, target_rect, aim, speed=7, limit=600, m=24, slack=3, hold=8):
    """From the hub: waits, then runs out along whichever arm will lie over target_rect when it
    gets there, and steps off to aim inside target_rect."""
    for _ in range(limit):
        f = pilot.frame + 1
        # try leaving now along the arm that points most towards aim
        for sign in (1, -1):
            path, u = [], 0.0
            ok = False
            for k in range(0, 60):
                ff = f + k
                u = min(u + speed, sp.hl - 10)
                x, y = sp.world(ff, sign * u, 0)
                path.append((x, y))
                if inside(shrink(target_rect, 6), x, y) and all(
                        sp.on(ff + s, x, y, 8) or inside(shrink(target_rect, 6), x, y) for s in range(-3, 4)):
                    # step off into the target along a straight line
                    ok = True
                    break
            if ok:
                ok2 = True
                for k, (x, y) in enumerate(path):
                    for s in range(-slack, slack + 1):
                        if not (sp.on(f + k + s, x, y, hold) or inside(shrink(target_rect, 6), x, y)):
                            ok2 = False
                if ok2:
                    for q in path:
                        pilot.step_to(*q)
                    pilot.go(*aim, speed=speed)
                    return pilot.frame
        pilot.stay(1)  # at the hub
    raise RuntimeError("no arm")
