#!/usr/bin/env python3
"""Checks a soak run from its event record and prints what it reached.

Reads the record (lines "FRAME KIND ARGUMENTS"), the player's script and the
program's standard error stream; exits 1 when a check fails.
"""
import argparse
import collections
import re
import sys

SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined)")
# The counts that must come back after every game. The sprite groups are
# named and kept for the whole run once made: the game makes at most its
# three (the wheels, the gems, the coins), the first time each is needed.
KEPT = ("triggers", "sprites", "listeners")
GAME_GROUPS = 3


def parse_census(frame, arguments):
    words = arguments.split()
    census = {"frame": frame, "when": words[0]}
    for word in words[1:]:
        name, _, value = word.partition("=")
        census[name] = int(value)
    return census


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--stderr", required=True)
    parser.add_argument("--status", type=int, required=True)
    parser.add_argument("--frames", type=int, required=True)
    parser.add_argument("--early", type=int, required=True)
    parser.add_argument("--seconds", type=int, default=0)
    args = parser.parse_args()

    failures = []
    if args.status != 0:
        failures.append("the program exited with status %d" % args.status)
    with open(args.stderr, errors="replace") as f:
        errors = f.read()
    reports = [line for line in errors.splitlines() if SANITIZER_REPORT.search(line)]
    if reports:
        failures.append("sanitizer report:\n  " + "\n  ".join(reports[:20]))

    shown = collections.Counter()
    dialogs = collections.Counter()
    games = collections.Counter()
    results = collections.Counter()
    scores = collections.defaultdict(list)
    ends = collections.Counter()
    censuses = []
    after_games = []
    baseline = None
    mode = None
    result = None
    last_frame = -1
    try:
        record = open(args.record, errors="replace").read().splitlines()
    except OSError:
        record = []
        failures.append("no event record was written")
    for line in record:
        parts = line.split(" ", 2)
        if len(parts) < 2:
            continue
        frame, kind = int(parts[0]), parts[1]
        arguments = parts[2] if len(parts) > 2 else ""
        last_frame = max(last_frame, frame)
        if kind == "show":
            shown[arguments] += 1
        elif kind == "dialog":
            dialogs[arguments] += 1
        elif kind == "game":
            mode = arguments.split()[0]
            games[arguments] += 1
            result = None
        elif kind == "result":
            words = arguments.split()
            result = words[0]
            results[(mode, result)] += 1
            if len(words) >= 3:
                scores[mode].append(int(words[2]))
        elif kind == "census":
            census = parse_census(frame, arguments)
            censuses.append(census)
            if census["when"] == "game-over":
                after_games.append(census)
                ends[(mode, result or "left from the pause menu")] += 1
            elif baseline is None and not games:
                baseline = census

    if last_frame < args.frames - 1:
        failures.append("the program ended at frame %d, before the close at frame %d" % (last_frame, args.frames - 1))

    script = open(args.script).read().splitlines()
    steps = collections.Counter()
    for line in script:
        words = line.split("#")[0].split()
        if len(words) >= 2:
            steps[words[1] if words[1] != "key" else "key " + words[2]] += 1

    # Memory: the resident set at the last frame against an earlier frame.
    by_frame = {c["frame"]: c for c in censuses if c["when"] == "frame"}
    early = by_frame.get(args.early)
    last = by_frame.get(args.frames - 1)
    early_rest = last_rest = growth = 0
    if early is None or last is None:
        failures.append("no census at frame %d and at the last frame %d" % (args.early, args.frames - 1))
    else:
        # A picture is decoded and made a texture when it is first drawn and
        # kept from then on: the pictures a long run shows for the first
        # time late (the tips' pictures, a comic, a rare gem) add to the
        # resident set without anything leaking. That part is left out.
        early_rest = early["rss"] - early.get("picturekib", 0)
        last_rest = last["rss"] - last.get("picturekib", 0)
        growth = (last_rest - early_rest) / early_rest
        if growth > 0.05:
            failures.append("the resident set besides the pictures grew by %.1f %% from frame %d to frame %d "
                            "(%d KiB to %d KiB)" % (growth * 100, args.early, args.frames - 1, early_rest, last_rest))

    if any(c.get("groups", 0) > GAME_GROUPS for c in censuses):
        failures.append("more than %d sprite groups: %s" % (
            GAME_GROUPS, " ".join(str(c.get("groups")) for c in censuses)))
    if baseline is None:
        failures.append("no census at the main menu before the first game")
    else:
        for census in after_games:
            off = [k for k in KEPT if census.get(k) != baseline.get(k)]
            if off:
                failures.append("after the game that ended at frame %d: %s (at the main menu: %s)" % (
                    census["frame"], " ".join("%s=%s" % (k, census.get(k)) for k in KEPT),
                    " ".join("%s=%s" % (k, baseline.get(k)) for k in KEPT)))

    def counts(counter):
        return ", ".join("%s %d" % (k, v) for k, v in sorted(counter.items())) or "none"

    print("soak: frames %d (last recorded %d), wall time %d s" % (args.frames, last_frame, args.seconds))
    print("soak: exit status %d, sanitizer reports %d" % (args.status, len(reports)))
    if early and last:
        for what, key in (("resident set", "rss"), ("heap in use", "heap"), ("pictures' pixels", "picturekib")):
            print("soak: %s %d KiB at frame %d, %d KiB at frame %d (%+.1f %%)" % (
                what, early.get(key, 0), args.early, last.get(key, 0), args.frames - 1,
                (last.get(key, 0) - early.get(key, 0)) * 100.0 / max(1, early.get(key, 0))))
        print("soak: resident set besides the pictures %d KiB at frame %d, %d KiB at frame %d (%+.1f %%)" % (
            early_rest, args.early, last_rest, args.frames - 1, growth * 100))
        print("soak: textures made %d of %d pictures at frame %d, %d at frame %d" % (
            early.get("textures", 0), early.get("pictures", 0), args.early, last.get("textures", 0), args.frames - 1))
    if baseline:
        print("soak: census at the main menu (frame %d): %s" % (
            baseline["frame"], " ".join("%s=%s" % (k, v) for k, v in baseline.items() if k not in ("frame", "when"))))
    if after_games:
        def spread(name):
            values = [c.get(name, 0) for c in after_games]
            return "%s %d..%d" % (name, min(values), max(values))
        print("soak: %d censuses after a game: %s" % (
            len(after_games),
            ", ".join(spread(k) for k in ("rss", "heap", "triggers", "groups", "sprites", "listeners", "gone"))))
    print("soak: player steps: %s" % counts(steps))
    print("soak: screens shown: %s" % counts(shown))
    print("soak: dialogs: %s" % counts(dialogs))
    print("soak: games started: %s" % counts(games))
    print("soak: games ended: %s" % ", ".join(
        "%s %s %d" % (m, r, n) for (m, r), n in sorted(ends.items())) or "none")
    print("soak: scores at the end of play: %s" % (", ".join(
        "%s %d..%d" % (m, min(v), max(v)) for m, v in sorted(scores.items())) or "none"))
    print("soak: won %d, lost %d" % (sum(n for (m, r), n in results.items() if r == "won"),
                                     sum(n for (m, r), n in results.items() if r == "lost")))
    for failure in failures:
        print("soak: FAILED: " + failure)
    if errors.strip() and (failures or reports):
        print("soak: the standard error stream begins:\n" + "\n".join(errors.splitlines()[:60]))
    print("soak: %s" % ("passed" if not failures else "failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
