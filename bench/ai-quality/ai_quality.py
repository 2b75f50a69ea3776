#!/usr/bin/env python3
"""AI quality: races track sets through build/bin/vorn-race and prints one row per race: finishers,
best AI lap over the track's reference lap, respawns, stuck events, contacts (each contact counts
once per car involved), seconds off the track, position changes; then, per track set, the goals as
pass or fail.

    bench/ai-quality/ai_quality.py [--sets shipped,generated,field16,countryside | --sets all]
                                   [--seeds 1-5] [--laps N] [--bin build/bin/vorn-race] [--tracks A,B]
                                   [--levels L,M] [--opponents K] [--jobs N] [--ignore-car NAME] [--per-car]

--sets names the track sets:
  shipped      the closed race tracks that ship with the game (8 cars, 5 laps, every level);
  generated    the test circuits written by track-builder --generate 1..12 (likewise);
  field16      16-car races on four shipped tracks, hard, seeds 1 and 2, 5 laps;
  countryside  "Countryside Track" (point to point) in circuit and sprint modes, hard, seeds 1-10, 8 cars;
  all          every set above.
--seeds, --levels, --laps and --opponents apply to the shipped and generated sets and to --tracks;
field16 and countryside race the fixed field their goals are stated for. --tracks replaces the sets
with one set of the named tracks. --seeds takes a list and ranges ("1-5", "1,3,9"). --jobs runs up
to 8 races at once (the table keeps its order). --ignore-car leaves the cars of that template out of
every figure. --per-car prints each car's figures under its race's row.

Goals, per set (every track, every seed):
  shipped, generated, --tracks:
    every car finishes every race;
    at most 1 respawn and 0 stuck events per 40 car-laps on every track and seed;
    best hard lap within 1.05 of the reference for the median seed and within 1.08 for every seed;
    harder is faster on every track (hard's best lap below easy's at the median seed);
    positions change in most races.
  field16: every car finishes; the same respawn and stuck bounds.
  countryside: every car finishes every race; at most 2 respawns a race.
The exit status is 0 when every set meets its goals.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

SHIPPED = ["Track_MoutainBeach", "Green Lands Track", "Modern City Track", "Iceland Track", "Miami Track",
           "Classic City Track"]
LEVELS = ["easy", "medium", "hard"]
# A set: its tracks, the race modes, and for the fixed sets the field their goals are stated for
# (None: taken from the command line). "goals" picks the goal list: "laps", "field" or "open".
TRACK_SETS = {
    "shipped": {"tracks": SHIPPED, "modes": ["circuit"], "goals": "laps"},
    "generated": {"tracks": [f"Generated Circuit {n}" for n in range(1, 13)], "modes": ["circuit"], "goals": "laps"},
    "field16": {"tracks": ["Track_MoutainBeach", "Green Lands Track", "Modern City Track", "Iceland Track"],
                "modes": ["circuit"], "seeds": "1-2", "levels": ["hard"], "opponents": 15, "laps": 5, "goals": "field"},
    "countryside": {"tracks": ["Countryside Track"], "modes": ["circuit", "sprint"], "seeds": "1-10",
                    "levels": ["hard"], "opponents": 7, "laps": 1, "goals": "open"},
}


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        if "-" in part:
            low, high = part.split("-", 1)
            seeds.extend(range(int(low), int(high) + 1))
        elif part:
            seeds.append(int(part))
    return seeds


def race(binary, track, mode, level, seed, laps, opponents, folder):
    out = os.path.join(folder, f"{track}-{mode}-{level}-{seed}-{opponents}.json".replace(" ", "_"))
    command = [binary, "--track", track, "--mode", mode, "--laps", str(laps), "--opponents", str(opponents),
               "--level", level, "--seed", str(seed), "--quiet", "--json", out]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        return json.load(f)


def passes_per_car(results):
    """Places each car gained between one lap gate and the next: for every pair of cars and every
    lap k, the car that crossed the gate behind at lap k and ahead at lap k + 1 passed the other."""
    crossings = []
    for r in results:
        t = 0.0
        times = []
        for lap in r["lap_times"]:
            t += lap
            times.append(t)
        crossings.append(times)
    gained = [0] * len(results)
    for a in range(len(results)):
        for b in range(len(results)):
            if a == b:
                continue
            laps = min(len(crossings[a]), len(crossings[b]))
            for k in range(laps - 1):
                if crossings[a][k] > crossings[b][k] and crossings[a][k + 1] < crossings[b][k + 1]:
                    gained[a] += 1
    return gained


def summarise(report, ignore):
    for r, gained in zip(report["results"], passes_per_car(report["results"])):
        r["overtakes"] = gained
    results = [r for r in report["results"] if r["car"] not in ignore]
    laps = [t for r in results for t in r["lap_times"]]
    best = min(laps) if laps else float("nan")
    ref = report["reference_lap"] or float("nan")
    return {
        "finished": sum(1 for r in results if r["finished"]),
        "cars": len(results),
        "ratio": best / ref,
        "best": best,
        "respawns": sum(r["respawns"] for r in results),
        "stuck": sum(r["stuck_events"] for r in results),
        "contacts": sum(r["contacts"] for r in results),
        "off": sum(r.get("off_track_seconds", 0.0) for r in results),
        "passes": sum(r.get("overtakes", 0) for r in results),
        "car_laps": len(laps),
    }


def clean(r):
    """At most 1 respawn and no stuck event per 40 car-laps."""
    return r["respawns"] * 40 <= max(r["car_laps"], 40) and r["stuck"] == 0


def goals(kind, rows, tracks, modes, seeds, levels):
    """The problems of one set against its goals; empty when every goal is met."""
    problems = []
    for (track, mode, level, seed), r in rows.items():
        where = f"{track}{'' if modes == ['circuit'] else ' ' + mode} {level} seed {seed}"
        if r["finished"] != r["cars"]:
            problems.append(f"{where}: {r['cars'] - r['finished']} of {r['cars']} cars did not finish")
        if kind == "open":
            if r["respawns"] > 2:
                problems.append(f"{where}: {r['respawns']} respawns in the race")
        elif not clean(r):
            problems.append(f"{where}: {r['respawns']} respawns, {r['stuck']} stuck in {r['car_laps']} car-laps")
    if kind != "laps":
        return problems
    races_with_passes = sum(1 for r in rows.values() if r["passes"] > 0)
    for track in tracks:
        if "hard" in levels:
            hard = [rows[(track, "circuit", "hard", s)]["ratio"] for s in seeds]
            if statistics.median(hard) > 1.05:
                problems.append(f"{track}: median hard best lap {statistics.median(hard):.3f} of the reference")
            worst = max(hard)
            if worst > 1.08:
                problems.append(f"{track}: hard best lap {worst:.3f} of the reference at seed "
                                f"{seeds[hard.index(worst)]}")
        if "hard" in levels and "easy" in levels:
            hard_best = statistics.median(rows[(track, "circuit", "hard", s)]["best"] for s in seeds)
            easy_best = statistics.median(rows[(track, "circuit", "easy", s)]["best"] for s in seeds)
            if not hard_best < easy_best:
                problems.append(f"{track}: hard ({hard_best:.2f} s) is not faster than easy ({easy_best:.2f} s)")
    if races_with_passes * 2 <= len(rows):
        problems.append(f"positions changed in only {races_with_passes} of {len(rows)} races")
    return problems


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("--laps", type=int, default=5)
    parser.add_argument("--bin", default=os.path.join(root, "build", "bin", "vorn-race"))
    parser.add_argument("--sets", default="shipped",
                        help=f"track sets: {', '.join(TRACK_SETS)} (comma-separated) or all")
    parser.add_argument("--tracks", default="", help="one set of these tracks instead of --sets")
    parser.add_argument("--seeds", default="1", help="seeds, e.g. 1-5 or 1,3,9")
    parser.add_argument("--levels", default=",".join(LEVELS))
    parser.add_argument("--opponents", type=int, default=7)
    parser.add_argument("--jobs", type=int, default=1, help="races run at once (1 to 8)")
    parser.add_argument("--ignore-car", action="append", default=[], help="leave this car template out")
    parser.add_argument("--per-car", action="store_true", help="print every car's figures")
    args = parser.parse_args()
    jobs = max(1, min(args.jobs, 8))
    if args.tracks:
        sets = {"tracks": {"tracks": args.tracks.split(","), "modes": ["circuit"], "goals": "laps"}}
    else:
        names = list(TRACK_SETS) if args.sets == "all" else args.sets.split(",")
        unknown = [s for s in names if s not in TRACK_SETS]
        if unknown:
            parser.error(f"unknown track set {unknown[0]!r} (known: {', '.join(TRACK_SETS)}, all)")
        sets = {s: TRACK_SETS[s] for s in names}
    verdicts = []
    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        # Every set's races are queued at once so the pool stays full; the tables print in order.
        queued = []
        for name, track_set in sets.items():
            seeds_text = track_set.get("seeds") or args.seeds
            seeds = parse_seeds(seeds_text)
            levels = track_set.get("levels") or args.levels.split(",")
            opponents = track_set.get("opponents", args.opponents)
            laps = track_set.get("laps", args.laps)
            races = [(track, mode, level, seed) for track in track_set["tracks"] for mode in track_set["modes"]
                     for seed in seeds for level in levels]
            futures = [pool.submit(race, args.bin, t, m, lv, s, laps, opponents, folder) for t, m, lv, s in races]
            queued.append((name, track_set, seeds_text, seeds, levels, opponents, laps, races, futures))
        for name, track_set, seeds_text, seeds, levels, opponents, laps, races, futures in queued:
            modes = track_set["modes"]
            print(f"== {name}: {len(track_set['tracks'])} tracks, {'/'.join(modes)}, seeds {seeds_text}, "
                  f"{opponents + 1} cars, {laps} laps")
            print(f"{'track':<22} {'mode':<8} {'level':<7} {'seed':>4} {'finish':>6} {'best s':>7} {'best/ref':>8} "
                  f"{'resp':>5} {'stuck':>5} {'contacts':>8} {'offtrack':>8} {'passes':>6}")
            rows = {}
            for (track, mode, level, seed), future in zip(races, futures):
                report = future.result()
                r = summarise(report, args.ignore_car)
                rows[(track, mode, level, seed)] = r
                print(f"{track:<22} {mode:<8} {level:<7} {seed:>4} {r['finished']:>3}/{r['cars']:<2} {r['best']:>7.2f} "
                      f"{r['ratio']:>8.3f} {r['respawns']:>5} {r['stuck']:>5} {r['contacts']:>8} {r['off']:>8.1f} "
                      f"{r['passes']:>6}", flush=True)
                if args.per_car:
                    for c in report["results"]:
                        mark = " (ignored)" if c["car"] in args.ignore_car else ""
                        best_lap = c["best_lap"] if c["best_lap"] is not None else float("nan")
                        print(f"    {c['place']:>2} {c['car']:<12} best {best_lap:7.2f}  resp {c['respawns']:>2}  "
                              f"stuck {c['stuck_events']:>2}  contacts {c['contacts']:>3}  "
                              f"off {c.get('off_track_seconds', 0.0):6.1f} s  passes {c.get('overtakes', 0):>2}{mark}")
            problems = goals(track_set["goals"], rows, track_set["tracks"], modes, seeds, levels)
            verdicts.append((name, problems))
            print(f"{name}: goals {'PASS' if not problems else 'FAIL'}")
            for p in problems:
                print(f"    {p}")
            print(flush=True)
    for name, problems in verdicts:
        print(f"{name:<12} {'PASS' if not problems else f'FAIL ({len(problems)} problems)'}")
    return 0 if all(not p for _, p in verdicts) else 1


if __name__ == "__main__":
    sys.exit(main())
