#!/usr/bin/env python3
"""The table of bench/figures.sh: its results, one line per run, as Markdown.

Each line of the results file is KEY, KIND and the probe's key=value pairs,
tab-separated: KEY names a program (a column), KIND the sort of run (warm,
cold, one-core, headless, play, soak, bench). Every figure is the median
over the runs of its kind; runs that failed are counted, not used.
"""
import argparse
import datetime
import statistics
import sys


def parse(path):
    runs = {}
    with open(path) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3:
                continue
            key, kind, pairs = parts
            fields = dict(p.split("=", 1) for p in pairs.split() if "=" in p)
            runs.setdefault((key, kind), []).append(fields)
    return runs


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


class Figures:
    def __init__(self, runs):
        self.runs = runs

    def ok(self, key, kind):
        return [r for r in self.runs.get((key, kind), []) if "failed" not in r]

    def values(self, key, kind, field, only_settled=False):
        out = []
        for r in self.ok(key, kind):
            if only_settled and r.get("settled") != "1":
                continue
            v = number(r.get(field))
            if v is not None and v >= 0:
                out.append(v)
        return out

    def median(self, key, kind, field, **kw):
        v = self.values(key, kind, field, **kw)
        return statistics.median(v) if v else None

    def unsettled(self, key, kind):
        runs = self.ok(key, kind)
        return sum(1 for r in runs if r.get("settled") == "0"), len(runs)

    def failed(self, key):
        return sum(1 for (k, _), rs in self.runs.items() if k == key for r in rs if "failed" in r)

    def left_behind(self, key):
        return sum(int(number(r.get(f)) or 0) for (k, _), rs in self.runs.items() if k == key
                   for r in rs for f in ("orphans", "x_orphans"))


