#!/usr/bin/env python3
"""One-clause changes of the reply unit and its callers, each run against
their fast tests.

Every mutant is one small change of one line of the unit
(src/instruments/antwortbuch.{h,cpp}) or of the code that calls it (the
attempt loop in kanal_oeffnen.h and the three protocol modules
level_com.cpp, disto_com.cpp, lunqar_com.cpp): a comparison flipped, one
side of an && or || dropped, a negation removed, a statement deleted, a
constant changed, qMax and qMin swapped, a returned truth value turned, a
condition that always or never holds. Each is built in a copy of the source
tree (the tree itself is never touched) and run against the fast tests:
the test program test_antwortbuch (the unit's table and the instruments'
model on seeded and fixed schedules) and the replay of the schedule fuzzer's
seeds (fuzz_reply_schedules on fuzz/seeds/fuzz_reply_schedules, the suite's
FuzzSeeds.fuzz_reply_schedules). A mutant is killed when a test fails, hangs
or crashes; one that does not compile is no mutant. Every other mutant must
be named in src/instruments/README.md under "Equivalent mutants" with why;
the run fails on any mutant that survives and is not named there.

    tools/mutation/mutanten.py [--jobs N] [--file NAME,...] [--sample N [--seed S]]
                               [--only ID,...] [--tree PATH] [--dir PATH] [--list]
"""
import argparse
import concurrent.futures
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import threading
import time

HIER = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATEIEN = ["src/instruments/antwortbuch.cpp", "src/instruments/antwortbuch.h", "src/instruments/kanal_oeffnen.h",
           "src/instruments/level_com.cpp", "src/instruments/disto_com.cpp", "src/instruments/lunqar_com.cpp"]
# Headers of declarations only: a member's starting value there is set
# again before it is read, so changing it is no mutant.
NUR_DEKLARATIONEN = {"antwortbuch.h"}
README = "src/instruments/README.md"
# The fast tests: the programs to build, and how to run each (from the
# build folder; {quelle} is the copy of the tree).
ZIELE = ["test_antwortbuch", "fuzz_reply_schedules", "fuzz_receiver_replies", "fuzz_level_replies",
         "fuzz_disto_replies"]
SCHNELL = [["bin/test_antwortbuch", "--gtest_brief=1"]] + [
    ["bin/" + z, "{quelle}/fuzz/seeds/" + z] for z in ZIELE[1:]]
# A mutant that makes the tests run this much longer than the unchanged code
# hangs: killed.
ZEITFAKTOR = 10
MINDEST_SEKUNDEN = 60


# A type and a name: a declaration.
DEKLARATION = re.compile(r"^(?:(?:const|static|constexpr|inline)\s+)*[A-Za-z_][\w:]*(?:<[^;]*?>)?[\s*&]+"
                         r"[A-Za-z_]\w*\s*(?:=|;|\{|\[|\()")


class Mutant:
    def __init__(self, datei, zeile, art, alt, neu, vorkommen=0):
        self.datei, self.zeile, self.art, self.alt, self.neu = datei, zeile, art, alt, neu
        # The id stays while other lines move: the change and its text, and
        # for the same change of the same text on a later line, which one.
        schluessel = "%s|%s|%s|%s" % (os.path.basename(datei), art, alt.strip(), neu.strip())
        if vorkommen:
            schluessel += "|%d" % vorkommen
        self.id = hashlib.sha1(schluessel.encode()).hexdigest()[:8]

    def beschreibung(self):
        return "%s %s:%d %s: %s -> %s" % (self.id, os.path.basename(self.datei), self.zeile, self.art,
                                          self.alt.strip(), self.neu.strip())


