#!/usr/bin/env python3
"""AI quality: races every shipped closed race track with 8 cars for 5 laps at each skill level
through build/bin/vorn-race and prints one row per race: finishers, best AI lap over the
track's reference lap, respawns, stuck events and contacts (each contact counts once per car
involved), with the goals checked per track at the end.

    bench/ai-quality/ai_quality.py [--laps N] [--bin build/bin/vorn-race] [--tracks A,B]
"""
import argparse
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


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("--laps", type=int, default=5)
    parser.add_argument("--bin", default=os.path.join(root, "build", "bin", "vorn-race"))
    parser.add_argument("--tracks", default=",".join(CLOSED_RACE_TRACKS))
    args = parser.parse_args()
    rows = []
    print(f"{'track':<20} {'level':<7} {'finish':>6} {'best/ref':>8} {'resp':>5} {'stuck':>5} {'contacts':>8} "
          f"{'car-laps/resp':>13}")
    with tempfile.TemporaryDirectory() as folder:
        for track in args.tracks.split(","):
            for level in LEVELS:
                report = race(args.bin, track, level, args.laps, folder)
                results = report["results"]
                finished = sum(1 for r in results if r["finished"])
                laps = [t for r in results for t in r["lap_times"]]
                best = min(laps) if laps else float("nan")
                ref = report["reference_lap"] or float("nan")
                respawns = sum(r["respawns"] for r in results)
                stuck = sum(r["stuck_events"] for r in results)
                contacts = sum(r["contacts"] for r in results)
                car_laps = len(laps)
                per = f"{car_laps / respawns:.1f}" if respawns else "-"
                rows.append((track, level, finished, len(results), best / ref, respawns, stuck, car_laps, best))
                print(f"{track:<20} {level:<7} {finished:>3}/{len(results):<2} {best / ref:>8.3f} {respawns:>5} "
                      f"{stuck:>5} {contacts:>8} {per:>13}", flush=True)
    print()
    ok = True
    for track in args.tracks.split(","):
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
