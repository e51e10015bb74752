#!/usr/bin/env python3
"""Protocol input that no interface should send but that must not harm the
engine: over-long lines, blank lines, stray bytes, a missing last line end,
the end of input without quit, and the interrupt signal.

usage: test_xboard_input.py ENGINE
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

EXIT_LINES = "Book memory freed.\nTransposition table memory freed.\n"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def protocol_output(engine, data, work):
    """Output after the console hands over to the protocol, and the exit status."""
    r = subprocess.run([engine], input=b"xboard\n" + data, capture_output=True, cwd=work, timeout=300)
    out = r.stdout.decode("latin-1")
    return out[out.index("Glimmerdrake> ") + len("Glimmerdrake> "):], r.returncode


def main():
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as bin_dir:
        # A copy of its own: the build puts the tree's settings file and book
        # beside the built program, and this test wants neither.
        engine = shutil.copy2(os.path.abspath(sys.argv[1]), os.path.join(bin_dir, "glimmerdrake"))
        # A line longer than the buffer: its first 254 characters count, the
        # rest is dropped rather than read as further lines.
        for length in (300, 100000):
            out, rc = protocol_output(engine, b"z" * length + b"\nquit\n", work)
            check(out == "\nError (unknown command): " + "z" * 254 + "\n" + EXIT_LINES,
                  "long line of %d: %r" % (length, out[:400]))
            check(rc == 0, "long line: exit status %d" % rc)

        # The move text is the line's start, however long the line is.
        out, _ = protocol_output(engine, b"force\ne2e4" + b"x" * 500 + b"\ne7e5\nquit\n", work)
        check("Error" not in out, "long move line: %r" % out)

        # A relayed long told keeps the kept part and its line end.
        out, _ = protocol_output(engine, b"told " + b"a" * 600 + b"\nquit\n", work)
        check(out == "\ntellics kibitz " + "a" * 249 + "\n\ntellics draw\n" + EXIT_LINES,
              "long told: %r" % out[:400])

        # Blank lines say nothing; a command without its number changes nothing
        # and reuses nothing; stray bytes are an unknown command.
        out, _ = protocol_output(
            engine, b"\n  \n\t\r\n\r\nsd 1\nsd\nsd x\nst\ntime\nsd 99999999999999999999 7\nsd 1\n"
            b"force\ngo\n\xff\x01\nquit\n", work)
        check(out.count("\n1 ") == 1 and "\n2 " not in out and "move " in out,
              "missing numbers: %r" % out)
        check("Error (unknown command): \xff\x01\n" in out, "stray bytes: %r" % out)
        # A NUL ends the word as it ends any C string; the line is still one line.
        out, rc = protocol_output(engine, b"\x00zz\nquit\n", work)
        check(rc == 0 and out == "\nError (unknown command): \n" + EXIT_LINES, "NUL: %d %r" % (rc, out))

        # End of input without quit, and a last line without its line end: the
        # line is still read, then the protocol ends as quit does.
        out, rc = protocol_output(engine, b"new\nsd 1\ne2e4", work)
        check(rc == 0 and "move " in out and out.endswith(EXIT_LINES), "end of input: %d %r" % (rc, out))

        # The interrupt signal is ignored once the protocol runs.
        p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=work)
        p.stdin.write(b"xboard\nprotover 2\n")
        p.stdin.flush()
        line = ""
        while not line.startswith("feature ics=1"):
            line = p.stdout.readline().decode("latin-1")
            if not line:
                break
        p.send_signal(signal.SIGINT)
        time.sleep(0.2)
        out, _ = p.communicate(b"protover 2\nquit\n", timeout=60)
        out = out.decode("latin-1")
        check(p.returncode == 0 and out.startswith("feature myname") and out.endswith(EXIT_LINES),
              "SIGINT: %d %r" % (p.returncode, out))

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
