#!/usr/bin/python3
"""A loopback HTTP server for the update tests: the vendor's site, served from a folder.

Usage: updateserver.py ROOT [CERT KEY]. Serves ROOT on a port of 127.0.0.1 chosen by the
system (over TLS with CERT and KEY when given) and prints the port as one JSON line. A file
NAME that has a neighbour NAME.cut is answered with its full length announced and only half
of its bytes sent before the connection closes; one with NAME.slow comes in small pieces,
a tenth of a second apart; one with NAME.status is answered with the status that file holds
(an error page that still carries NAME's bytes); a request for NAME where NAME.redirect
exists is redirected to the address that file holds. It ends when its standard input closes.
"""
import http.server
import json
import os
import ssl
import sys
import threading
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=sys.argv[1], **kwargs)

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.exists(path + ".redirect"):
            with open(path + ".redirect", encoding="utf-8") as f:
                target = f.read().strip()
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        slow = os.path.exists(path + ".slow")
        cut = os.path.exists(path + ".cut")
        status = 200
        if os.path.exists(path + ".status"):
            with open(path + ".status", encoding="utf-8") as f:
                status = int(f.read())
        if os.path.isfile(path) and (slow or cut or status != 200):
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            sent = body[: len(body) // 2] if cut else body
            piece = 4096 if slow else max(len(sent), 1)
            for start in range(0, len(sent), piece):
                self.wfile.write(sent[start : start + piece])
                self.wfile.flush()
                if slow:
                    time.sleep(0.1)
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
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(json.dumps({"port": server.server_address[1]}), flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
