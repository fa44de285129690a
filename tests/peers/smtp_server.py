#!/usr/bin/python3
"""A loopback SMTP server (aiosmtpd) that insists on STARTTLS and a login.

--cert/--key: the server's certificate; STARTTLS comes before AUTH and MAIL, or with
--implicit-tls, TLS from the first byte.
--user/--password: the one login that works.
--refuse ADDRESS: MAIL FROM this address ("" for the empty sender) is refused with 550.
--out DIR: each message received is written there as <n>.eml (the bytes as received) and
<n>.json (envelope and the headers and body as Python's email parser reads them).
Prints READY once it listens on 127.0.0.1:--port.
"""
import argparse
import email
import email.policy
import json
import os
import ssl
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, args):
        self.args = args

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        # The empty sender arrives as "" or "<>", depending on how the client wrote it.
        if self.args.refuse is not None and (address or "").strip("<>") == self.args.refuse:
            return "550 5.7.1 Sender address rejected"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        count = len([f for f in os.listdir(self.args.out) if f.endswith(".eml")])
        base = os.path.join(self.args.out, str(count + 1))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        sender = message["From"].addresses[0] if message["From"] else None
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from_name": sender.display_name if sender else "",
            "from_address": sender.addr_spec if sender else "",
            "to": str(message["To"]),
            "reply_to": str(message["Reply-To"]),
            "receipt_to": str(message["Disposition-Notification-To"]),
            "subject": str(message["Subject"]),
            "body": message.get_content(),
        }
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(summary, f)
        return "250 Message accepted for delivery"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--refuse")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        if (isinstance(auth_data, LoginPassword)
                and auth_data.login == args.user.encode()
                and auth_data.password == args.password.encode()):
            return AuthResult(success=True)
        # handled=False lets the server answer 535; handled=True would leave the client waiting.
        return AuthResult(success=False, handled=False)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    if args.implicit_tls:
        # aiosmtpd counts only STARTTLS as TLS for auth_require_tls; here every byte is TLS.
        security = {"ssl_context": context, "auth_require_tls": False}
    else:
        security = {"tls_context": context, "require_starttls": True, "auth_require_tls": True}
    controller = Controller(Handler(args), hostname="127.0.0.1", port=args.port,
                            authenticator=authenticator, auth_required=True,
                            decode_data=False, **security)
    controller.start()
    print("READY", flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    controller.stop()


if __name__ == "__main__":
    main()
