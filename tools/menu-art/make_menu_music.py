#!/usr/bin/env python3
"""Synthesises the menu's background music: a 16-second loop (A minor, F, C, G at 120 bpm) of a
soft pad, a bass line, a plucked arpeggio and a light kick. Standard library only.

    tools/menu-art/make_menu_music.py          # writes data/resources/Sounds/Menu/MenuTheme.wav
"""
import math
import os
import struct
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "resources", "Sounds", "Menu", "MenuTheme.wav")
RATE = 22050
BEAT = 0.5            # seconds per beat at 120 bpm
BAR = 4 * BEAT
CHORDS = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)]  # MIDI notes: Am, F, C, G
BARS = 8


def freq(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


def main():
    total = int(BARS * BAR * RATE)
    out = [0.0] * total
    for bar in range(BARS):
        chord = CHORDS[bar % 4]
        start = int(bar * BAR * RATE)
        length = int(BAR * RATE)
        # Pad: three detuned notes with a few harmonics, swelling over the bar.
        for note in chord:
            f = freq(note)
            for i in range(length):
                t = i / RATE
                env = min(1.0, t / 0.4) * min(1.0, (BAR - t) / 0.3)
                s = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t) + 0.12 * math.sin(2 * math.pi * 3.003 * f * t)
                out[start + i] += 0.05 * env * s
        # Bass on every beat, root an octave down.
        fb = freq(chord[0] - 12)
        for beat in range(4):
            b0 = start + int(beat * BEAT * RATE)
            for i in range(int(BEAT * RATE * 0.9)):
                t = i / RATE
                env = math.exp(-t * 4.0)
                out[b0 + i] += 0.16 * env * (math.sin(2 * math.pi * fb * t) + 0.25 * math.sin(4 * math.pi * fb * t))
        # Arpeggio in eighths, one octave up.
        pattern = [0, 1, 2, 1, 0, 2, 1, 2]
        for step, k in enumerate(pattern):
            f = freq(chord[k] + 12)
            a0 = start + int(step * BEAT / 2 * RATE)
            for i in range(int(BEAT / 2 * RATE)):
                t = i / RATE
                env = math.exp(-t * 9.0)
                out[a0 + i] += 0.07 * env * (math.sin(2 * math.pi * f * t) + 0.4 * math.sin(4 * math.pi * f * t))
        # Kick on beats 1 and 3.
        for beat in (0, 2):
            k0 = start + int(beat * BEAT * RATE)
            phase = 0.0
            for i in range(int(0.18 * RATE)):
                t = i / RATE
                phase += 2 * math.pi * (50 + 90 * math.exp(-t * 30)) / RATE
                out[k0 + i] += 0.22 * math.exp(-t * 18) * math.sin(phase)
    peak = max(abs(s) for s in out) or 1.0
    gain = 0.8 / peak
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with wave.open(OUT, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767)) for s in out))
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
