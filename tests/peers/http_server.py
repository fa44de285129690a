#!/usr/bin/python3
"""A loopback HTTP(S) server that answers every GET with one recorded answer.

--body/--body-file give the answer's body, --status its status, --content-type its type.
--hang reads the request and never answers. --redirect answers 302 to the given address.
--cert/--key serve HTTPS with that certificate. --log appends
"<path>\t<user agent>\t<cache control>" per request to a file. Prints READY once it listens
on 127.0.0.1:--port.
"""
import argparse
import threading
import time

from http_peer import QuietHandler, serve


def make_handler(args, body):
    lock = threading.Lock()

    class Handler(QuietHandler):
        def do_GET(self):
            if args.log:
                with lock, open(args.log, "a", encoding="utf-8") as log:
                    log.write("%s\t%s\t%s\n" % (self.path, self.headers.get("User-Agent", ""),
                                                 self.headers.get("Cache-Control", "")))
            if args.hang:
                time.sleep(3600)
                return
            if args.redirect:
                self.answer(302, b"", headers=[("Location", args.redirect)])
                return
            self.answer(args.status, body, args.content_type)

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

    serve(args.port, make_handler(args, body), args.cert, args.key)


if __name__ == "__main__":
    main()
