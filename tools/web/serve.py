#!/usr/bin/env python3
"""Serves the built page (build/web/site) as a static host should.

    serve.py [--port PORT] [--bind ADDRESS] [--rate BYTES_PER_S] [--latency MS] SITE_DIR

- A file with a pre-compressed copy beside it (NAME.br, NAME.gz, written by the
  build) is sent compressed when the browser accepts it, with
  "Content-Encoding" and "Vary: Accept-Encoding".
- Files named by their content's hash (pawvale.<16 hex>.js, .wasm, .data) are
  kept by browsers for a year ("immutable"); everything else (index.html,
  sw.js, the manifest, the icon) with "no-cache", so a new build is seen on the
  next visit. ETags come from the contents, not the file times.
- --rate and --latency pace the answers like a slow line (the benchmark's
  slow 4G: 200 kB/s shared by all answers, 150 ms before each one).
Port 0 picks a free one; the port is printed as "port N".
"""

import argparse
import hashlib
import http.server
import mimetypes
import os
import re
import threading
import time
import urllib.parse

HASHED = re.compile(r"^pawvale\.[0-9a-f]{16}\.")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png",
}


class Line:
    """A line of a given speed that every answer shares."""

    def __init__(self, rate):
        self.rate = rate
        self.lock = threading.Lock()
        self.free_at = time.monotonic()

    def send(self, out, data):
        chunk = 8192
        for i in range(0, len(data), chunk):
            piece = data[i : i + chunk]
            if self.rate:
                with self.lock:
                    start = max(self.free_at, time.monotonic())
                    self.free_at = start + len(piece) / self.rate
                    wait = self.free_at - time.monotonic()
                if wait > 0:
                    time.sleep(wait)
            out.write(piece)


def make_handler(site, line, latency):
    etags = {}

    def etag_of(path):
        st = os.stat(path)
        key = (path, st.st_size, st.st_mtime_ns)
        if key not in etags:
            with open(path, "rb") as f:
                etags[key] = '"' + hashlib.sha256(f.read()).hexdigest()[:20] + '"'
        return etags[key]

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def do_HEAD(self):
            self.answer(body=False)

        def do_GET(self):
            self.answer(body=True)

        def answer(self, body):
            if latency:
                time.sleep(latency / 1000)
            name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/") or "index.html"
            path = os.path.realpath(os.path.join(site, name))
            if not path.startswith(os.path.realpath(site) + os.sep) or not os.path.isfile(path):
                self.send_error(404)
                return
            accepted = [a.split(";")[0].strip() for a in self.headers.get("Accept-Encoding", "").split(",")]
            encoding, sent = None, path
            for enc, ext in (("br", ".br"), ("gzip", ".gz")):
                if enc in accepted and os.path.isfile(path + ext):
                    encoding, sent = enc, path + ext
                    break
            tag = etag_of(sent)
            self.send_response(304 if self.headers.get("If-None-Match") == tag else 200)
            base = os.path.basename(path)
            ext = os.path.splitext(base)[1]
            self.send_header("Content-Type", TYPES.get(ext) or mimetypes.guess_type(base)[0] or "application/octet-stream")
            if HASHED.match(base):
                self.send_header("Cache-Control", "public, max-age=31536000, immutable")
            else:
                self.send_header("Cache-Control", "no-cache")
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            if encoding:
                self.send_header("Content-Encoding", encoding)
            if self.headers.get("If-None-Match") == tag:
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(sent, "rb") as f:
                data = f.read()
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            if body:
                try:
                    line.send(self.wfile, data)
                except (BrokenPipeError, ConnectionResetError):
                    pass

    return Handler


def main():
    parser = argparse.ArgumentParser(description="Serves the built page with compression and cache headers.")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--rate", type=float, default=0, help="bytes per second shared by all answers (0: no limit)")
    parser.add_argument("--latency", type=float, default=0, help="milliseconds before each answer")
    args = parser.parse_args()
    handler = make_handler(args.site, Line(args.rate), args.latency)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    server.daemon_threads = True
    print(f"Serving {args.site} on {args.bind} port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
