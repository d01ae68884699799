#!/usr/bin/python3
"""A loopback HTTP server for the update tests: the vendor's site, served from a folder.

Serves ROOT on a port of 127.0.0.1 chosen by the system and prints the port as one JSON line.
A file NAME that has a neighbour NAME.cut is answered with its full length announced and
only half of its bytes sent before the connection closes. It ends when its standard input
closes.
"""
import http.server
import json
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=sys.argv[1], **kwargs)

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path) and os.path.exists(path + ".cut"):
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A client that hangs up (a cancelled download) is no fault of the server.
        pass


def main():
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(json.dumps({"port": server.server_address[1]}), flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
