#!/usr/bin/env python3
"""Writes the game's sound effects and music to assets/sounds/ (16-bit PCM mono, 22050 Hz).

Everything is synthesised from sines, shaped noise and a small state-variable filter, so the
output is reproducible byte for byte. Loops (battle, music) are mixed with wrap-around so
note tails continue at the start and the seam is inaudible.
"""

import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))
TAU = 2 * math.pi


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


class Track:
    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * RATE))
        n = self.n
        buf = self.buf
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            buf[i] += v * gain


def env_adsr(n, a, d, s, r):
    """Per-sample envelope for n samples: attack, decay to level s, release at the end (seconds)."""
    A, D, R = int(a * RATE), int(d * RATE), int(r * RATE)
    out = []
    for i in range(n):
        if i < A:
            e = i / max(1, A)
        elif i < A + D:
            e = 1 - (1 - s) * (i - A) / max(1, D)
        else:
            e = s
        if i > n - R:
            e *= max(0.0, (n - i) / max(1, R))
        out.append(e)
    return out


# ---------------------------------------------------------------- voices

def tone(freq, dur, partials, a=0.005, d=0.1, s=0.6, r=0.05, vibrato=0.0, vib_rate=5.5, decay=None):
    """Additive voice: partials is [(ratio, weight, decay_per_second or None)]."""
    n = int(dur * RATE)
    env = env_adsr(n, a, d, s, r)
    out = [0.0] * n
    for ratio, weight, pdecay in partials:
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        ph = 0.0
        for i in range(n):
            t = i / RATE
            fm = f * (1 + vibrato * math.sin(TAU * vib_rate * t) * min(1.0, t * 3)) if vibrato else f
            ph += TAU * fm / RATE
            amp = weight * (math.exp(-pdecay * t) if pdecay else 1.0)
            out[i] += math.sin(ph) * amp
    if decay:
        for i in range(n):
            out[i] *= math.exp(-decay * i / RATE)
    return [out[i] * env[i] for i in range(n)]


def bell(freq, dur=0.6):
    return tone(freq, dur, [(1, 1.0, 5), (2.0, 0.35, 9), (3.0, 0.12, 14), (4.2, 0.1, 20)], 0.002, 0.05, 0.9, 0.05)


def marimba(freq, dur=0.35):
    return tone(freq, dur, [(1, 1.0, 9), (4.0, 0.25, 30), (10.0, 0.05, 60)], 0.002, 0.02, 1.0, 0.04)


def lead(freq, dur):
    return tone(freq, dur, [(1, 1.0, None), (2, 0.18, None), (3, 0.22, 2), (5, 0.06, 4)], 0.012, 0.12, 0.7, 0.06,
                vibrato=0.004)


def bass(freq, dur):
    return tone(freq, dur, [(1, 1.0, None), (2, 0.3, 3), (3, 0.08, 6)], 0.006, 0.15, 0.55, 0.05)


def brass(freq, dur):
    return tone(freq, dur, [(k, 1.0 / k, 0.8 * k) for k in range(1, 8)], 0.025, 0.15, 0.75, 0.12, vibrato=0.006)


def kick(dur=0.3, f0=150.0, f1=48.0):
    n = int(dur * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / RATE
        f = f1 + (f0 - f1) * math.exp(-t * 28)
        ph += TAU * f / RATE
        out.append(math.sin(ph) * math.exp(-t * 11) * min(1.0, i / 30.0))
    return out


class SVF:
    """Chamberlin state-variable filter; returns low, band, high per sample."""

    def __init__(self):
        self.low = self.band = 0.0

    def step(self, x, cutoff, q=0.7):
        f = 2 * math.sin(math.pi * min(cutoff, RATE * 0.2) / RATE)
        self.low += f * self.band
        high = x - self.low - q * self.band
        self.band += f * high
        return self.low, self.band, high


def noise_hit(dur, centre, q=0.8, decay=30.0, seed=1, mode="band"):
    rnd = random.Random(seed)
    flt = SVF()
    out = []
    for i in range(int(dur * RATE)):
        t = i / RATE
        low, band, high = flt.step(rnd.random() * 2 - 1, centre, q)
        v = {"band": band, "high": high, "low": low}[mode]
        out.append(v * math.exp(-decay * t) * min(1.0, i / 20.0))
    return out


# ---------------------------------------------------------------- output

def finish(track_or_samples, peak=0.89, fade_in=0.0, fade_out=0.0, smooth=0.0):
    s = track_or_samples.buf if isinstance(track_or_samples, Track) else track_or_samples
    if smooth:
        # one-pole low-pass keeps the top end soft
        a = math.exp(-TAU * smooth / RATE)
        y = 0.0
        looped = isinstance(track_or_samples, Track) and track_or_samples.loop
        passes = 2 if looped else 1  # a second pass settles the filter state across the loop seam
        for p in range(passes):
            out = []
            for v in s:
                y = (1 - a) * v + a * y
                out.append(y)
        s = out
    m = max(1e-9, max(abs(v) for v in s))
    g = peak / m
    n = len(s)
    fi, fo = int(fade_in * RATE), int(fade_out * RATE)
    res = []
    for i, v in enumerate(s):
        e = 1.0
        if fi and i < fi:
            e *= i / fi
        if fo and i > n - fo:
            e *= (n - i) / fo
        res.append(v * g * e)
    return res


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name)
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.setcomptype("NONE", "not compressed")
        w.writeframes(data)
    print(f"{name}: {len(samples) / RATE:.2f} s, {os.path.getsize(path)} bytes")


