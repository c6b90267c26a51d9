#!/usr/bin/env python3
"""The game beside a bare SDL program and SDL's own testsprite2, all under Xvfb.

Measures from outside, the same way for every program: CPU time over a window of seconds
(all threads of the process, the GL rasteriser included), peak resident memory and what is
resident by mapping, the time from starting a process to its first shown frame, and
milliseconds a frame for 1,000 sprites of the same picture drawn the same way.
Prints the figures and their ratios; asserts nothing about time.
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TESTSPRITE = "/usr/libexec/installed-tests/SDL2/testsprite2"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime: all threads of the process


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


class Run:
    """One program in the window, started in its own session so it ends with its children."""

    def __init__(self, cmd, env, cwd=None):
        self.proc = subprocess.Popen(cmd, env=env, cwd=cwd, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, start_new_session=True)

    def alive(self):
        return self.proc.poll() is None

    def stop(self):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        out, err = self.proc.communicate()
        return out, err


def memory_by_mapping(pid):
    """Resident MiB now by what maps it: the GL driver (Mesa, LLVM), the heap and anonymous
    memory (textures of a software renderer live there), other libraries, the rest."""
    parts = {"GL driver": 0, "heap": 0, "libraries": 0, "other": 0}
    name = "other"
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                fields = line.split()
                if fields and "-" in fields[0] and len(fields) >= 5:
                    path = fields[5] if len(fields) > 5 else ""
                    if re.search(r"dri|gallium|LLVM|swrast|libGLX_mesa|libglapi", path):
                        name = "GL driver"
                    elif path in ("", "[heap]"):
                        name = "heap"
                    elif ".so" in path:
                        name = "libraries"
                    else:
                        name = "other"
                elif fields and fields[0] == "Rss:":
                    parts[name] += int(fields[1])
    except OSError:
        pass
    return {k: v / 1024 for k, v in parts.items()}


def idle(cmd, env, warm_up, seconds):
    """CPU share of one core (percent) over `seconds` after `warm_up`, peak memory (MiB), the
    texture memory the program reports, and resident memory by mapping at the end."""
    run = Run(cmd, env)
    time.sleep(warm_up)
    if not run.alive():
        out, err = run.stop()
        raise RuntimeError(f"{cmd[0]} ended early:\n{err}")
    pid = run.proc.pid
    t0, c0 = time.monotonic(), cpu_ticks(pid)
    time.sleep(seconds)
    t1, c1 = time.monotonic(), cpu_ticks(pid)
    peak = peak_mib(pid)
    mapped = memory_by_mapping(pid)
    out, _ = run.stop()
    share = 100.0 * (c1 - c0) / CLOCK_TICKS / (t1 - t0)
    texture = re.search(r"texture memory: ([0-9.]+) MiB", out)
    kept = re.search(r"kept pixels: ([0-9.]+) MiB", out)
    texture = float(texture.group(1)) + (float(kept.group(1)) if kept else 0) if texture else None
    return share, peak, texture, mapped


def start_up(cmd, env, tries):
    """Median milliseconds from starting the process to its first shown frame."""
    env = dict(env, CRYSTAL_REPORT_FIRST_FRAME="1")
    times = []
    for _ in range(tries):
        start = time.monotonic_ns()
        run = Run(cmd, env)
        shown = None
        for line in run.proc.stderr:
            m = re.match(r"first frame shown: (\d+)", line)
            if m:
                shown = int(m.group(1))
                break
        run.stop()
        if shown is None:
            raise RuntimeError(f"{cmd[0]} showed no frame")
        times.append((shown - start) / 1e6)
    return statistics.median(times)


def sprite_frame_ms(build, env, count, frames, *modes):
    # As fast as the window takes frames, as testsprite2 runs: no waiting for a refresh.
    env = dict(env, SDL_RENDER_VSYNC="0")
    out = subprocess.run([os.path.join(build, "crystal-window-bench"), "sprites", str(count),
                          str(frames), *modes], env=env, capture_output=True, text=True,
                         check=True).stdout
    return float(re.search(r"ms per frame: ([0-9.]+)", out).group(1))


def testsprite_frame_ms(env, count, seconds, picture):
    # The game's sprite picture at the game's size, tinted and faded every frame as the game's
    # sprites are (testsprite2 turns nothing). It prints its frame rate every few seconds and
    # runs until stopped; the first figure holds its start.
    run = Run([TESTSPRITE, "--geometry", "1280x720", "--cyclecolor", "--cyclealpha", str(count),
               picture], env, cwd=os.path.dirname(TESTSPRITE))
    time.sleep(seconds)
    out, err = run.stop()
    fps = [float(x) for x in re.findall(r"([0-9.]+) frames per second", out + err)]
    if len(fps) > 1:
        fps = fps[1:]
    if not fps:
        raise RuntimeError("testsprite2 printed no frame rate")
    return 1000.0 / statistics.median(fps)


def start_xvfb(width=1920, height=1080):
    """An X server on a display it picks itself, and that display's name."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                             f"{width}x{height}x24", "-nolisten", "tcp"], pass_fds=(write,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + display


