#!/usr/bin/env python3
"""Serves the browser's site on the loopback as a web server should: .wasm as application/wasm,
the gzip copy of a file (made by make_site.py) to a browser that accepts it, and every file
checked again with the server before a browser uses its own copy.

usage: serve.py [--port N] SITE_DIR
"""
import argparse
import functools
import http.server
import os


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                      '.webmanifest': 'application/manifest+json', '.js': 'text/javascript'}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        self._gzip = False
        self._type = self.guess_type(path)
        self._gzip = (os.path.isfile(path + '.gz') and
                      'gzip' in self.headers.get('Accept-Encoding', ''))
        if self._gzip:
            self.path = self.path.split('?', 1)[0].split('#', 1)[0]
            if self.path.endswith('/'):
                self.path += 'index.html'
            self.path += '.gz'
        return super().send_head()

    def guess_type(self, path):
        if getattr(self, '_gzip', False):
            return self._type
        return super().guess_type(path)

    def end_headers(self):
        if getattr(self, '_gzip', False):
            self.send_header('Content-Encoding', 'gzip')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--port', type=int, default=8026)
    parser.add_argument('site')
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.site)
    with http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler) as server:
        server.serve_forever()


if __name__ == '__main__':
    main()
