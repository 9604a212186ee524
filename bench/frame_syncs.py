#!/usr/bin/env python3
"""Counts the disk syncs of a run-screen session on a save file, and which
of them fall inside a frame of the game's thread.

Runs bench_run_session's file session under strace (or reads a trace made
with the same options) and prints the frames, the syncs inside frames, the
syncs of the game's thread outside frames and the syncs of other threads.
Exits with 1 when a frame synced.

  bench/frame_syncs.py build/bench/bench_run_session
  bench/frame_syncs.py --trace trace.txt
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

SYNCS = ("fsync", "fdatasync", "sync_file_range", "syncfs", "sync", "msync")
LINE = re.compile(r"^(\d+)\s+(?:<\.\.\. )?(\w+)\((.*)")


def trace(program):
    fd, path = tempfile.mkstemp(prefix="ostrel-syncs-", suffix=".txt")
    os.close(fd)
    calls = ",".join(SYNCS + ("access", "faccessat", "faccessat2"))
    subprocess.run(["strace", "-f", "-qq", "-o", path, "-e", "trace=" + calls, program,
                    "--benchmark_filter=OnFile"], check=True, stdout=subprocess.DEVNULL)
    return path


def count(path):
    game = None
    in_frame = False
    frames = in_frames = outside = others = 0
    slow = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LINE.match(line)
            if not m:
                continue
            tid, call, rest = int(m.group(1)), m.group(2), m.group(3)
            if game is None:
                game = tid  # the first thread to make a call is the process itself
            if call in ("access", "faccessat", "faccessat2"):
                if "ostrel-frame-begin" in rest:
                    in_frame = True
                    frames += 1
                elif "ostrel-frame-end" in rest:
                    in_frame = False
                continue
            if call not in SYNCS:
                continue
            if tid != game:
                others += 1
            elif in_frame:
                in_frames += 1
                slow.append(line.strip())
            else:
                outside += 1
    return frames, in_frames, outside, others, slow


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("program", nargs="?", help="bench_run_session to trace")
    ap.add_argument("--trace", help="a trace made already")
    args = ap.parse_args()
    if not args.trace and not args.program:
        ap.error("give the program or a trace")
    path = args.trace or trace(args.program)
    frames, in_frames, outside, others, slow = count(path)
    print(f"frames {frames}: syncs inside frames {in_frames}, on the game's thread outside frames {outside}, "
          f"on other threads {others}")
    for line in slow[:10]:
        print("  in a frame:", line)
    if not args.trace:
        os.remove(path)
    return 1 if in_frames else 0


if __name__ == "__main__":
    sys.exit(main())