def code_zeilen(text):
    """The lines with their comments blanked out, for finding what to change."""
    ergebnis = []
    im_block = False
    for zeile in text.split("\n"):
        sauber = []
        i = 0
        while i < len(zeile):
            if im_block:
                ende = zeile.find("*/", i)
                if ende < 0:
                    i = len(zeile)
                    continue
                im_block = False
                i = ende + 2
                continue
            if zeile.startswith("//", i):
                break
            if zeile.startswith("/*", i):
                im_block = True
                i += 2
                continue
            if zeile[i] == '"':
                ende = i + 1
                while ende < len(zeile) and zeile[ende] != '"':
                    ende += 2 if zeile[ende] == "\\" else 1
                sauber.append(" " * (ende + 1 - i))
                i = ende + 1
                continue
            sauber.append(zeile[i])
            i += 1
        ergebnis.append("".join(sauber))
    return ergebnis


def operand_grenzen(zeile, pos, laenge):
    """Start of the left and end of the right operand of the binary operator
    at pos (same parenthesis depth), or None when they leave the line."""
    tiefe = 0
    links = None
    i = pos - 1
    while i >= 0:
        c = zeile[i]
        if c in ")]":
            tiefe += 1
        elif c in "([":
            if tiefe == 0:
                links = i + 1
                break
            tiefe -= 1
        elif tiefe == 0 and (zeile.startswith("&& ", i) or zeile.startswith("|| ", i) or c in ",?:;"
                             or (c == "=" and zeile[i - 1:i] not in ("=", "!", "<", ">", "+", "-")
                                 and zeile[i + 1:i + 2] != "=")
                             or zeile.startswith("return ", i)):
            links = i + (7 if zeile.startswith("return ", i) else (3 if c in "&|" else 1))
            while links < pos and zeile[links] == " ":
                links += 1
            break
        i -= 1
    if links is None:
        return None
    tiefe = 0
    rechts = None
    i = pos + laenge
    while i < len(zeile):
        c = zeile[i]
        if c in "([":
            tiefe += 1
        elif c in ")]":
            if tiefe == 0:
                rechts = i
                break
            tiefe -= 1
        elif tiefe == 0 and (zeile.startswith(" &&", i) or zeile.startswith(" ||", i) or c in ",?:;"):
            rechts = i
            while rechts > pos + laenge and zeile[rechts - 1] == " ":
                rechts -= 1
            break
        i += 1
    if rechts is None:
        return None
    return links, rechts


