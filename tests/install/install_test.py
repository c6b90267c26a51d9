#!/usr/bin/env python3
"""Installs the build into a temporary prefix (and uninstalls it once), moves the prefix, and
starts the installed game from an unrelated folder with SDL's dummy video and disk audio: it must find every file of its
data there, play its title music from there, save on a polite close, and say clearly when its
data is gone."""

import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)
    return ok


def files_under(root):
    found = set()
    for dirpath, _, names in os.walk(root):
        for n in names:
            found.add(os.path.relpath(os.path.join(dirpath, n), root))
    return found


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def game_env(tmp, **extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("CRYSTAL_ASSET_DIR", "CRYSTAL_AUDIO_DIR")}
    env.update({
        "SDL_VIDEODRIVER": "dummy",
        "SDL_AUDIODRIVER": "disk",
        "SDL_DISKAUDIOFILE": os.path.join(tmp, "audio.raw"),
        "HOME": os.path.join(tmp, "home"),
        "XDG_DATA_HOME": os.path.join(tmp, "data"),
        # SDL and fontconfig keep caches to the end of the process; leaks are the suite's
        # business elsewhere.
        "ASAN_OPTIONS": "detect_leaks=0",
    })
    env.update(extra)
    return env


def audible(path):
    try:
        with open(path, "rb") as f:
            return any(f.read())
    except FileNotFoundError:
        return False


def run_until_audible(binary, cwd, env, timeout):
    """Starts the game; once its output is audible, asks it to close as a desktop would."""
    raw = env["SDL_DISKAUDIOFILE"]
    if os.path.exists(raw):
        os.remove(raw)
    game = subprocess.Popen([binary], cwd=cwd, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    end = time.monotonic() + timeout
    heard = False
    while time.monotonic() < end and game.poll() is None:
        if audible(raw):
            heard = True
            break
        time.sleep(0.1)
    if game.poll() is None:
        game.send_signal(signal.SIGTERM)
    try:
        out, err = game.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        game.kill()
        out, err = game.communicate()
    return game.returncode, heard, out + err


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--app-id", required=True)
    ap.add_argument("--datadir", default="share")
    ap.add_argument("--bindir", default="bin")
    a = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="crystal-install-") as tmp:
        tmp = os.path.realpath(tmp)
        staged = os.path.join(tmp, "staged")
        r = subprocess.run(["cmake", "--install", a.build, "--prefix", staged],
                           capture_output=True, text=True)
        if not check(r.returncode == 0, "cmake --install failed:\n" + r.stdout + r.stderr):
            return 1
        # Uninstalling takes every file away again, and the game's data folder with them.
        r = subprocess.run(["cmake", "--build", a.build, "--target", "uninstall"],
                           capture_output=True, text=True)
        check(r.returncode == 0, "uninstall failed:\n" + r.stdout + r.stderr)
        left = files_under(staged)
        check(not left, "left after uninstalling: " + ", ".join(sorted(left)[:5]))
        check(not os.path.exists(os.path.join(staged, a.datadir, "crystal-road")),
              "the data folder is left after uninstalling")
        r = subprocess.run(["cmake", "--install", a.build, "--prefix", staged],
                           capture_output=True, text=True)
        if not check(r.returncode == 0, "cmake --install again failed:\n" + r.stdout + r.stderr):
            return 1

        # The tree is moved after installing: the game may rely on nothing but its own place.
        prefix = os.path.join(tmp, "moved")
        shutil.move(staged, prefix)
        share = os.path.join(prefix, a.datadir)
        data = os.path.join(share, "crystal-road")
        binary = os.path.join(prefix, a.bindir, "crystal")

        # Layout: binary, every content file, one track per score, desktop files and icons.
        check(os.access(binary, os.X_OK), "no executable " + binary)
        assets = os.path.join(a.source, "assets")
        content = {f for f in files_under(assets) if not f.startswith("scores" + os.sep)}
        missing = content - files_under(data)
        check(content and not missing, "not installed: " + ", ".join(sorted(missing)[:5]))
        scores = {n[:-len(".score")] for n in os.listdir(os.path.join(assets, "scores"))
                  if n.endswith(".score")}
        tracks = {n[:-len(".ogg")] for n in os.listdir(os.path.join(data, "audio"))}
        check(scores and scores == tracks, "audio tracks %s differ from scores %s" %
              (sorted(tracks ^ scores), len(scores)))
        check(not os.path.exists(os.path.join(data, "scores")), "scores installed")
        check(os.path.isfile(os.path.join(share, "applications", a.app_id + ".desktop")),
              "no desktop entry")
        check(os.path.isfile(os.path.join(share, "metainfo", a.app_id + ".metainfo.xml")),
              "no metainfo")
        icons = os.path.join(share, "icons", "hicolor")
        check(os.path.isfile(os.path.join(icons, "scalable", "apps", a.app_id + ".svg")),
              "no scalable icon")
        for size in (32, 64, 128, 256):
            png = os.path.join(icons, "%dx%d" % (size, size), "apps", a.app_id + ".png")
            check(os.path.isfile(png) and png_size(png) == (size, size),
                  "icon %s is %s" % (png, os.path.isfile(png) and png_size(png)))

        # Nor does it carry the source or build tree's data folders inside.
        with open(binary, "rb") as f:
            image = f.read()
        for tree in (os.path.join(os.path.realpath(a.source), "assets"),
                     os.path.join(os.path.realpath(a.build), "audio")):
            check(tree.encode() not in image, "the executable names " + tree)

        # Started from an unrelated folder, the moved game loads all its content, shows the
        # splash, plays its music, and on a close request saves and ends cleanly.
        elsewhere = os.path.join(tmp, "elsewhere")
        os.makedirs(elsewhere)
        code, heard, log = run_until_audible(binary, elsewhere, game_env(tmp), 60)
        check(heard, "no music from the installed game:\n" + log)
        check(code == 0, "exit status %s:\n%s" % (code, log))
        for complaint in ("render:", "audio:", "crystal:"):
            check(complaint not in log, "the game complained:\n" + log)
        save = os.path.join(tmp, "data", "crystalroad", "crystal-road", "fx_fending.dll")
        check(os.path.isfile(save), "no progress file written on close at " + save)

        # Without its data the game stops at once with one line that says where it looked.
        hidden = os.path.join(tmp, "hidden-data")
        shutil.move(data, hidden)
        r = subprocess.run([binary], cwd=elsewhere, env=game_env(tmp), capture_output=True,
                           text=True, timeout=60)
        check(r.returncode == 1 and "cannot find the game's data" in r.stderr and
              data in r.stderr, "without data: status %s, %r" % (r.returncode, r.stderr))

        # The environment names data anywhere, for development.
        env = game_env(tmp, CRYSTAL_ASSET_DIR=hidden,
                       CRYSTAL_AUDIO_DIR=os.path.join(hidden, "audio"))
        code, heard, log = run_until_audible(binary, elsewhere, env, 60)
        check(heard and code == 0, "with data named by the environment: status %s, %s" %
              (code, log))

    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
