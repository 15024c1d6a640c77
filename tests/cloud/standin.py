#!/usr/bin/env python3
"""Stand-in cloud for the runtime's tests, on loopback only.

    python3 standin.py [--port 0] [--https] [--state-dir DIR] [--seed FILE]
                       [--scramble M,A] [--print-mails] [--verbose]

When ready it prints one JSON line on stdout:

    {"port": P, "http_port": H, "https_port": S, "ca": "/path/ca.pem", "control": "http://127.0.0.1:H/control/",
     "control_token": T, "mismatch_https_port": M, "stranger_ca": "/path/stranger-ca.pem"}

Every call of the control API must carry the header X-Control-Token with T, a
secret made at start: the listeners take any local connection, and the control
API plants replies and reads codes and tokens. With --print-mails the codes the
cloud would send by e-mail (activation, password reset) are printed on stderr
as they are made.

"port" is the HTTPS port with --https, else the HTTP port; the listeners serve
every route. With --https a third listener ("mismatch_https_port") presents a
certificate from the same CA for another host name, and "stranger_ca" is a CA
that signed nothing here: both exist so that tests can show the client's
certificate checks refusing them. It stops on SIGTERM or SIGINT, and when its
standard input is a pipe that is closed.
"""

import argparse
import json
import os
import secrets
import shutil
import signal
import stat
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import certs  # noqa: E402
import fixtures  # noqa: E402
import server  # noqa: E402
import textcipher  # noqa: E402


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="Stand-in cloud for tests (loopback only).")
    parser.add_argument("--port", type=int, default=0, help="main port (0: any free port)")
    parser.add_argument("--https", action="store_true", help="serve HTTPS too, with a CA made now")
    parser.add_argument("--state-dir", help="folder for the database, certificates and media (default: temporary)")
    parser.add_argument("--seed", help="JSON seed file loaded at start and on every reset")
    parser.add_argument("--scramble", default="%d,%d" % (fixtures.SCRAMBLE_MULTIPLIER, fixtures.SCRAMBLE_ADDEND),
                        help="multiplier,addend of the account-value scramble")
    parser.add_argument("--print-mails", action="store_true",
                        help="print the codes the cloud would send by e-mail on stderr")
    parser.add_argument("--verbose", action="store_true", help="log method, path and status on stderr")
    return parser.parse_args(argv)


def _watch_stdin(stop):
    mode = os.fstat(sys.stdin.fileno()).st_mode
    if not (stat.S_ISFIFO(mode) or stat.S_ISSOCK(mode)):
        return
    def watch():
        # os.read holds no interpreter lock on stdin, so exiting while it waits is safe.
        while os.read(sys.stdin.fileno(), 4096):
            pass
        stop.set()
    threading.Thread(target=watch, daemon=True).start()


def _print_mail(address, what, code):
    sys.stderr.write("stand-in cloud: mail to %s: %s %s\n" % (address, what, code))
    sys.stderr.flush()


def main(argv=None):
    args = parse_arguments(argv)
    multiplier, addend = (int(x) for x in args.scramble.split(","))
    seed = {}
    if args.seed:
        with open(args.seed, encoding="utf-8") as f:
            seed = json.load(f)

    temporary = args.state_dir is None
    state_dir = tempfile.mkdtemp(prefix="standin-") if temporary else os.path.abspath(args.state_dir)
    os.makedirs(state_dir, exist_ok=True)
    listeners, started = [], []
    try:
        control_token = secrets.token_urlsafe(24)
        app = server.StandIn(state_dir, seed, textcipher.Scrambler(multiplier, addend), args.verbose,
                             control_token=control_token, mail_out=_print_mail if args.print_mails else None)
        ca = stranger_ca = mismatch = None
        if args.https:
            paths = certs.make_certificates(state_dir)
            ca, stranger_ca = paths["ca.pem"], paths["stranger-ca.pem"]
            secure = server.Listener(app, args.port, server.tls_context(paths["server.pem"], paths["server.key"]))
            mismatch = server.Listener(app, 0, server.tls_context(paths["mismatch.pem"], paths["mismatch.key"]))
            plain = server.Listener(app, 0)
            listeners = [secure, plain, mismatch]
        else:
            plain = server.Listener(app, args.port)
            secure = None
            listeners = [plain]
        app.info = {"port": (secure or plain).server_port, "http_port": plain.server_port,
                    "https_port": secure.server_port if secure else None, "ca": ca,
                    "mismatch_https_port": mismatch.server_port if mismatch else None, "stranger_ca": stranger_ca,
                    "control": "http://127.0.0.1:%d%s" % (plain.server_port, fixtures.CONTROL_PREFIX),
                    "control_token": control_token,
                    "state_dir": state_dir, "scramble": [multiplier, addend]}
        for listener in listeners:
            server.serve(listener)
            started.append(listener)

        stop = threading.Event()
        for sig in (signal.SIGTERM, signal.SIGINT):
            signal.signal(sig, lambda *_: stop.set())
        _watch_stdin(stop)
        print(json.dumps(app.info), flush=True)
        while not stop.wait(0.1):
            pass
    finally:
        for listener in started:
            listener.shutdown()
        for listener in listeners:
            listener.server_close()
        if temporary:
            shutil.rmtree(state_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