def mutanten(wurzel, datei):
    text = open(os.path.join(wurzel, datei)).read()
    zeilen = text.split("\n")
    code = code_zeilen(text)
    liste = []

    def dazu(nr, art, neu):
        if neu != zeilen[nr]:
            liste.append(Mutant(datei, nr + 1, art, zeilen[nr], neu))

    for nr, c in enumerate(code):
        z = zeilen[nr]
        s = c.strip()
        if not s or s.startswith("#"):
            continue
        # Comparisons flipped.
        for alt, neu in ((" < ", " <= "), (" <= ", " < "), (" > ", " >= "), (" >= ", " > "),
                         (" == ", " != "), (" != ", " == ")):
            for m in re.finditer(re.escape(alt), c):
                dazu(nr, "compare", z[:m.start()] + neu + z[m.end():])
        # Logic: && and || swapped, and either side dropped.
        for alt, neu in ((" && ", " || "), (" || ", " && ")):
            for m in re.finditer(re.escape(alt), c):
                dazu(nr, "logic", z[:m.start()] + neu + z[m.end():])
                g = operand_grenzen(c, m.start() + 1, 2)
                if g:
                    links, rechts = g
                    dazu(nr, "drop-right", z[:m.start()] + z[rechts:])
                    dazu(nr, "drop-left", z[:links] + z[m.end():])
        # A negation removed.
        for m in re.finditer(r"!(?=[\w(])", c):
            dazu(nr, "negation", z[:m.start()] + z[m.start() + 1:])
        # qMax and qMin swapped.
        for alt, neu in (("qMax(", "qMin("), ("qMin(", "qMax(")):
            for m in re.finditer(re.escape(alt), c):
                dazu(nr, "max-min", z[:m.start()] + neu + z[m.end():])
        # A returned truth value turned.
        for alt, neu in (("return true;", "return false;"), ("return false;", "return true;")):
            if alt in c:
                dazu(nr, "return", z.replace(alt, neu))
        # Constants changed (not a member's starting value in the header:
        # every one is set before it is read).
        if os.path.basename(datei) in NUR_DEKLARATIONEN and DEKLARATION.match(s):
            continue
        for m in re.finditer(r"(?<![\w.])(\d+\.\d+|\d+)(?![\w.])", c):
            if "<" in c[max(0, m.start() - 20):m.start()] and ">" in c[m.end():m.end() + 3]:
                continue  # a template argument
            zahl = m.group(1)
            if "." in zahl:
                wert = float(zahl)
                neue = [repr(wert * 0.5), repr(wert * 2.0)] if wert != 0 else ["1.0"]
            else:
                wert = int(zahl)
                neue = [str(wert + 1)] + ([str(wert - 1)] if wert > 0 else [])
            for n in neue:
                dazu(nr, "constant", z[:m.start()] + n + z[m.end():])
        # A statement deleted; not a declaration, which leaves nothing to
        # run without it.
        if s.endswith(";") and not s.startswith(("return", "case ", "default", "}", "struct", "class", "using",
                                                  "namespace", "public", "private", "template")) \
                and c.count("(") == c.count(")") and not DEKLARATION.match(s):
            dazu(nr, "delete", re.match(r"\s*", z).group(0) + ";")
        # A condition that always or never holds.
        m = re.match(r"(\s*(?:\} else )?if \()(.*)(\))(\s*\{?)$", c)
        if m and m.group(2).count("(") == m.group(2).count(")"):
            for neu in ("true", "false"):
                dazu(nr, "condition", m.group(1) + neu + m.group(3) + m.group(4))
        # Loop control dropped.
        if s in ("continue;", "break;"):
            dazu(nr, "delete", re.match(r"\s*", z).group(0) + ";")
    # The same change of one line is one mutant; of the same text on
    # another line, another (the two may guard different things).
    gesehen = {}
    for m in liste:
        gesehen.setdefault((m.zeile, m.neu), m)
    vorkommen = {}
    ergebnis = []
    for m in gesehen.values():
        k = (m.art, m.alt.strip(), m.neu.strip())
        ergebnis.append(Mutant(m.datei, m.zeile, m.art, m.alt, m.neu, vorkommen.get(k, 0)))
        vorkommen[k] = vorkommen.get(k, 0) + 1
    return ergebnis


def gleichwertige(wurzel):
    """Mutant ids the README names as equivalent, with why."""
    ids = {}
    try:
        text = open(os.path.join(wurzel, README)).read()
    except OSError:
        return ids
    abschnitt = re.search(r"^#+ Equivalent mutants\s*$(.*?)(?=^#+ |\Z)", text, re.M | re.S)
    if abschnitt:
        # A bullet may name several ids before its why: `a`, `b`, `c` why.
        for m in re.finditer(r"^\s*[-*] ((?:`[0-9a-f]{8}`(?:,\s*)?)+)", abschnitt.group(1), re.M):
            for i in re.findall(r"`([0-9a-f]{8})`", m.group(1)):
                ids[i] = True
    return ids


def weg(pfad):
    if os.path.isdir(pfad) and not os.path.islink(pfad):
        shutil.rmtree(pfad)
    elif os.path.lexists(pfad):
        os.remove(pfad)


def gleich(a, b):
    if os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as x, open(b, "rb") as y:
        return x.read() == y.read()


