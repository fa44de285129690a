#!/usr/bin/env python3
"""Whole-program start-up benchmark.

Starts build/duvbelvix on a private Xvfb with private XDG folders, against an empty data root
and a large household, beside the floor (build/bare_window, a bare Qt Widgets main window), and measures the time from exec to the main window being mapped (best
and median of the runs), and the resident memory once it is; then closes it with SIGTERM.
Run it on a quiet machine: scripts/bench-startup [runs]. It needs xvfb (scripts/setup).
"""
import ctypes
import datetime
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(ROOT, "build", "duvbelvix")
# The floor: a bare Qt Widgets main window of the same size, timed on the same harness.
BARE_WINDOW = os.path.join(ROOT, "build", "bare_window")
DISPLAY = ":97"

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_char * 128)]


def x11():
    lib = ctypes.cdll.LoadLibrary("libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    lib.XPending.argtypes = [ctypes.c_void_p]
    lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                         ctypes.POINTER(XWindowAttributes)]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    return lib


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def write_table(path, header, rows):
    with open(path, "w", encoding="utf-8", newline="") as out:
        for row in [header] + rows:
            out.write(",".join(c if c and not any(ch in c for ch in ',"\r\n') else
                               '"' + c.replace('"', '""') + '"' for c in row) + "\r\n")


def words(rng, n):
    pool = ("the of and night river house star garden winter light stone city dream road "
            "silver music shadow ocean fire summer secret golden queen forest letter").split()
    return " ".join(rng.choice(pool) for _ in range(n))


def actors(rng):
    """Four to six names from a pool of 8,000 actors, as a movie lists them."""
    return ", ".join("%s Actor%d" % (rng.choice(("Ann", "Ben", "Cy", "Dee", "Eli", "Fay")), n)
                     for n in (rng.randrange(8000) for _ in range(rng.randint(4, 6))))


def comma_text(lines):
    """The recipe cells' encoding: lines joined with ",", quoted when they need it."""
    return ",".join('"' + line.replace('"', '""') + '"'
                    if any(ch in line for ch in ' ,"') or any(ord(ch) < 32 for ch in line)
                    else line for line in lines)


def recipe(rng):
    ingredients = [f"{rng.randint(1, 4)} cups {words(rng, 2)}" for _ in range(rng.randint(4, 12))]
    steps = [f"{n}. {words(rng, 12).capitalize()}." for n in range(1, rng.randint(3, 9))]
    return comma_text(["Ingredients:"] + ingredients + ["", "Directions:"] + steps)


