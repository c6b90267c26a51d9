#!/usr/bin/env python3
"""Finishes the browser's site once its files are built: the page with the sizes it checks the
downloads against, the service worker with this build's version and the files it keeps, and a
gzip copy beside each file that compresses, for servers that send such copies.

usage: make_site.py SITE_DIR WEB_SOURCE_DIR
"""
import gzip
import hashlib
import json
import os
import sys

# What the worker keeps at install: everything but the music, which it keeps as it is played.
KEPT = ['./', 'index.html', 'crystal.js', 'crystal.wasm', 'crystal-data.js', 'crystal.data',
        'manifest.webmanifest', 'icon.svg', 'icons/icon-192.png', 'icons/icon-512.png',
        'icons/icon-maskable-512.png', 'icons/apple-touch-icon.png']
COMPRESSED = ('.html', '.js', '.wasm', '.data', '.webmanifest', '.svg')


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path + '.tmp', 'wb') as f:
        f.write(data)
    os.replace(path + '.tmp', path)


def main():
    site, source = sys.argv[1], sys.argv[2]
    names = sorted(
        os.path.relpath(os.path.join(d, f), site).replace(os.sep, '/')
        for d, _, files in os.walk(site) for f in files
        if not f.endswith(('.gz', '.tmp')) and f not in ('index.html', 'sw.js'))
    sizes = {n: os.path.getsize(os.path.join(site, n)) for n in names}

    version = hashlib.sha256()
    for n in names:
        version.update(n.encode() + b'\0')
        with open(os.path.join(site, n), 'rb') as f:
            version.update(hashlib.sha256(f.read()).digest())
    for template in ('index.html', 'sw.js'):
        with open(os.path.join(source, template), 'rb') as f:
            version.update(f.read())
    version = version.hexdigest()[:16]

    with open(os.path.join(source, 'index.html'), encoding='utf-8') as f:
        page = f.read()
    info = json.dumps({'version': version, 'sizes': sizes}, separators=(',', ':'))
    if '{/*CRYSTAL_SITE*/}' not in page:
        sys.exit('make_site.py: index.html has no {/*CRYSTAL_SITE*/}')
    write_if_changed(os.path.join(site, 'index.html'),
                     page.replace('{/*CRYSTAL_SITE*/}', info).encode('utf-8'))

    with open(os.path.join(source, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    missing = [n for n in KEPT if n not in sizes and n not in ('./', 'index.html')]
    if missing:
        sys.exit('make_site.py: the site lacks ' + ', '.join(missing))
    worker = worker.replace('@CRYSTAL_VERSION@', version).replace(
        '@CRYSTAL_PRECACHE@', json.dumps(KEPT))
    write_if_changed(os.path.join(site, 'sw.js'), worker.encode('utf-8'))

    # The gzip copies, where they save a tenth or more; a copy no longer worth it goes.
    for n in names + ['index.html', 'sw.js']:
        path = os.path.join(site, n)
        gz = path + '.gz'
        if not n.endswith(COMPRESSED):
            continue
        if os.path.exists(gz) and os.path.getmtime(gz) >= os.path.getmtime(path):
            continue
        with open(path, 'rb') as f:
            data = f.read()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) <= 0.9 * len(data):
            write_if_changed(gz, packed)
            os.utime(gz)
        elif os.path.exists(gz):
            os.remove(gz)
    print('web: %s of %.1f MB before the music (%.1f MB music)' % (
        version, sum(s for n, s in sizes.items() if not n.startswith('audio/')) / 1e6,
        sum(s for n, s in sizes.items() if n.startswith('audio/')) / 1e6))


if __name__ == '__main__':
    main()
