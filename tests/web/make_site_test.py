#!/usr/bin/env python3
"""web/make_site.py on a small site of its own: the page gets the files' sizes, the worker a
version and the list it keeps, the files that compress a gzip copy (the music none), and any
change to the site gives the worker a new version, so that browsers replace their copy.

usage: make_site_test.py WEB_SOURCE_DIR
"""
import gzip
import json
import os
import re
import subprocess
import sys
import tempfile

source = sys.argv[1]
KEPT = ['crystal.js', 'crystal.wasm', 'crystal-data.js', 'crystal.data', 'manifest.webmanifest',
        'icon.svg', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png',
        'icons/apple-touch-icon.png']
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def make(site):
    subprocess.run([sys.executable, os.path.join(source, 'make_site.py'), site, source], check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(site, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    with open(os.path.join(site, 'index.html'), encoding='utf-8') as f:
        page = f.read()
    return worker, page


with tempfile.TemporaryDirectory() as site:
    for name in KEPT + ['audio/m_titleroom.ogg']:
        os.makedirs(os.path.dirname(os.path.join(site, name)), exist_ok=True)
        with open(os.path.join(site, name), 'wb') as f:
            # Text compresses; the music (random bytes, as Vorbis is) does not.
            f.write(os.urandom(5000) if name.endswith('.ogg') else b'crystal ' * 2000)
    worker, page = make(site)

    version = re.search(r"const CACHE = 'crystal-([0-9a-f]{16})';", worker)
    check(version, 'the worker names no versioned cache')
    kept = json.loads(re.search(r'const KEPT = (\[.*\]);', worker).group(1))
    check(set(KEPT) <= set(kept) and 'index.html' in kept and
          not any(k.startswith('audio/') for k in kept),
          'the worker keeps %s' % kept)
    info = json.loads(re.search(r'var site = (\{.*\});', page).group(1))
    check(info['sizes'].get('crystal.data') == 16000 and
          info['sizes'].get('audio/m_titleroom.ogg') == 5000, 'the page has the sizes %s' % info)
    check(version and info['version'] == version.group(1), 'the page and the worker differ')
    check(os.path.exists(os.path.join(site, 'crystal.wasm.gz')) and
          gzip.decompress(open(os.path.join(site, 'crystal.wasm.gz'), 'rb').read()) ==
          b'crystal ' * 2000, 'crystal.wasm has no true gzip copy')
    check(os.path.exists(os.path.join(site, 'index.html.gz')), 'the page has no gzip copy')
    check(not os.path.exists(os.path.join(site, 'audio/m_titleroom.ogg.gz')),
          'the music, which does not compress, got a gzip copy')

    # The same site again: the same version. A track of music changed: a new one.
    again, _ = make(site)
    check(again == worker, 'the same site made a different worker')
    with open(os.path.join(site, 'audio/m_titleroom.ogg'), 'wb') as f:
        f.write(os.urandom(5000))
    changed, page = make(site)
    new = re.search(r"const CACHE = 'crystal-([0-9a-f]{16})';", changed)
    check(new and version and new.group(1) != version.group(1),
          'a changed track kept the worker version')

for f in failures:
    print('FAIL: ' + f)
print('%d failed' % len(failures))
sys.exit(1 if failures else 0)
