#!/usr/bin/env python3
"""Synthesises the race's sounds as 16-bit mono WAV files.

    tools/content/make_sounds.py [OUT_DIR]      (default: data/resources/Audio)

EngineLoad / EngineIdle are seamless loops of a four-cylinder engine note recorded at
ENGINE_FIRING_HZ (the car's sound controller plays them faster or slower with the rpm); the others
are one-shots: tyre squeal (a loop), collision thump, nitro burst, countdown beep, race start and a
gear-shift blip. Everything is computed from fixed seeds with the Python standard library, so the
files come out the same on every run.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050  # samples per second
# Firing frequency of the engine loops (Hz): 4 cylinders at 3000 rpm fire 100 times a second.
ENGINE_FIRING_HZ = 100.0


def clamp(v):
    return max(-1.0, min(1.0, v))


def write_wav(path, samples):
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(round(clamp(s) * 32000))) for s in samples))


def lowpass(samples, cutoff_hz):
    alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff_hz / RATE)
    out, y = [], 0.0
    for s in samples:
        y += alpha * (s - y)
        out.append(y)
    return out


def normalise(samples, peak=0.9):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def engine_loop(seed, harmonics, noise, roughness):
    """One second of engine note: firing harmonics with a little cycle-to-cycle jitter and noise.
    Every harmonic completes whole cycles in the second, so the loop joins without a click."""
    rng = random.Random(seed)
    n = RATE
    phases = [rng.random() * 2 * math.pi for _ in harmonics]
    # Noise shaped per firing cycle (the exhaust pulses), periodic over the loop.
    cycle = int(RATE / ENGINE_FIRING_HZ)
    pulse_noise = [rng.uniform(-1, 1) for _ in range(cycle)]
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for (order, level), phase in zip(harmonics, phases):
            s += level * math.sin(2 * math.pi * ENGINE_FIRING_HZ * order * t + phase)
        # Half-order wobble: cylinders that do not fire exactly alike.
        s *= 1.0 + roughness * math.sin(2 * math.pi * ENGINE_FIRING_HZ * 0.5 * t)
        within = (i % cycle) / cycle
        s += noise * pulse_noise[i % cycle] * math.exp(-6.0 * within)
        out.append(s)
    return normalise(lowpass(out, 3500.0), 0.8)


def tyre_squeal():
    rng = random.Random(7)
    out = []
    for i in range(RATE):
        t = i / RATE
        # A whistle near 1.1 kHz that wavers (whole cycles per second keep the loop seamless).
        f = 1100 + 60 * math.sin(2 * math.pi * 3 * t)
        phase = 2 * math.pi * (1100 * t - 60 / (2 * math.pi * 3) * math.cos(2 * math.pi * 3 * t))
        s = 0.6 * math.sin(phase) + 0.25 * math.sin(2 * phase + 0.5) + 0.3 * rng.uniform(-1, 1)
        out.append(s * (0.8 + 0.2 * math.sin(2 * math.pi * 7 * t)))
        del f
    return normalise(lowpass(out, 4000.0), 0.7)


def collision_thump():
    rng = random.Random(11)
    n = int(RATE * 0.5)
    out = []
    for i in range(n):
        t = i / RATE
        body = math.sin(2 * math.pi * (70 - 30 * t) * t) * math.exp(-9 * t)
        crunch = rng.uniform(-1, 1) * math.exp(-28 * t)
        out.append(body + 0.6 * crunch)
    return normalise(lowpass(out, 2500.0), 0.95)


def nitro_burst():
    rng = random.Random(13)
    n = int(RATE * 1.6)
    out, y = [], 0.0
    for i in range(n):
        t = i / RATE
        envelope = min(1.0, t / 0.05) * math.exp(-1.6 * t)
        # The hiss brightens as the burst builds: a one-pole low-pass whose cut-off rises.
        cutoff = 600 + 3000 * min(1.0, t / 0.4)
        alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
        y += alpha * (rng.uniform(-1, 1) - y)
        rumble = 0.4 * math.sin(2 * math.pi * 55 * t)
        out.append((y * 1.5 + rumble) * envelope)
    return normalise(out, 0.9)


def tone(freq, seconds, attack=0.005, release=0.05, overtone=0.3):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * min(1.0, (seconds - t) / release)
        out.append(env * (math.sin(2 * math.pi * freq * t) + overtone * math.sin(2 * math.pi * 2 * freq * t)))
    return normalise(out, 0.8)


def gear_shift():
    rng = random.Random(17)
    n = int(RATE * 0.18)
    out = []
    for i in range(n):
        t = i / RATE
        click = rng.uniform(-1, 1) * math.exp(-120 * t)
        # The revs drop for a moment as the clutch opens.
        blip = math.sin(2 * math.pi * (220 - 500 * t) * t) * math.exp(-18 * t)
        out.append(0.7 * click + blip)
    return normalise(lowpass(out, 3000.0), 0.8)


def sounds():
    yield "EngineLoad", engine_loop(1, [(1, 1.0), (2, 0.55), (3, 0.4), (4, 0.25), (6, 0.15), (8, 0.08)], 0.5, 0.25)
    yield "EngineIdle", engine_loop(2, [(1, 1.0), (2, 0.3), (3, 0.1), (0.5, 0.35)], 0.15, 0.1)
    yield "TyreSqueal", tyre_squeal()
    yield "CollisionThump", collision_thump()
    yield "NitroBurst", nitro_burst()
    yield "CountdownBeep", tone(880, 0.22)
    yield "RaceStart", tone(1320, 0.7, release=0.3)
    yield "GearShift", gear_shift()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data",
                                                              "resources", "Audio")
    os.makedirs(out, exist_ok=True)
    for name, samples in sounds():
        path = os.path.join(out, name + ".wav")
        write_wav(path, samples)
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