# ---------------------------------------------------------------- the sounds

def click():
    n = int(0.09 * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 380 + 700 * math.exp(-t * 60)
        ph += TAU * f / RATE
        out.append(math.sin(ph) * math.exp(-t * 45) * min(1.0, i / 40.0))
    tick = noise_hit(0.02, 3000, 1.0, 200, 3)
    for i, v in enumerate(tick):
        out[i] += 0.15 * v
    return finish(out, 0.8, 0, 0.01)


def battle():
    beat = 0.5
    tr = Track(4.0, loop=True)
    for b in range(8):
        tr.add(b * beat, kick(0.35, 130, 45), 0.9)
        if b % 2 == 1:
            tr.add(b * beat, noise_hit(0.18, 1800, 0.9, 22, 10 + b), 0.35)
    # tom run into the loop point builds the tension back up
    for k, f in enumerate((220, 196, 165, 147)):
        tr.add(3.5 + k * 0.125, [v * math.sin(TAU * f * i / RATE) for i, v in enumerate([math.exp(-i / RATE * 14) for i in range(int(0.2 * RATE))])], 0.35)
    # pulsing bass on sixteenths, minor key
    notes = [45, 45, 57, 45, 45, 45, 52, 45] * 2
    notes2 = [41, 41, 53, 41, 43, 43, 55, 43] * 2
    for k in range(32):
        m = (notes if k < 16 else notes2)[k % 16]
        tr.add(k * 0.125, bass(midi(m), 0.12), 0.28)
    for k in range(32):
        tr.add(k * 0.125, noise_hit(0.04, 7000, 0.9, 90, 40 + k, "high"), 0.06 if k % 2 else 0.1)
    # a low drone with tremolo holds the suspense
    # (frequencies rounded to whole cycles per loop so the drone joins itself at the seam)
    n = tr.n
    loop_s = n / RATE
    fa, fe = (round(midi(m) * loop_s) / loop_s for m in (57, 64))
    for i in range(n):
        t = i / RATE
        trem = 0.6 + 0.4 * math.sin(TAU * 4 * t)
        tr.buf[i] += 0.07 * trem * (math.sin(TAU * fa * t) + 0.6 * math.sin(TAU * fe * t + 0.5))
    return finish(tr, 0.85, smooth=5000)


def win():
    tr = Track(2.1)
    for k, m in enumerate((67, 72, 76, 79)):
        tr.add(k * 0.11, brass(midi(m), 0.16), 0.5)
    for m in (72, 76, 79, 84):
        tr.add(0.46, brass(midi(m), 1.5), 0.3)
    for k, m in enumerate((88, 91, 96, 91, 96, 100)):
        tr.add(0.5 + k * 0.13, bell(midi(m), 0.5), 0.12)
    tr.add(0.46, kick(0.4, 120, 50), 0.5)
    tr.add(0.46, noise_hit(1.4, 6000, 0.6, 3.0, 77, "high"), 0.08)
    return finish(tr, 0.88, fade_out=0.3, smooth=6000)


def fail():
    tr = Track(1.6)
    steps = [(0.0, 55, 0.3), (0.3, 54, 0.3), (0.6, 53, 0.3), (0.9, 52, 0.65)]
    for start, m, dur in steps:
        f = midi(m)
        last = dur > 0.4
        raw = tone(f, dur, [(k, 1.0 / k, None) for k in range(1, 11)], 0.02, 0.05, 0.9, 0.08,
                   vibrato=0.02 if last else 0.0, vib_rate=6)
        flt = SVF()
        out = []
        for i, v in enumerate(raw):
            t = i / RATE
            # the "wah": the filter opens and closes over each note
            cut = 300 + 1600 * math.sin(math.pi * min(1.0, t / (dur * 0.9)))
            low, band, _ = flt.step(v, cut, 0.5)
            out.append(low * 0.7 + band * 0.6)
        tr.add(start, out, 0.5)
    return finish(tr, 0.8, fade_out=0.15, smooth=4000)


def shutter():
    tr = Track(0.28)
    tr.add(0.0, noise_hit(0.05, 3200, 0.7, 90, 5), 1.0)
    tr.add(0.0, kick(0.05, 400, 180), 0.5)
    tr.add(0.085, noise_hit(0.07, 2200, 0.7, 70, 6), 0.8)
    tr.add(0.085, kick(0.06, 300, 140), 0.4)
    return finish(tr, 0.8, smooth=9000)


def photo():
    """A camera taking a photo: the release click, the shutter's two curtains and a short
    whirr of the film being wound on, so it is told apart from the judges' ticking shutter."""
    tr = Track(0.5)
    tr.add(0.0, noise_hit(0.03, 5200, 0.6, 140, 11, "high"), 0.5)
    tr.add(0.012, noise_hit(0.06, 2800, 0.7, 80, 12), 1.0)
    tr.add(0.012, kick(0.07, 520, 200), 0.45)
    tr.add(0.075, noise_hit(0.06, 3600, 0.7, 90, 13), 0.8)
    tr.add(0.075, kick(0.05, 420, 220), 0.3)
    rnd = random.Random(14)
    flt = SVF()
    whirr = []
    n = int(0.3 * RATE)
    for i in range(n):
        t = i / RATE
        _, band, _ = flt.step(rnd.random() * 2 - 1, 1500 + 600 * t / 0.3, 0.5)
        ratchet = 0.55 + 0.45 * math.sin(TAU * 42 * t)  # the winding gear's teeth
        whirr.append(band * ratchet * math.sin(math.pi * t / 0.3) ** 1.5)
    tr.add(0.16, whirr, 0.35)
    return finish(tr, 0.82, fade_out=0.04, smooth=8000)


def whoosh():
    dur = 0.75
    rnd = random.Random(9)
    flt = SVF()
    out = []
    n = int(dur * RATE)
    for i in range(n):
        t = i / dur / RATE
        centre = 250 * (10 ** (1.1 * math.sin(math.pi * t * 0.8)))
        _, band, _ = flt.step(rnd.random() * 2 - 1, centre, 0.6)
        out.append(band * math.sin(math.pi * t) ** 2)
    return finish(out, 0.75, smooth=7000)


def music():
    bpm = 120
    e8 = 60.0 / bpm / 2  # one eighth note
    bars = 12
    tr = Track(bars * 8 * e8, loop=True)
    chords = {"C": (48, [60, 64, 67]), "Am": (45, [57, 60, 64]), "F": (41, [53, 57, 60]), "G": (43, [55, 59, 62])}
    prog = ["C", "Am", "F", "G"] * 3
    bar_a = [
        [(0, 76, 2), (2, 79, 1), (3, 76, 1), (4, 72, 2), (6, 74, 2)],
        [(0, 76, 2), (2, 81, 2), (4, 79, 1), (5, 76, 1), (6, 72, 2)],
        [(0, 77, 1), (1, 81, 1), (2, 84, 2), (4, 81, 2), (6, 77, 2)],
        [(0, 79, 3), (3, 77, 1), (4, 76, 2), (6, 74, 2)],
    ]
    bar_a2 = bar_a[:3] + [[(0, 74, 2), (2, 76, 2), (4, 71, 2), (6, 67, 2)]]
    bar_b = [
        [(0, 79, 1), (1, 79, 1), (2, 81, 1), (3, 79, 1), (4, 76, 2), (6, 72, 2)],
        [(0, 81, 1), (1, 81, 1), (2, 84, 1), (3, 81, 1), (4, 76, 4)],
        [(0, 77, 2), (2, 81, 2), (4, 79, 2), (6, 77, 2)],
        [(0, 76, 2), (2, 74, 2), (4, 71, 2), (6, 74, 2)],
    ]
    melody = bar_a + bar_a2 + bar_b
    for b in range(bars):
        t0 = b * 8 * e8
        root, tri = chords[prog[b]]
        for start, m, ln in melody[b]:
            tr.add(t0 + start * e8, lead(midi(m), ln * e8 * 0.95), 0.2)
        arp = [tri[0], tri[2], tri[1] + 12, tri[2], tri[0] + 12, tri[2], tri[1] + 12, tri[2]]
        for k, m in enumerate(arp):
            tr.add(t0 + k * e8, marimba(midi(m), 0.32), 0.11)
        for start, m, ln in ((0, root, 3), (3, root, 1), (4, root + 7, 2), (6, root + 12, 1), (7, root + 7, 1)):
            tr.add(t0 + start * e8, bass(midi(m), ln * e8 * 0.9), 0.3)
        for beat in range(4):
            tb = t0 + beat * 2 * e8
            if beat % 2 == 0:
                tr.add(tb, kick(0.28), 0.32)
            else:
                tr.add(tb, noise_hit(0.14, 1600, 0.9, 28, 100 + b * 4 + beat), 0.12)
        for k in range(8):
            tr.add(t0 + k * e8, noise_hit(0.05, 8000, 0.9, 70, 500 + b * 8 + k, "high"), 0.035 if k % 2 else 0.05)
        if b % 4 == 3:
            for k, m in enumerate((84, 88, 91)):
                tr.add(t0 + (5 + k) * e8, bell(midi(m), 0.5), 0.05)
    return finish(tr, 0.85, smooth=6500)


def main():
    write("click.wav", click())
    write("battle.wav", battle())
    write("win.wav", win())
    write("fail.wav", fail())
    write("shutter.wav", shutter())
    write("photo.wav", photo())
    write("whoosh.wav", whoosh())
    write("music.wav", music())


if __name__ == "__main__":
    main()
