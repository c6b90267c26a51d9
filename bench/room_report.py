#!/usr/bin/env python3
"""Every room of every route, played through the real window under Xvfb: what a frame costs.

Runs crystal-room-report for each renderer and window asked, and prints one table per setting:
per room (visits of a room within a route taken together) the frames, the median, p95, p99 and
worst frame in milliseconds, and the frames its slowest second shows against the room's pace.
Rooms whose worst second falls short of the pace, or whose p99 is over a frame's period, are
marked. Figures only: nothing is asserted about time.
"""

import argparse
import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile

from compare import start_xvfb


def run(program, routes, env, fullscreen, ahead=True):
    cmd = [program] + (["--fullscreen"] if fullscreen else []) + ([] if ahead else
                                                                   ["--no-ahead"]) + routes
    out = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(f"{program} failed:\n{out.stderr}")
    rows, size = [], None
    for line in out.stdout.splitlines():
        f = line.split()
        if f[0] == "room":
            rows.append((f[1], f[2], int(f[3]), int(f[4]), *map(float, f[5:])))
        elif f[0] == "output":
            size = (int(f[1]), int(f[2]))
    sys.stderr.write(out.stderr)
    return rows, size


def merge(rounds):
    """Per (route, room): frames summed over visits; figures the median over rounds of the
    frame-weighted worst of the visits."""
    table = {}
    for rows in rounds:
        seen = {}
        for route, room, fps, frames, med, p95, p99, worst, second in rows:
            key = (route, room)
            r = seen.setdefault(key, [fps, 0, 0.0, 0.0, 0.0, 0.0, float("inf")])
            r[1] += frames
            r[2] = max(r[2], med)
            r[3] = max(r[3], p95)
            r[4] = max(r[4], p99)
            r[5] = max(r[5], worst)
            r[6] = min(r[6], second)
        for key, r in seen.items():
            table.setdefault(key, []).append(r)
    out = []
    for (route, room), rs in table.items():
        med = [statistics.median(r[i] for r in rs) for i in range(1, 7)]
        out.append((route, room, rs[0][0], int(med[0]), *med[1:]))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="folder holding crystal-room-report")
    parser.add_argument("--routes", default="tests/routes", help="folder of *.route files")
    parser.add_argument("--only", default="", help="comma-separated route names (default all)")
    parser.add_argument("--renderers", default="software",
                        help="which of gl and software, comma-separated")
    parser.add_argument("--size", default="1920x1080",
                        help="the screen; the window is made full screen on it")
    parser.add_argument("--window", action="store_true",
                        help="a window of the game's own size instead of full screen")
    parser.add_argument("--rounds", type=int, default=1, help="times each route is played")
    parser.add_argument("--no-ahead", action="store_true",
                        help="rasterise pictures when first drawn, not ahead (for comparing)")
    parser.add_argument("--marked-only", action="store_true",
                        help="print only the rooms short of their pace")
    args = parser.parse_args()

    if not shutil.which("Xvfb"):
        sys.exit("room-report: Xvfb is missing (./scripts/deps.sh compare)")
    program = os.path.abspath(os.path.join(args.build, "crystal-room-report"))
    names = [n for n in args.only.split(",") if n]
    routes = sorted(glob.glob(os.path.join(args.routes, "*.route")))
    if names:
        routes = [r for r in routes if os.path.basename(r)[:-6] in names]
    if not routes:
        sys.exit("room-report: no routes")
    width, height = map(int, args.size.split("x"))
    xvfb, display = start_xvfb(width, height)
    home = tempfile.mkdtemp(prefix="crystal-room-report-")
    try:
        base = dict(os.environ, DISPLAY=display, HOME=home, SDL_AUDIODRIVER="dummy",
                    SDL_RENDER_VSYNC="0", XDG_DATA_HOME=os.path.join(home, "data"))
        for name in ("SDL_RENDER_DRIVER", "WAYLAND_DISPLAY"):
            base.pop(name, None)
        for renderer in args.renderers.split(","):
            env = dict(base)
            if renderer == "software":
                env["SDL_RENDER_DRIVER"] = "software"
            rounds, size = [], None
            for _ in range(args.rounds):
                rows, size = run(program, routes, env, not args.window, not args.no_ahead)
                rounds.append(rows)
            table = merge(rounds)
            print(f"\n### {renderer}, window {size[0]}x{size[1]}"
                  f"{'' if args.window else ' (full screen)'}\n")
            print("| route | room | pace | frames | median ms | p95 | p99 | worst | "
                  "worst second fps |")
            print("|---|---|---|---|---|---|---|---|---|")
            short = 0
            for route, room, fps, frames, med, p95, p99, worst, second in table:
                late = second < fps - 0.5 or p99 > 1000.0 / fps
                short += late
                if args.marked_only and not late:
                    continue
                mark = " **short**" if late else ""
                print(f"| {route} | {room} | {fps} | {frames} | {med:.1f} | {p95:.1f} | "
                      f"{p99:.1f} | {worst:.1f} | {second:.0f}{mark} |")
            print(f"\n{len(table)} rooms, {short} short of their pace.")
            sys.stdout.flush()
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)
    print(f"\n{os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the end; "
          f"{args.rounds} round(s), the median of each figure.")


if __name__ == "__main__":
    main()