def ratio(a, b):
    return f"{a / b:.1f}x" if b > 0 else "-"


def alternate(rounds, *measures):
    """Runs each measure in turn, `rounds` times over, and gives the median of each: the
    machine's other load then weighs on the game and its reference alike."""
    results = [[] for _ in measures]
    for _ in range(rounds):
        for i, m in enumerate(measures):
            results[i].append(m())
    return [statistics.median(r) if not isinstance(r[0], tuple) else
            tuple(statistics.median(x[k] for x in r) for k in range(len(r[0])))
            for r in results]


def idle_figures(cmd, env, warm_up, seconds):
    share, peak, texture, mapped = idle(cmd, env, warm_up, seconds)
    return (share, peak, texture if texture is not None else float("nan"), mapped["GL driver"],
            mapped["heap"], mapped["libraries"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="folder holding the built programs")
    parser.add_argument("--assets", required=True, help="the game's asset folder")
    parser.add_argument("--seconds", type=float, default=5, help="measuring window for CPU")
    parser.add_argument("--warm-up", type=float, default=3, help="seconds before measuring")
    parser.add_argument("--rounds", type=int, default=3,
                        help="times each figure is taken, the game and its reference in turn")
    parser.add_argument("--starts", type=int, default=7, help="starts timed for start-up")
    parser.add_argument("--frames", type=int, default=600, help="frames timed for sprites")
    parser.add_argument("--sprite-seconds", type=float, default=16,
                        help="how long testsprite2 runs (it reports every few seconds)")
    parser.add_argument("--renderers", default="gl,software",
                        help="which of gl and software to measure, comma-separated")
    args = parser.parse_args()

    if not shutil.which("Xvfb"):
        sys.exit("compare: Xvfb is missing (./scripts/deps.sh compare)")
    if not os.access(TESTSPRITE, os.X_OK):
        sys.exit(f"compare: {TESTSPRITE} is missing (./scripts/deps.sh compare)")

    game = os.path.join(args.build, "crystal")
    window = os.path.join(args.build, "crystal-window-bench")
    bare = os.path.join(args.build, "bare-sdl")
    sprites = os.path.join(args.assets, "sprites")

    xvfb, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="crystal-compare-")
    rows = []
    try:
        # A scratch home: the game's progress file and caches never touch the player's own.
        base_env = dict(os.environ, DISPLAY=display, HOME=home,
                        XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CACHE_HOME=os.path.join(home, "cache"))
        for name in ("SDL_RENDER_DRIVER", "SDL_AUDIODRIVER", "WAYLAND_DISPLAY"):
            base_env.pop(name, None)
        renderers = {"gl": (None, "GL"), "software": ("software", "software renderer")}
        for key in args.renderers.split(","):
            driver, label = renderers[key]
            env = dict(base_env)
            if driver:
                env["SDL_RENDER_DRIVER"] = driver
            w, s, n = args.warm_up, args.seconds, args.rounds

            def on(cmd, extra=None):
                return lambda: idle_figures(cmd, dict(env, **(extra or {})), w, s)

            # The game as it runs here, and as it would drawing every frame whole. The bare
            # loop as SDL opens it by default, and with the software renderer's frames sent
            # as X images, the way the game sends them.
            whole = {"CRYSTAL_WHOLE_FRAMES": "1"}
            x_images = {"SDL_FRAMEBUFFER_ACCELERATION": "0"}
            # A bare program drawing on the software renderer is set up as the game sets itself.
            like_game = x_images if driver == "software" else None
            bare_run, bare_x, layers, menu, menu_whole, level, level_whole, ball = alternate(
                n, on([bare]), on([bare], x_images), on([bare, "--layers", sprites], like_game),
                on([window, "room", "room_choose_choose"]),
                on([window, "room", "room_choose_choose"], whole),
                on([window, "room", "room_level_beginning_3", "skins_choose=0"]),
                on([window, "room", "room_level_beginning_3", "skins_choose=0"], whole),
                on([window, "ball-peak"]))
            # The reference set up as the game sets itself up: on the software renderer the
            # game sends its frames as X images, and so does its reference.
            ref = bare_x if driver == "software" else bare_run
            ref_name = "bare loop, X images" if driver == "software" else "bare loop"
            bare_cpu, bare_mem = ref[0], ref[1]

            def split(fig):
                return f"GL driver {fig[3]:.0f}, heap {fig[4]:.0f}, libraries {fig[5]:.0f} MiB"

            def cpu_row(what, fig):
                return (f"CPU, {what}, {label}", f"{fig[0]:.0f} %", ref_name,
                        f"{bare_cpu:.0f} %", ratio(fig[0], bare_cpu))

            def mem_row(what, fig):
                return (f"peak memory, {what}, {label} (textures and kept pixels "
                        f"{fig[2]:.1f} MiB; now {split(fig)})", f"{fig[1]:.0f} MiB",
                        f"{ref_name} ({split(ref)})", f"{bare_mem:.0f} MiB",
                        ratio(fig[1], bare_mem))

            rows += [cpu_row("idle main menu", menu),
                     cpu_row("idle main menu, every frame drawn whole", menu_whole),
                     cpu_row("the menu's three layers drawn by a bare program", layers),
                     cpu_row("tutorial windmill room", level),
                     cpu_row("tutorial windmill room, every frame drawn whole", level_whole),
                     cpu_row("the ball level's show at its peak", ball),
                     mem_row("main menu", menu),
                     (f"peak memory, the menu's three layers drawn by a bare program, {label}"
                      f" (now {split(layers)})", f"{layers[1]:.0f} MiB", ref_name,
                      f"{bare_mem:.0f} MiB", ratio(layers[1], bare_mem)),
                     mem_row("windmill room", level),
                     mem_row("the ball level's peak", ball)]
            if driver == "software":
                rows.append((f"CPU, bare loop, {label}, frames sent as X images",
                             f"{bare_x[0]:.0f} %", "bare loop, SDL's default",
                             f"{bare_run[0]:.0f} %", ratio(bare_x[0], bare_run[0])))

            game_start, quiet_start, bare_start = alternate(
                args.starts,
                lambda: start_up([game], env, 1),
                lambda: start_up([game], dict(env, SDL_AUDIODRIVER="dummy"), 1),
                lambda: start_up([bare], dict(env, **(like_game or {})), 1))
            rows += [
                (f"start-up to the first shown frame, {label}", f"{game_start:.0f} ms",
                 ref_name, f"{bare_start:.0f} ms", ratio(game_start, bare_start)),
                ("  the same with the dummy audio driver", f"{quiet_start:.0f} ms", ref_name,
                 f"{bare_start:.0f} ms", ratio(quiet_start, bare_start)),
            ]
            picture = os.path.join(home, "sprite.bmp")
            subprocess.run([window, "sprite-picture", picture], env=env, check=True)
            still, theirs, turned, turned_full = alternate(
                n, lambda: sprite_frame_ms(args.build, env, 1000, args.frames, "still"),
                lambda: testsprite_frame_ms(env, 1000, args.sprite_seconds, picture),
                lambda: sprite_frame_ms(args.build, env, 1000, args.frames),
                lambda: sprite_frame_ms(args.build, env, 1000, args.frames, "fullscreen"))
            rows += [
                (f"1,000 tinted, faded 24 px sprites, {label}", f"{still:.1f} ms",
                 "testsprite2, the same picture", f"{theirs:.1f} ms", ratio(still, theirs)),
                (f"  the same turned, {label}", f"{turned:.1f} ms", "unturned",
                 f"{still:.1f} ms", ratio(turned, still)),
                (f"  the same turned, full screen (scaled 1.5x), {label}", f"{turned_full:.1f} ms",
                 "at 1:1", f"{turned:.1f} ms", ratio(turned_full, turned)),
            ]
            print(f"compare: {label} done", file=sys.stderr)
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)

    print("| what | the game | reference | reference's | ratio |")
    print("|---|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")
    print(f"\n{os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the end; "
          f"medians of {args.rounds} rounds, the game and its reference in turn.")


if __name__ == "__main__":
    main()
