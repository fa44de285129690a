#!/usr/bin/python3
"""A loopback HTTP(S) server that answers every GET with one recorded answer.

--body/--body-file give the answer's body, --status its status, --content-type its type.
--hang reads the request and never answers. --redirect answers 302 to the given address.
--cert/--key serve HTTPS with that certificate. --log appends
"<path>\t<user agent>\t<cache control>" per request to a file. Prints READY once it listens
on 127.0.0.1:--port.
"""
import argparse
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def make_handler(args, body):
    lock = threading.Lock()

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *unused):
            pass

        def do_GET(self):
            if args.log:
                with lock, open(args.log, "a", encoding="utf-8") as log:
                    log.write("%s\t%s\t%s\n" % (self.path, self.headers.get("User-Agent", ""),
                                                 self.headers.get("Cache-Control", "")))
            if args.hang:
                time.sleep(3600)
                return
            if args.redirect:
                self.send_response(302)
                self.send_header("Location", args.redirect)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(args.status)
            self.send_header("Content-Type", args.content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--body", default="")
    parser.add_argument("--body-file")
    parser.add_argument("--status", type=int, default=200)
    parser.add_argument("--content-type", default="text/html; charset=utf-8")
    parser.add_argument("--hang", action="store_true")
    parser.add_argument("--redirect")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--log")
    args = parser.parse_args()

    if args.body_file:
        with open(args.body_file, "rb") as f:
            body = f.read()
    else:
        body = args.body.encode("utf-8")

    server = ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(args, body))
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("READY", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
