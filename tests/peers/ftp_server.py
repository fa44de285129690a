#!/usr/bin/python3
"""A loopback FTP server for the FTP client's tests.

Serves --root to one user (--user/--password) on 127.0.0.1:--port, active mode included.
With --hostile the name lists contain names that lead out of the client's folder.
Prints READY once it listens.
"""
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class HostileHandler(FTPHandler):
    """Lists a name with a path in it and one that Qt takes for a resource path, as a
    malicious server could."""

    def ftp_NLST(self, path):
        self.push_dtp_data(b"../evil\r\n:evil\r\ngood.txt\r\n", cmd="NLST")
        return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="duv")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--hostile", action="store_true")
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    handler = HostileHandler if args.hostile else FTPHandler
    handler.authorizer = authorizer
    # A failed login is answered at once; the client's test waits on nothing.
    handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", args.port), handler)
    print("READY", flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
