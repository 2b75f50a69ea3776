#!/usr/bin/env python3
"""AI quality: races every shipped closed race track with 8 cars for 5 laps at each skill level
through build/bin/vorn-race and prints one row per race: finishers, best AI lap over the
track's reference lap, respawns, stuck events, contacts (each contact counts once per car
involved), seconds off the track, position changes, and the goals checked per track at the end.

    bench/ai-quality/ai_quality.py [--laps N] [--bin build/bin/vorn-race] [--tracks A,B]
                                   [--jobs N] [--ignore-car NAME] [--per-car]

--jobs runs up to 4 races at once (the table keeps its order). --ignore-car leaves the cars of
that template out of every figure (a car whose physics is judged elsewhere). --per-car prints
each car's figures under its race's row.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

CLOSED_RACE_TRACKS = ["Track_MoutainBeach", "Green Lands Track", "Modern City Track", "Iceland Track",
                      "Miami Track", "Classic City Track"]
LEVELS = ["easy", "medium", "hard"]


def race(binary, track, level, laps, folder):
    out = os.path.join(folder, f"{track}-{level}.json".replace(" ", "_"))
    command = [binary, "--track", track, "--laps", str(laps), "--opponents", "7", "--level", level,
               "--seed", "1", "--quiet", "--json", out]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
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


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("--laps", type=int, default=5)
    parser.add_argument("--bin", default=os.path.join(root, "build", "bin", "vorn-race"))
    parser.add_argument("--tracks", default=",".join(CLOSED_RACE_TRACKS))
    parser.add_argument("--levels", default=",".join(LEVELS))
    parser.add_argument("--jobs", type=int, default=1, help="races run at once (1 to 4)")
    parser.add_argument("--ignore-car", action="append", default=[], help="leave this car template out")
    parser.add_argument("--per-car", action="store_true", help="print every car's figures")
    args = parser.parse_args()
    jobs = max(1, min(args.jobs, 4))
    tracks = args.tracks.split(",")
    levels = args.levels.split(",")
    rows = []
    print(f"{'track':<20} {'level':<7} {'finish':>6} {'best/ref':>8} {'resp':>5} {'stuck':>5} {'contacts':>8} "
          f"{'offtrack':>8} {'passes':>6} {'car-laps/resp':>13}")
    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        races = [(track, level) for track in tracks for level in levels]
        futures = [pool.submit(race, args.bin, track, level, args.laps, folder) for track, level in races]
        for (track, level), future in zip(races, futures):
            report = future.result()
            for r, gained in zip(report["results"], passes_per_car(report["results"])):
                r["overtakes"] = gained
            results = [r for r in report["results"] if r["car"] not in args.ignore_car]
            finished = sum(1 for r in results if r["finished"])
            laps = [t for r in results for t in r["lap_times"]]
            best = min(laps) if laps else float("nan")
            ref = report["reference_lap"] or float("nan")
            respawns = sum(r["respawns"] for r in results)
            stuck = sum(r["stuck_events"] for r in results)
            contacts = sum(r["contacts"] for r in results)
            off = sum(r.get("off_track_seconds", 0.0) for r in results)
            passes = sum(r.get("overtakes", 0) for r in results)
            car_laps = len(laps)
            per = f"{car_laps / respawns:.1f}" if respawns else "-"
            rows.append((track, level, finished, len(results), best / ref, respawns, stuck, car_laps, best))
            print(f"{track:<20} {level:<7} {finished:>3}/{len(results):<2} {best / ref:>8.3f} {respawns:>5} "
                  f"{stuck:>5} {contacts:>8} {off:>8.1f} {passes:>6} {per:>13}", flush=True)
            if args.per_car:
                for r in report["results"]:
                    mark = " (ignored)" if r["car"] in args.ignore_car else ""
                    best_lap = r["best_lap"] if r["best_lap"] is not None else float("nan")
                    print(f"    {r['place']:>2} {r['car']:<12} best {best_lap:7.2f}  resp {r['respawns']:>2}  "
                          f"stuck {r['stuck_events']:>2}  contacts {r['contacts']:>3}  "
                          f"off {r.get('off_track_seconds', 0.0):6.1f} s  passes {r.get('overtakes', 0):>2}{mark}")
    print()
    ok = True
    for track in tracks:
        mine = {r[1]: r for r in rows if r[0] == track}
        problems = []
        for level, r in mine.items():
            if r[2] != r[3]:
                problems.append(f"{level}: {r[3] - r[2]} cars did not finish")
            if r[5] * 20 > max(r[7], 1) or r[6] > 0:
                problems.append(f"{level}: {r[5]} respawns and {r[6]} stuck events in {r[7]} car-laps")
        if "hard" in mine and mine["hard"][4] > 1.10:
            problems.append(f"hard best lap {mine['hard'][4]:.3f} of the reference")
        if "hard" in mine and "easy" in mine and not mine["hard"][8] < mine["easy"][8]:
            problems.append("hard is not faster than easy")
        ok = ok and not problems
        print(f"{track:<20} {'goals met' if not problems else '; '.join(problems)}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
