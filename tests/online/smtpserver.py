#!/usr/bin/python3
"""A loopback SMTP server for the mail tests, on aiosmtpd.

Listens on four ports of 127.0.0.1 chosen by the system and prints them as one JSON line:
  starttls  plain connection offering STARTTLS, AUTH only after it
  implicit  TLS from the first byte, AUTH
  plain     no TLS, no AUTH
  silent    accepts and never says a word
Every message accepted is parsed back and written to OUTDIR/<n>.json. Recipients steer it:
"refused@..." is refused at RCPT, a message to "drop@..." gets the connection closed instead
of an answer. It ends when its standard input closes.
"""
import asyncio
import base64
import json
import os
import ssl
import sys
import warnings
from email import policy
from email.parser import BytesParser

from aiosmtpd.smtp import SMTP, AuthResult

USER = b"sender@example.test"
PASSWORD = b"s3cret pass\xc3\xa9"
SIZE_LIMIT = 1024 * 1024


class Handler:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        with open(os.path.join(self.outdir, "rcpt.log"), "a", encoding="utf-8") as f:
            f.write(address + "\n")
        if address.startswith("refused@"):
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(r.startswith("drop@") for r in envelope.rcpt_tos):
            server.transport.abort()
            return "451 never sent"
        self.count += 1
        msg = BytesParser(policy=policy.default).parsebytes(envelope.original_content)
        parts = []
        for part in msg.walk():
            if part.is_multipart():
                continue
            parts.append({
                "content_type": part.get_content_type(),
                "charset": part.get_content_charset(),
                "encoding": part.get("Content-Transfer-Encoding", ""),
                "disposition": part.get_content_disposition(),
                "filename": part.get_filename(),
                "description": str(part.get("Content-Description", "")),
                "data": base64.b64encode(part.get_payload(decode=True)).decode(),
            })
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None or server.transport.get_extra_info("sslcontext") is not None,
            "authenticated": session.authenticated,
            "headers": [[k, str(v)] for k, v in msg.items()],
            "top_type": msg.get_content_type(),
            "parts": parts,
        }
        path = os.path.join(self.outdir, "%d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.rename(path + ".tmp", path)
        return "250 2.0.0 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == USER and auth_data.password == PASSWORD
    return AuthResult(success=ok, handled=False)


async def main(cert, key, outdir):
    loop = asyncio.get_running_loop()
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    handler = Handler(outdir)
    held = []  # the silent port's connections stay open

    def smtp(**kw):
        return lambda: SMTP(handler, loop=loop, data_size_limit=SIZE_LIMIT,
                            authenticator=authenticator, hostname="mail.example.test", **kw)

    servers = {
        "starttls": await loop.create_server(smtp(tls_context=context), "127.0.0.1", 0),
        "implicit": await loop.create_server(smtp(auth_require_tls=False), "127.0.0.1", 0,
                                             ssl=context),
        "plain": await loop.create_server(
            lambda: SMTP(handler, loop=loop, data_size_limit=SIZE_LIMIT), "127.0.0.1", 0),
        "silent": await asyncio.start_server(lambda r, w: held.append(w), "127.0.0.1", 0),
    }
    ports = {name: s.sockets[0].getsockname()[1] for name, s in servers.items()}
    print(json.dumps(ports), flush=True)
    stdin_closed = asyncio.Event()
    loop.add_reader(sys.stdin.fileno(),
                    lambda: sys.stdin.buffer.read1(4096) or stdin_closed.set())
    await stdin_closed.wait()


if __name__ == "__main__":
    warnings.simplefilter("ignore", DeprecationWarning)  # aiosmtpd about its own login_data
    asyncio.run(main(*sys.argv[1:4]))
