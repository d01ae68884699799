#!/usr/bin/python3
"""A loopback HTTP(S) server for the tests of the HTTP client, the Facebook sharing and the
translation downloads.

    httpserver.py FOLDER

Serves the files of FOLDER/site (GET) and plays the Graph API and the login dialog, which
hands the login's state back with the token as Facebook does. Listens on two ports of
127.0.0.1 chosen by the system, plain and TLS (a self-signed certificate made with openssl
into FOLDER), and prints one JSON line: {"http": port, "https": port, "ca": path}.
Every request to the Graph API is written to FOLDER/requests.json, parsed back. It ends when
its standard input closes.

Paths that misbehave on purpose:
  /redirect/N        a chain of N redirects ending at /hello.txt
  /tohttp            (on TLS) a redirect to the plain port
  /status/N          answers status N
  /announce-big      announces 500 MB and sends 1 KB
  /stream/N          N bytes in chunks, no length announced
  /cut/N             announces 2*N bytes, sends N and closes the connection
  /stall             sends the headers and then nothing for 30 s
  /translations/Cut.clf, /translations/Huge.clf   as /cut/4000 and /stream/300000
"""
import json
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
from email import policy
from email.parser import BytesParser
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FOLDER = sys.argv[1]
SITE = os.path.join(FOLDER, "site")
APP_ID = "123456789012345"
APP_SECRET = "0123456789abcdef0123456789abcdef"
LOCK = threading.Lock()
STATE = {
    "expires_in": 5184000,   # seconds the login dialog gives its token
    "refuse": [],            # tokens the Graph API refuses
    "refuse_all": False,
    "exchange_body": None,   # replaces the token exchange's answer when set
    "post_status": 200,
    "logins": 0,
    "requests": [],
}


def record(entry):
    with LOCK:
        STATE["requests"].append(entry)
        path = os.path.join(FOLDER, "requests.json")
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(STATE["requests"], f)
        os.replace(path + ".tmp", path)


def multipart_fields(content_type, body):
    message = BytesParser(policy=policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
    fields = []
    for part in message.iter_parts():
        fields.append({
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_filename(),
            "content_type": part.get_content_type(),
            "data": part.get_payload(decode=True).hex(),
        })
    return fields


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", content_type="text/plain", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def json_answer(self, status, value):
        self.answer(status, json.dumps(value).encode(), "application/json")

    def misbehave(self, path):
        if path.startswith("/redirect/"):
            n = int(path.rsplit("/", 1)[1])
            target = "/hello.txt" if n <= 1 else "/redirect/%d" % (n - 1)
            self.answer(302, headers=[("Location", target)])
        elif path == "/tohttp":
            self.answer(302, headers=[("Location", "http://127.0.0.1:%d/hello.txt" % PORTS["http"])])
        elif path.startswith("/status/"):
            self.answer(int(path.rsplit("/", 1)[1]), b"<html>Server Error</html>", "text/html")
        elif path == "/announce-big":
            self.send_response(200)
            self.send_header("Content-Length", str(500 * 1024 * 1024))
            self.end_headers()
            self.wfile.write(b"x" * 1024)
            self.close_connection = True
        elif path.startswith("/stream/") or path == "/translations/Huge.clf":
            n = 300000 if path.endswith(".clf") else int(path.rsplit("/", 1)[1])
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            chunk = b"y" * 8192
            try:
                while n > 0:
                    piece = chunk[:n]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                    n -= len(piece)
                self.wfile.write(b"0\r\n\r\n")
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.close_connection = True
        elif path.startswith("/cut/") or path == "/translations/Cut.clf":
            n = 4000 if path.endswith(".clf") else int(path.rsplit("/", 1)[1])
            self.send_response(200)
            self.send_header("Content-Length", str(2 * n))
            self.end_headers()
            self.wfile.write(b"z" * n)
            self.wfile.flush()
            self.close_connection = True
        elif path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "10")
            self.end_headers()
            self.wfile.flush()
            time.sleep(30)
            self.close_connection = True
        else:
            return False
        return True

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qsl(url.query, keep_blank_values=True)
        if self.misbehave(url.path):
            return
        if url.path == "/control":
            with LOCK:
                for key, value in query:
                    STATE[key] = json.loads(value)
            return self.answer(200, b"ok")
        if url.path == "/dialog/oauth/":
            return self.login(url.query, query)
        if url.path == "/oauth/access_token":
            record({"path": url.path, "query": query})
            with LOCK:
                body = STATE["exchange_body"]
            if body is not None:
                return self.answer(200, body.encode(), "text/html")
            token = dict(query).get("fb_exchange_token", "")
            return self.json_answer(200, {"access_token": "LONG-" + token, "token_type": "bearer",
                                          "expires_in": 5183944})
        path = os.path.realpath(os.path.join(SITE, urllib.parse.unquote(url.path).lstrip("/")))
        if not path.startswith(os.path.realpath(SITE) + os.sep) or not os.path.isfile(path):
            return self.answer(404, b"not found")
        with open(path, "rb") as f:
            self.answer(200, f.read(), "application/octet-stream")

    def login(self, raw_query, query):
        keys = [k for k, _ in query]
        values = dict(query)
        with LOCK:
            STATE["logins"] += 1
            token = "TOKEN%d" % STATE["logins"]
            expires = STATE["expires_in"]
        record({"path": "/dialog/oauth/", "raw_query": raw_query, "query": query})
        asked = ["client_id", "redirect_uri", "response_type", "scope"]
        if keys not in (asked, asked + ["state"]) \
                or values["client_id"] != APP_ID or values["response_type"] != "token":
            return self.answer(400, b"bad login request")
        target = "%s#access_token=%s&expires_in=%d" % (values["redirect_uri"], token, expires)
        if "state" in values:
            target += "&state=" + urllib.parse.quote(values["state"], safe="")
        self.answer(302, headers=[("Location", target)])

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        content_type = self.headers.get("Content-Type", "")
        entry = {"path": url.path, "query": query, "content_type": content_type}
        if content_type.startswith("multipart/form-data"):
            entry["fields"] = multipart_fields(content_type, body)
        else:
            entry["body"] = body.hex()
        record(entry)
        token = query.get("access_token", "")
        with LOCK:
            refused = STATE["refuse_all"] or token in STATE["refuse"]
            status = STATE["post_status"]
        if refused:
            return self.json_answer(400, {"error": {
                "message": "Error validating access token", "type": "OAuthException",
                "code": 190}})
        if url.path not in ("/me/feed", "/me/photos"):
            return self.answer(404, b"not found")
        if status != 200:
            return self.answer(status, b"<html>Service Unavailable</html>", "text/html")
        self.json_answer(200, {"id": "10_%d" % len(STATE["requests"])})


def make_certificate():
    cert = os.path.join(FOLDER, "cert.pem")
    key = os.path.join(FOLDER, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=localhost", "-addext",
                    "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


PORTS = {}


def main():
    os.makedirs(SITE, exist_ok=True)
    cert, key = make_certificate()
    plain = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    secure = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    for server in (plain, secure):
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
    PORTS.update(http=plain.server_address[1], https=secure.server_address[1])
    print(json.dumps(dict(PORTS, ca=cert)), flush=True)
    sys.stdin.buffer.read()


if __name__ == "__main__":
    main()