def large_household(drive):
    """The tables of a large household: 20,000 movies, 10,000 books, 5,000 contacts, 5,000
    business contacts, 10,000 expenses, 5,000 book covers, 2,000 business cards, 1,000 scanned
    bills, 20,000 movie posters, 5,000 inventory items, 3,000 games, 20 vehicles, 500 car
    pictures, 2,000 actor profiles, 1,000 actor photos, 5,000 sports cards in five leagues,
    1,000 sports card pictures, 2,000 songs with lyrics, 300 singer pictures, 300 family
    birthdays with their photos, 3,000 music albums, 1,000 music pictures, 3,000 food and 1,000
    drink recipes with 800 and 300 pictures."""
    rng = random.Random(15)
    root = os.path.join(drive, "DUVCSV")
    movies = [[str(i), words(rng, 3).title(), str(1950 + i % 70), "01 Jan 2000", "Drama",
               words(rng, 2).title(), actors(rng), "7.5", "120 min", words(rng, 60),
               os.path.join(drive, "MoviePosters", f"poster{i}.jpg"), f"tt{i:07d}",
               words(rng, 2).title(),
               f"/media/movies/{i}.mp4", "USA", "English", words(rng, 4), ""]
              for i in range(1, 20001)]
    write_table(os.path.join(root, "Movie.csv"),
                ["#", "Movie Title", "Year", "Released", "Genre", "Director", "Actors", "Rating",
                 "Runtime", "Plot", "Poster", "IMDb", "Writer", "MP4 Path", "Country",
                 "Language", "Awards", "YouTube"], movies)
    books = [[str(i), words(rng, 3).title(), words(rng, 2).title(), "Fiction", "Penguin",
              "Paperback", "2001", "320", "9.99", words(rng, 80),
              os.path.join(root, "Book", f"cover{i % 5000}.jpg"), ""] for i in range(1, 10001)]
    write_table(os.path.join(root, "Book.csv"),
                ["#", "Book Title:", "Author:", "Subject:", "Publisher:", "Binding:",
                 "Released Date:", "Pages:", "Cost:", "Synopsis:", "Book Cover:", ""], books)
    contacts = [[words(rng, 2).title(), words(rng, 1).title(), "Springfield, IL",
                 f"{i} Main St", "USA", "62701", f"p{i}@example.org", "555-0100", "555-0101",
                 "", "", "", words(rng, 10), ""] for i in range(5000)]
    write_table(os.path.join(root, "Contacts_New.csv"),
                ["Full Name", "Company", "City/State", "Address", "Country", "Zip", "Email",
                 "Work", "Mobile", "Work Fax", "Home", "Web", "Notes", "Picture"], contacts)
    business = [[words(rng, 1).title(), words(rng, 1).title(), words(rng, 2).title(),
                 f"{i} Market St", "Springfield", "IL", "62701", "USA", "555-0100", "555-0102",
                 "555-0103", "", f"b{i}@example.org", "Buyer", words(rng, 12),
                 f"https://b{i}.example.org"] for i in range(5000)]
    write_table(os.path.join(root, "Contacts_Main_2022.csv"),
                ["First Name", "Last Name", "Company", "Address", "City", "State", "Zip",
                 "Country", "Work", "Work Fax", "Mobile", "Home", "Email", "Position", "Notes",
                 "Web"], business)
    expenses = [[words(rng, 1).title(), words(rng, 1).title(), "Jan, 05, 2024",
                 f"Feb, {1 + i % 28:02d}, 2024", str(1000 + i), "Visa", f"{i % 500}.{i % 100:02d}",
                 words(rng, 8)] for i in range(10000)]
    write_table(os.path.join(root, "Expences_Good.csv"),
                ["Payee:", "Category:", "Due Date:", "Date Paid:", "Account #:", "Paid By:",
                 "Ammount:", "Notes:"], expenses)
    cover = os.path.join(root, "Food", "Food.jpg")
    os.makedirs(os.path.join(root, "Doc_Images"), exist_ok=True)
    with open(os.path.join(root, "Doc_Images", "imagelist.txt"), "w", newline="") as out:
        for i in range(1000):
            shutil.copyfile(cover, os.path.join(root, "Doc_Images", f"bill{i}.jpg"))
            if i % 2 == 0:
                out.write(f"bill{i}.jpg\r\n")
    rooms = ["Kitchen", "Garage", "Office", "Living Room", "Attic", "Main Bedroom"]
    items = [[words(rng, 2).title(), f"M{i}", f"S{i:06d}", "Furniture", rooms[i % len(rooms)],
              "Me", "VISA", "Aug, 13, 2013", "Costco", "Good", "1", f"{i % 900 + 10}.00", "Yes",
              f"{i % 700 + 5}.00", "No", "", "12 Months",
              os.path.join(root, "Inventory", f"item{i % 500}.jpg"), words(rng, 8)]
             for i in range(5000)]
    write_table(os.path.join(root, "Home_Inventory.csv"),
                ["Item Name:", "Model #: :", "Serial No:", "Category:", "Location:", "Owner:",
                 "Purchase Method:", "Purchase Date:", "Purchased From", "Condition:",
                 "Quantity:", "Replacement Cost:", "Insured:", "Original Cost:", "Personal Use:",
                 "Weight:", "Warranty:", "Image", "Notes"], items)
    platforms = ["PC", "Switch", "Playstation 3", "DS Nintendo ", "Nintendo 64"]
    games = [[f"G{i:05d}", words(rng, 3).title(), "", platforms[i % len(platforms)], "DVD-ROM",
              "March, 05, 2024", words(rng, 40), "www.example.org",
              os.path.join(root, "Games", f"game{i % 300}.jpg"), "", "Action Games", "Mature",
              "English", words(rng, 1).title(), words(rng, 1).title(), str(1990 + i % 35), "1",
              "4", "16", words(rng, 12), str(1 + i % 5), "", words(rng, 30), words(rng, 20),
              words(rng, 10), "", "", "", "", str(1 + i % 5)] for i in range(3000)]
    write_table(os.path.join(root, "Game.csv"),
                ["Media Label:", "Original Title:", "TranslatedTitle:", "Platform:",
                 "Media Type:", "Date Added:", "Game Description:", "Website:", "Game Cover:",
                 "Game Series:", "Category:", "Classification:", "Languages:", "Developer:",
                 "Publisher:", "Year:", "Disks/Media:", "Max. local players:",
                 "Max. network players:", "Comments:", "Rating:", "Awards:", "Reviews:",
                 "Solutions:", "Cheats:", "Borrower:", "Custom Field 1:", "Custom Field 2:",
                 "Custom Field 3:", "Ratings:"], games)
    for name, entries in (("Game_Web.csv", ["www.nintendo.com", "store.steampowered.com"]),
                          ("Game_Borrower.csv", ["Ann", "Ben", "Cy"]),
                          ("Game_Custom.csv", ["Boxed", "Digital"])):
        with open(os.path.join(root, name), "w", newline="") as out:
            out.write("".join(entry + "\r\n" for entry in entries))
    family = [[words(rng, 2).title(),
               datetime.date(1930 + i % 90, 1 + i % 12, 1 + i % 28).strftime("%A,%B,%d,%Y"),
               f"{i % 24:02d}:{i % 60:02d}", str(i % 90),
               os.path.join(root, "BirthDay", f"person{i}.jpg"), words(rng, 6)]
              for i in range(300)]
    write_table(os.path.join(root, "BirthDay.csv"),
                ["Full Name", "Birth Date", "Birth Time", "Age", "Image", "Notes"], family)
    cars = [[str(2000 + i), "120000", "Miles", "Honda", f"VIN{i:013d}", words(rng, 1).title()]
            + [words(rng, 1)] * 47 for i in range(20)]
    write_table(os.path.join(root, "Car1.csv"), ["Make/Year"] + [""] * 52, cars)
    os.makedirs(os.path.join(root, "car"), exist_ok=True)
    for i in range(500):
        shutil.copyfile(cover, os.path.join(root, "car", f"car{i}.jpg"))
    for i in range(5000):
        shutil.copyfile(cover, os.path.join(root, "Book", f"cover{i}.jpg"))
    cards = os.path.join(root, "Sports", "Images")
    os.makedirs(cards, exist_ok=True)
    for i in range(1000):
        shutil.copyfile(cover, os.path.join(cards, f"card{i}.jpg"))
    for league in ("NFL", "NBA", "MLB", "NHL", "MLS"):
        rows = [[str(i), words(rng, 2).title(), "Binder 2", "Topps", "Rookie", str(i), "$12",
                 words(rng, 1).title(), "1998", "Jan, 05, 2024", "Round 1", "Mint", "Football",
                 "$5", "QB", "Jan, 05, 2024", words(rng, 12)]
                + [os.path.join(cards, f"card{(i + k) % 1000}.jpg") for k in range(5)]
                for i in range(1, 1001)]
        write_table(os.path.join(root, "Sports", f"{league}.csv"),
                    ["#", "Card Name: - 1000", "Location:", "Series:", "Theme:", "Card #:",
                     "Value:", "Team:", "Card Date:", "Aquired:", "Drafted:", "Condition:",
                     "Category:", "Buy Price:", "Position:", "Buy Date:", "Notes:",
                     "Card Image1:", "Card Image2:", "Card Image3:", "Card Image4:",
                     "Card Image5:"], rows)
    os.makedirs(os.path.join(root, "BirthDay"), exist_ok=True)
    for i in range(300):
        shutil.copyfile(cover, os.path.join(root, "BirthDay", f"person{i}.jpg"))
    os.makedirs(os.path.join(root, "Contact_List"), exist_ok=True)
    for i in range(2000):
        shutil.copyfile(cover, os.path.join(root, "Contact_List", f"card{i}.jpg"))
    actor_photos = os.path.join(root, "Actors", "Images")
    os.makedirs(actor_photos, exist_ok=True)
    for i in range(1000):
        shutil.copyfile(cover, os.path.join(actor_photos, f"Actor_{i}.jpg"))
    profiles = [[f"Actor {i}", words(rng, 90).capitalize() + ".\r\n" + words(rng, 20),
                 os.path.join(actor_photos, f"Actor_{i % 1000}.jpg")] for i in range(2000)]
    write_table(os.path.join(root, "Artist_Main.csv"), ["Artist:", "Information:", "Photo"],
                profiles)
    songs = [[words(rng, 2).title(), words(rng, 3).title(), words(rng, 2).title(),
              ",".join('"' + words(rng, 6) + '"' for _ in range(30)),
              os.path.join(root, "Lyrics", f"singer{i % 300}.jpg"), f"/home/music/song{i}.mp3"]
             for i in range(2000)]
    write_table(os.path.join(root, "Lyrics.csv"),
                ["Artist:", "Title:", "Album:", "Lyrics:", "Image", "MP3 File"], songs)
    os.makedirs(os.path.join(root, "Lyrics"), exist_ok=True)
    for i in range(300):
        shutil.copyfile(cover, os.path.join(root, "Lyrics", f"singer{i}.jpg"))
    albums = [[words(rng, 2).title(), words(rng, 3).title(), "5", "CD", str(1960 + i % 60),
               "Rock", words(rng, 1).title(), os.path.join(root, "Music", f"album{i % 1000}.jpg"),
               "", "", "", "", ",".join(f'"Track {n}"' for n in range(1, 13))]
              for i in range(3000)]
    write_table(os.path.join(root, "Music_Collection.csv"),
                ["Artist:", "Title:", "Ratings:", "Format:", "Released:", "Genre:",
                 "Music Label:", "Cover:", "Image1:", "Image2:", "Image3:", "Image4:", "Image5:"],
                albums)
    os.makedirs(os.path.join(root, "Music"), exist_ok=True)
    with open(os.path.join(root, "Music", "imagelist.txt"), "w", newline="") as out:
        for i in range(1000):
            shutil.copyfile(cover, os.path.join(root, "Music", f"album{i}.jpg"))
            if i % 10 == 0:
                out.write(f"album{i}.jpg\r\n")
    food = [[str(i), words(rng, 3).title(), os.path.join(root, "Food", f"food{i % 800}.jpg"),
             recipe(rng)] for i in range(1, 3001)]
    write_table(os.path.join(root, "Food.csv"), ["", "Food Title", "Image", "Recipe"], food)
    drinks = [[str(i), words(rng, 2).title(), recipe(rng),
               os.path.join(root, "Drinks", f"drink{i % 300}.jpg")] for i in range(1, 1001)]
    write_table(os.path.join(root, "Drinks.csv"), ["", "Drink Title", "Recipe", "Image"], drinks)
    for i in range(800):
        shutil.copyfile(cover, os.path.join(root, "Food", f"food{i}.jpg"))
    os.makedirs(os.path.join(root, "Drinks"), exist_ok=True)
    for i in range(300):
        shutil.copyfile(cover, os.path.join(root, "Drinks", f"drink{i}.jpg"))
    posters = os.path.join(drive, "MoviePosters")
    os.makedirs(posters, exist_ok=True)
    for i in range(1, 20001):
        shutil.copyfile(cover, os.path.join(posters, f"poster{i}.jpg"))
    return sum(os.path.getsize(os.path.join(root, f))
               for f in ("Movie.csv", "Book.csv", "Contacts_New.csv", "Contacts_Main_2022.csv",
                         "Expences_Good.csv", "Artist_Main.csv", "Food.csv", "Drinks.csv"))