def fmt(v, decimals=1):
    return "-" if v is None else f"{v:.{decimals}f}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--results", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--play-runs", type=int, default=3)
    ap.add_argument("--play", type=float, default=30)
    ap.add_argument("--soak-frames", type=int, default=0)
    ap.add_argument("--settle", type=float, default=3)
    ap.add_argument("--idle", type=float, default=3)
    ap.add_argument("--cores", default="?")
    ap.add_argument("--loads", default="")
    ap.add_argument("--display-note", default="")
    ap.add_argument("columns", nargs="+", help="KEY=LABEL, in the table's order")
    a = ap.parse_args()

    fig = Figures(parse(a.results))
    columns = [c.split("=", 1) for c in a.columns]
    keys = [k for k, _ in columns]
    games = [k for k in keys if k in ("before", "ours")]
    peers = [k for k in keys if k not in games]
    has_before = "before" in keys

    rows = []

    def row(title, cell, goal=None, compare=False):
        """cell(key) -> (text, number or None); goal(numbers) -> (text, met or None)."""
        cells = {k: cell(k) for k in keys}
        ours = cells.get("ours", ("-", None))[1]
        peer_values = [cells[k][1] for k in peers if cells[k][1] is not None]
        best = min(peer_values) if peer_values else None
        ratio = "-"
        if compare and ours is not None and best:
            ratio = f"{ours / best:.2f}"
        goal_text, met = goal(cells, best) if goal else ("", None)
        met_text = "" if met is None else met if isinstance(met, str) else ("yes" if met else "no")
        rows.append([title] + [cells[k][0] for k in keys] + [ratio, goal_text, met_text])

    def plain(kind, field, decimals=1):
        def cell(k):
            v = fig.median(k, kind, field)
            return fmt(v, decimals), v
        return cell

    def spread(kind, field, decimals=2):
        """The median and, over several runs, the range."""
        def cell(k):
            v = fig.values(k, kind, field)
            if not v:
                return "-", None
            m = statistics.median(v)
            if len(v) == 1:
                return fmt(m, decimals), m
            return f"{m:.{decimals}f} ({min(v):.{decimals}f}-{max(v):.{decimals}f})", m
        return cell

    def drawn(kind):
        def cell(k):
            v = fig.values(k, kind, "drawn_ms", only_settled=True)
            never, n = fig.unsettled(k, kind)
            if not v:
                return ("never settles" if never else "-"), None
            m = statistics.median(v)
            text = f"{m:.1f} ({min(v):.0f}-{max(v):.0f})" if len(v) > 1 else f"{m:.1f}"
            if never:
                text += f", {never} of {n} never settle"
            return text, m
        return cell

    def at_most_best(cells, best):
        ours = cells.get("ours", ("-", None))[1]
        if best is None:
            return "at most the best peer's", None
        return f"at most the best peer's ({best:.1f})", None if ours is None else ours <= best

    def no_worse_than_before(kind, field):
        # Two builds alike differ by some noise from run to run: a median
        # above before's whose runs overlap before's is within it.
        def goal(cells, _best):
            ours, before = cells.get("ours", ("-", None))[1], cells.get("before", ("-", None))[1]
            if before is None or ours is None:
                return "no worse than before", None
            if ours <= before:
                return f"at most before's ({before:.2f})", True
            if min(fig.values("ours", kind, field)) <= max(fig.values("before", kind, field)):
                return f"at most before's ({before:.2f})", "within the runs' spread"
            return f"at most before's ({before:.2f})", False
        return goal

    # Start-up, from the menu runs.
    row("launch to first window map (ms)", plain("warm", "map_ms"), compare=True)
    row("top-level windows mapped", plain("warm", "maps", 0))
    row("launch to menu drawn (ms), warm: median (range)", drawn("warm"), at_most_best, compare=True)
    row("launch to menu drawn (ms), the program's files evicted from the page cache", drawn("cold"), at_most_best,
        compare=True)

    def cached(k):
        after, total = fig.median(k, "cold", "cached_after_mb"), fig.median(k, "cold", "total_mb")
        return ("-", None) if total is None else (f"{after:.1f} of {total:.1f}", after)
    row("the program's files still cached at that start (MB, mapped by running programs)", cached)

    def one_core_goal(cells, _best):
        base_key = "before" if has_before else "ours"
        base = fig.median(base_key, "warm", "drawn_ms", only_settled=True)
        ours = cells.get("ours", ("-", None))[1]
        if base is None:
            return "at most 1.5 x all cores", None
        name = "before's" if has_before else "ours"
        return f"at most 1.5 x {name} on all cores ({1.5 * base:.1f})", None if ours is None else ours <= 1.5 * base
    row("launch to menu drawn on one core (ms)", drawn("one-core"), one_core_goal, compare=True)
    row("peak resident memory at the menu (MB)", plain("warm", "peak_mb"), compare=True)
    row("threads at the menu", plain("warm", "threads", 0))
    row(f"CPU at the idle menu over {a.idle:g} s (% of a core)", spread("warm", "idle_cpu"),
        no_worse_than_before("warm", "idle_cpu"), compare=True)
    row("X server's CPU over the same seconds (% of a core)", plain("warm", "idle_xcpu", 2), compare=True)
    row("headless (no display) launch to the first menu frame shown (ms)", plain("headless", "loop_frame_ms"))
    row("headless peak resident memory by that frame (MB)", plain("headless", "peak_mb"))

    # Play.
    if any(fig.ok(k, "play") for k in keys):
        row(f"CPU in active play over {a.play:g} s (% of a core)", spread("play", "play_cpu"),
            no_worse_than_before("play", "play_cpu"), compare=True)
        row("X server's CPU over the same seconds (% of a core)", plain("play", "play_xcpu", 2), compare=True)
        row("peak resident memory by the end of the play run (MB)", plain("play", "peak_mb"), compare=True)
        row("frame start to frame start in play, median (ms)", plain("play", "start_median_ms", 3))

        def p99_goal(cells, _best):
            v = fig.values("ours", "play", "start_p99_ms")
            return "16.47 to 16.87 in every run", None if not v else all(abs(x - 16.67) <= 0.2 for x in v)
        row("frame start to frame start in play, p99 (ms)", spread("play", "start_p99_ms", 3), p99_goal)
        row("frame slots missed in play (a start over 1.5 periods after the last)", plain("play", "missed", 0))
        row("a drawn frame's work in play (its start to its wait), median (ms)", plain("play", "drawn_median_ms", 2))
        row("a drawn frame's work in play, p99 (ms)", plain("play", "drawn_p99_ms", 2))

        def worst(k):
            v = fig.values(k, "play", "worst_ms")
            if not v:
                return "-", None
            where = [r.get("worst_at", "-") for r in fig.ok(k, "play")]
            common = max(set(where), key=where.count)
            return f"{statistics.median(v):.2f} (max {max(v):.2f}; at {common})", statistics.median(v)

        def worst_goal(cells, _best):
            v = fig.values("ours", "play", "worst_ms")
            return "at most 8 in every run", None if not v else max(v) <= 8
        row("worst frame of a play run, entering every game (ms)", worst, worst_goal)
        row("frames over 8 ms in a play run", plain("play", "over8", 0))

    # The soak.
    if a.soak_frames and any(fig.ok(k, "soak") for k in keys):
        def soak_goal(cells, _best):
            menu = fig.median("ours", "warm", "peak_mb")
            pictures = None
            m, p = fig.median("ours", "play", "menu_picture_kib"), fig.median("ours", "play", "play_picture_kib")
            if m is not None and p is not None:
                pictures = (p - m) / 1024
            ours = cells.get("ours", ("-", None))[1]
            if menu is None or pictures is None:
                return "at most 1.1 x the menu's peak + the play screen's pictures", None
            limit = 1.1 * menu + pictures
            return (f"at most 1.1 x {menu:.1f} + {pictures:.1f} of pictures ({limit:.1f})",
                    None if ours is None else ours <= limit)
        def soak_peak(k):
            # The kernel counts the peak at exit lazily: a census taken
            # late in the run can show more.
            runs = [max(number(r.get("peak_mb")) or 0, number(r.get("top_census_mb")) or 0) for r in fig.ok(k, "soak")]
            runs = [v for v in runs if v > 0]
            return ("-", None) if not runs else (f"{statistics.median(runs):.1f}", statistics.median(runs))
        row(f"peak resident memory over a {a.soak_frames:,}-frame scripted soak (MB)", soak_peak, soak_goal)
        row("the soak's resident set at the main menu (frame 240) (MB)", plain("soak", "menu_rss_mb"))
        row("the soak's resident set at its last frame (MB)", plain("soak", "last_rss_mb"))

    # The game's own benchmarks.
    def fixed_goal(text):
        return lambda cells, _best: (text, None)
    if any(fig.ok(k, "bench") for k in keys):
        row("busiest frame, whole (us of CPU, benchmark)", plain("bench", "frame_us", 0), fixed_goal("2000"))
        row("busiest frame, game logic (us)", plain("bench", "logic_us", 1), fixed_goal("100"))
        row("busiest frame, engine update and drawing (us)", plain("bench", "drawing_us", 0))
        row("allocations in a quiet frame, main menu", plain("bench", "menu_allocs", 2), fixed_goal("0"))
        row("allocations in a quiet frame, play", plain("bench", "play_allocs", 2), fixed_goal("0"))

    row("processes or windows left behind by its runs (ended by the probe)",
        lambda k: (str(fig.left_behind(k)), None), fixed_goal("0"))
    row("failed runs", lambda k: (str(fig.failed(k)), None), fixed_goal("0"))

    loads = [number(x) for x in a.loads.split()]
    loads = [x for x in loads if x is not None]
    load_text = f"load {min(loads):.1f} to {max(loads):.1f}" if loads else "load unknown"
    print(f"One run: {datetime.date.today().isoformat()}, {a.cores} cores, {load_text} (1-minute, at each round), "
          f"medians of {a.runs} start-up runs and {a.play_runs} play runs, the programs taking turns run by run; "
          f"{a.display_note}; settled over {a.settle:g} s")
    print()
    labels = [label for _, label in columns]
    print("| figure | " + " | ".join(labels) + " | ours / best peer | goal | met |")
    print("|---|" + "---|" * len(labels) + "---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
