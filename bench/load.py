#!/usr/bin/env python3
"""Fresh-process table load benchmark.

Generates one table file of about 25 MB (20 columns; commas, quotes, line breaks and accented
letters in some cells) and loads it once per fresh process, side by side with Python's csv
reader and LibreOffice Calc's headless CSV import of the same file. Reports the throughput
(file size / wall time from exec to exit, best of the runs) and the peak resident memory.
Run it on a quiet machine: scripts/bench-load [runs]. LibreOffice is installed on demand
(Debian package libreoffice-calc-nogui) when it is missing; it is never needed by the build.
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOADER = os.path.join(ROOT, "build", "load_table")
COLUMNS = 20
TARGET_BYTES = 25 * 1000 * 1000

WORDS = ("alpha bravo charlie delta echo foxtrot golf hotel india juliett kilo lima mike "
         "november oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee zulu "
         "Café Zoë crème Ærø").split()


def cell(rng):
    def words(n):
        return " ".join(rng.choice(WORDS) for _ in range(n))
    kind = rng.randrange(100)
    if kind < 55:
        return words(rng.randint(1, 3))
    if kind < 65:
        return str(rng.randrange(1000000))
    if kind < 70:
        return f"{rng.randrange(1000)}.{rng.randrange(100):02d} €"
    if kind < 78:
        return ""
    if kind < 86:
        return words(1) + ", " + words(2)
    if kind < 92:
        return words(1) + ' "' + words(1) + '" ' + words(1)
    if kind < 97:
        return words(2) + "\r\n" + words(3)
    return '"' + words(1) + '", ' + words(2)


def encode(c):
    if c and not any(ch in c for ch in ',"\r\n') and not c.startswith(" "):
        return c
    return '"' + c.replace('"', '""') + '"'


def write_table(path):
    rng = random.Random(25)
    size = 0
    with open(path, "w", encoding="utf-8", newline="") as out:
        header = ",".join(f"Column {c + 1}" for c in range(COLUMNS)) + "\r\n"
        out.write(header)
        while size < TARGET_BYTES:
            line = ",".join(encode(cell(rng)) for _ in range(COLUMNS)) + "\r\n"
            out.write(line)
            size += len(line.encode("utf-8"))
    return os.path.getsize(path)


def run(command, env=None):
    """Wall seconds from exec to exit and the peak resident MB of the process tree."""
    began = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=env)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - began
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise SystemExit(f"{command[0]} failed: {process.stderr.read().decode(errors='replace')}")
    return seconds, usage.ru_maxrss / 1024


def libreoffice():
    program = shutil.which("soffice") or shutil.which("libreoffice")
    if program:
        return program
    print("installing libreoffice-calc-nogui (apt-get) ...", flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "install", "-y", "--no-install-recommends",
                           "libreoffice-calc-nogui"], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    return shutil.which("soffice")


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    if not os.path.exists(LOADER):
        raise SystemExit("build the benchmarks first (scripts/build)")
    with tempfile.TemporaryDirectory(prefix="duv-load-") as work:
        table = os.path.join(work, "table.csv")
        size = write_table(table)
        office_profile = "file://" + os.path.join(work, "office-profile")
        readers = [
            ("DUV Belvix LoadTable", [LOADER, table, str(COLUMNS)]),
            ("Python csv", [sys.executable, "-c",
                            "import csv, sys\n"
                            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                            "    rows = list(csv.reader(f))", table]),
            ("LibreOffice Calc", [libreoffice(), "--headless", "--norestore",
                                  f"-env:UserInstallation={office_profile}",
                                  "--infilter=CSV:44,34,76,1", "--convert-to", "csv",
                                  "--outdir", os.path.join(work, "office-out"), table]),
        ]
        # LibreOffice's first start builds its profile; that is not part of a load.
        run(readers[2][1])
        print(f"One load of a {size / 1e6:.1f} MB table ({COLUMNS} columns) in a fresh process, "
              f"best of {runs} (memory: median peak resident)")
        for name, command in readers:
            run(command)  # the file and the program in the page cache
            results = [run(command) for _ in range(runs)]
            best = min(seconds for seconds, _ in results)
            peak = statistics.median(mb for _, mb in results)
            print(f"  {name:22} {best:6.2f} s  {size / 1e6 / best:7.1f} MB/s  "
                  f"peak resident {peak:7.1f} MB = {peak * 1024 * 1024 / size:4.1f} x the file")
        print("  LibreOffice's figure includes writing the table back out as CSV "
              "(a headless import has no load-only mode).")
        print("  targets: LoadTable >= 250 MB/s and <= 3 x the file resident")


if __name__ == "__main__":
    main()