def start_once(lib, dpy, drive, env, program=PROGRAM):
    """Seconds from exec to the main window mapped, and the resident KiB then."""
    event = XEvent()
    while lib.XPending(dpy):
        lib.XNextEvent(dpy, ctypes.byref(event))
    began = time.perf_counter()
    process = subprocess.Popen([program], env=dict(env, DUV_DRIVE=drive),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = None
    while mapped is None:
        if process.poll() is not None:
            raise SystemExit(f"the program ended at start ({process.returncode})")
        if time.perf_counter() - began > 60:
            process.kill()
            raise SystemExit("no main window within 60 s")
        if not lib.XPending(dpy):
            time.sleep(0.001)
            continue
        lib.XNextEvent(dpy, ctypes.byref(event))
        if event.type != MAP_NOTIFY:
            continue
        window = ctypes.c_ulong.from_buffer(event.pad, 4 * ctypes.sizeof(ctypes.c_long)).value
        attributes = XWindowAttributes()
        lib.XGetWindowAttributes(dpy, window, ctypes.byref(attributes))
        if attributes.width >= 1000:  # the splash is smaller
            mapped = time.perf_counter() - began
    time.sleep(0.3)
    resident = resident_kib(process.pid)
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=60)
    return mapped, resident


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    if not os.path.exists(PROGRAM) or not os.path.exists(BARE_WINDOW):
        raise SystemExit("build the program first (scripts/build)")
    with tempfile.TemporaryDirectory(prefix="duv-bench-") as work:
        xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1920x1080x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            env = {k: v for k, v in os.environ.items() if not k.startswith("QT_QPA")}
            env.update(DISPLAY=DISPLAY, XDG_CONFIG_HOME=os.path.join(work, "config"),
                       XDG_DATA_HOME=os.path.join(work, "data"),
                       XDG_CACHE_HOME=os.path.join(work, "cache"),
                       XDG_RUNTIME_DIR=os.path.join(work, "runtime"))
            os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
            lib = x11()
            for _ in range(100):
                dpy = lib.XOpenDisplay(DISPLAY.encode())
                if dpy:
                    break
                time.sleep(0.05)
            else:
                raise SystemExit("Xvfb did not start")
            lib.XSelectInput(dpy, lib.XDefaultRootWindow(dpy), SUBSTRUCTURE_NOTIFY_MASK)
            lib.XFlush(dpy)

            empty = os.path.join(work, "empty")
            large = os.path.join(work, "large")
            os.makedirs(empty)
            start_once(lib, dpy, empty, env)  # lays out the data root
            shutil.copytree(empty, large, symlinks=True)
            table_bytes = large_household(large)

            results = {}
            for name, drive, program in (("bare window floor", empty, BARE_WINDOW),
                                         ("empty data root", empty, PROGRAM),
                                         ("large household", large, PROGRAM)):
                start_once(lib, dpy, drive, env, program)  # warm the caches
                times, memory = [], []
                for _ in range(runs):
                    seconds, kib = start_once(lib, dpy, drive, env, program)
                    times.append(seconds)
                    memory.append(kib)
                results[name] = (min(times), statistics.median(times), statistics.median(memory))
            print(f"Start-up to the main window mapped, {runs} runs each")
            for name, (best, median, kib) in results.items():
                print(f"  {name:17} best {best:5.2f} s  median {median:5.2f} s  "
                      f"resident {kib / 1024:6.1f} MB")
            extra = (results["large household"][2] - results["empty data root"][2]) * 1024
            print(f"  large household tables {table_bytes / 1e6:.1f} MB; extra resident "
                  f"{extra / 1e6:.1f} MB = {extra / table_bytes:.2f} x their size (target <= 2.5)")
            floor = results["bare window floor"][0]
            # The floor is the part no program can save: what is above it is ours.
            print(f"  above the floor: empty root {results['empty data root'][0] - floor:.2f} s, "
                  f"large household {results['large household'][0] - floor:.2f} s")
            print(f"  targets: large household < 0.70 s, empty root < 0.45 s")
        finally:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
