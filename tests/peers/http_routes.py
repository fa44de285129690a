#!/usr/bin/python3
"""A loopback HTTP server that replays recorded answers chosen by the request.

--routes names a JSON file: a list of routes tried in order, each
{"match": "<text the path and query must contain>", "status": 200, "type": "...",
 "body": "<text>" or "body_file": "<path>", "drop": false}. "drop" closes the connection
without answering; "{PORT}" in a body becomes the server's port. A request no route
matches gets 404. --log appends each path to a file.
Prints READY once it listens on 127.0.0.1:--port.
"""
import argparse
import json

from http_peer import QuietHandler, serve


def make_handler(routes, log, port):
    class Handler(QuietHandler):
        def do_GET(self):
            if log:
                with open(log, "a", encoding="utf-8") as out:
                    out.write(self.path + "\n")
            for route in routes:
                if route["match"] in self.path:
                    break
            else:
                route = {"status": 404, "body": "not found"}
            if route.get("drop"):
                self.close_connection = True
                self.connection.close()
                return
            if "body_file" in route:
                with open(route["body_file"], "rb") as f:
                    body = f.read()
            else:
                body = route.get("body", "").replace("{PORT}", str(port)).encode("utf-8")
            self.answer(route.get("status", 200), body,
                        route.get("type", "application/json; charset=utf-8"))

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--routes", required=True)
    parser.add_argument("--log")
    args = parser.parse_args()
    with open(args.routes, encoding="utf-8") as f:
        routes = json.load(f)
    serve(args.port, make_handler(routes, args.log, args.port))


if __name__ == "__main__":
    main()