def spiegeln(quelle, ziel, oben=True):
    """Makes `ziel` a copy of the tree `quelle` (at the top without its
    builds, .git and docs). A file whose content is already there keeps its
    time; one that differs is written anew and so is newer than what was
    built from it, whatever time it has in `quelle` (another tree's older
    file, or the original put back after a mutant, is built again)."""
    def dabei(n):
        return not oben or not (n in (".git", "docs", "build") or n.startswith("build-"))

    os.makedirs(ziel, exist_ok=True)
    namen = {n for n in os.listdir(quelle) if dabei(n)}
    for n in os.listdir(ziel):
        if n not in namen and dabei(n):
            weg(os.path.join(ziel, n))
    for n in namen:
        von, nach = os.path.join(quelle, n), os.path.join(ziel, n)
        if os.path.islink(von):
            weg(nach)
            os.symlink(os.readlink(von), nach)
        elif os.path.isdir(von):
            if os.path.lexists(nach) and (os.path.islink(nach) or not os.path.isdir(nach)):
                weg(nach)
            spiegeln(von, nach, False)
        elif os.path.islink(nach) or not os.path.isfile(nach) or not gleich(von, nach):
            weg(nach)
            shutil.copyfile(von, nach)
            shutil.copymode(von, nach)


def kopie_bauen(wurzel, ziel_ordner, jobs):
    """A copy of the source tree and a build of the fast tests in it."""
    quelle = os.path.join(ziel_ordner, "quelle")
    # The build inside the copy, as build/ is inside the tree: with
    # CCACHE_BASEDIR the copies share their objects in ccache.
    bau = os.path.join(quelle, "build")
    spiegeln(wurzel, quelle)
    if not os.path.isfile(os.path.join(bau, "build.ninja")):
        konfig = ["cmake", "-S", quelle, "-B", bau, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"]
        if shutil.which("ccache"):
            konfig.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
        subprocess.run(konfig, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", bau, "-j", str(jobs), "--target"] + ZIELE, check=True,
                   stdout=subprocess.DEVNULL)
    return quelle, bau


def tests_laufen(quelle, bau, grenze):
    """0: passed; 1: failed; 2: hung. The first that fails ends the run."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    ende = time.monotonic() + grenze
    for befehl in SCHNELL:
        befehl = [os.path.join(bau, befehl[0])] + [a.format(quelle=quelle) for a in befehl[1:]]
        try:
            r = subprocess.run(befehl, env=env, cwd=bau, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=max(1.0, ende - time.monotonic()))
        except subprocess.TimeoutExpired:
            return 2
        if r.returncode != 0:
            return 1
    return 0


def mutant_pruefen(m, quelle, bau, grenze):
    pfad = os.path.join(quelle, m.datei)
    original = open(pfad).read()
    zeilen = original.split("\n")
    zeilen[m.zeile - 1] = m.neu
    try:
        open(pfad, "w").write("\n".join(zeilen))
        b = subprocess.run(["cmake", "--build", bau, "-j", "1", "--target"] + ZIELE, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        if b.returncode != 0:
            return "stillborn"
        r = tests_laufen(quelle, bau, grenze)
        return "survived" if r == 0 else "killed" if r == 1 else "hangs"
    finally:
        open(pfad, "w").write(original)


def dateien_waehlen(namen):
    """The files to mutate: all, or those named by path or file name."""
    if not namen:
        return DATEIEN
    wahl = []
    for n in namen.split(","):
        treffer = [d for d in DATEIEN if d == n or os.path.basename(d) == n]
        if not treffer:
            raise SystemExit("no such file to mutate: %s (one of: %s)"
                             % (n, ", ".join(os.path.basename(d) for d in DATEIEN)))
        wahl += [d for d in treffer if d not in wahl]
    return wahl


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2),
                   help="copies of the tree, each testing one mutant at a time")
    p.add_argument("--file", default="", help="comma-separated files to mutate (path or file name); default all")
    p.add_argument("--sample", type=int, default=0, help="test a seeded sample of this many mutants")
    p.add_argument("--seed", type=int, default=1, help="the sample's seed")
    p.add_argument("--only", default="", help="comma-separated mutant ids")
    p.add_argument("--tree", default=HIER, help="the source tree to mutate (another worktree); default this one")
    p.add_argument("--list", action="store_true", help="list the mutants and stop")
    p.add_argument("--dir", default=None, help="where the copies are built; default <tree>/build-mutate")
    a = p.parse_args()
    wurzel = os.path.abspath(a.tree)
    ordner = os.path.abspath(a.dir or os.path.join(wurzel, "build-mutate"))

    alle = [m for d in dateien_waehlen(a.file) for m in mutanten(wurzel, d)]
    if a.only:
        wahl = set(a.only.split(","))
        alle = [m for m in alle if m.id in wahl]
    if a.sample and a.sample < len(alle):
        # The same seed picks the same mutants while the code stays.
        alle = sorted(random.Random(a.seed).sample(sorted(alle, key=lambda m: m.id), a.sample),
                      key=lambda m: (m.datei, m.zeile))
    teilmenge = bool(a.only or a.file or a.sample)
    if a.list:
        for m in alle:
            print(m.beschreibung())
        print("%d mutants" % len(alle))
        return 0
    if not alle:
        print("no mutants")
        return 0
    gleich = gleichwertige(wurzel)
    jobs = max(1, min(a.jobs, len(alle)))
    print("mutating %s: building %d copies of the tree in %s ..." % (wurzel, jobs, ordner), flush=True)
    gesamt = time.monotonic()
    # One copy first, then the others: they find its objects in ccache.
    kopien = [kopie_bauen(wurzel, os.path.join(ordner, "0"), 2)]
    with concurrent.futures.ThreadPoolExecutor(jobs) as ex:
        kopien += list(ex.map(lambda i: kopie_bauen(wurzel, os.path.join(ordner, str(i)), 1), range(1, jobs)))
    start = time.monotonic()
    if tests_laufen(kopien[0][0], kopien[0][1], 600) != 0:
        print("the fast tests fail on the unchanged code: nothing to measure")
        return 2
    dauer = time.monotonic() - start
    grenze = max(MINDEST_SEKUNDEN, ZEITFAKTOR * dauer)
    print("unchanged code: the fast tests pass in %.1f s; %d mutants" % (dauer, len(alle)), flush=True)

    ergebnisse = {}
    frei = list(range(jobs))
    schloss = threading.Lock()
    protokoll = open(os.path.join(ordner, "ergebnisse.tsv"), "w")

    def lauf(m):
        with schloss:
            k = frei.pop()
        t = time.monotonic()
        try:
            return m, mutant_pruefen(m, kopien[k][0], kopien[k][1], grenze), time.monotonic() - t
        finally:
            with schloss:
                frei.append(k)

    laeufe = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(jobs) as ex:
        for m, e, sekunden in ex.map(lauf, alle):
            ergebnisse[m.id] = (m, e)
            protokoll.write("%s\t%s\t%.1f\t%s\n" % (m.id, e, sekunden, m.beschreibung()))
            protokoll.flush()
            if e == "survived":
                print(("  equivalent " if m.id in gleich else "  SURVIVED   ") + m.beschreibung(), flush=True)
    laeufe = time.monotonic() - laeufe

    zahl = {}
    for m, e in ergebnisse.values():
        zahl[e] = zahl.get(e, 0) + 1
    ueberlebt = [m for m, e in ergebnisse.values() if e == "survived" and m.id not in gleich]
    echt = len(alle) - zahl.get("stillborn", 0)
    print("%d mutants, %d that compile: %d killed (%d of them by hanging), %d named equivalent, %d survived"
          % (len(alle), echt, zahl.get("killed", 0) + zahl.get("hangs", 0), zahl.get("hangs", 0),
             sum(1 for m, e in ergebnisse.values() if e == "survived" and m.id in gleich), len(ueberlebt)))
    print("%.1f min in all, %.1f min for the mutants on %d copies: %.0f s a mutant per copy"
          % ((time.monotonic() - gesamt) / 60, laeufe / 60, jobs, laeufe * jobs / len(alle)))
    veraltet = [i for i in gleich if i not in ergebnisse or ergebnisse[i][1] != "survived"]
    if veraltet and not teilmenge:
        print("named equivalent but no surviving mutant of that id: " + ", ".join(veraltet))
    return 1 if ueberlebt else 0


if __name__ == "__main__":
    sys.exit(main())
