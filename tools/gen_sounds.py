#!/usr/bin/python3
"""Synthesises the game's sound effects (.ogg) and its music loop ("main.wav") under assets/.

Everything is made from seeded noise, oscillators and envelopes, so every run writes the same
bytes: the music is a plain 16-bit WAV, the effects go through oggenc with a fixed stream serial
number and no comment tags.

Usage: gen_sounds.py [--only NAME ...]   (NAME: a sound name such as "2" or "main")
"""

import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
RATE = 22050


# ---------------------------------------------------------------------------------------------
# Building blocks (arrays of float samples in [-1, 1])


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def env(n, attack, decay_rate):
    """Fast attack (seconds), then exponential decay (per second)."""
    t = np.arange(n) / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    return a * np.exp(-t * decay_rate)


def sweep(f0, f1, seconds, shape="sine", curve=1.0):
    """An oscillator gliding from f0 to f1 Hz."""
    t = t_axis(seconds)
    f = f0 + (f1 - f0) * (t / seconds) ** curve
    phase = 2 * np.pi * np.cumsum(f) / RATE
    return wave_shape(phase, shape)


def tone(freq, seconds, shape="sine"):
    phase = 2 * np.pi * freq * t_axis(seconds)
    return wave_shape(phase, shape)


def wave_shape(phase, shape):
    if shape == "sine":
        return np.sin(phase)
    frac = (phase / (2 * np.pi)) % 1.0
    if shape == "saw":
        return 2 * frac - 1
    if shape == "square":
        return np.where(frac < 0.5, 1.0, -1.0)
    if shape == "triangle":
        return 1 - 4 * np.abs(frac - 0.5)
    raise ValueError(shape)


def noise(seconds, seed):
    return np.random.RandomState(seed).uniform(-1, 1, int(seconds * RATE))


def band(x, lo, hi):
    """Keeps the frequencies between lo and hi Hz (a soft-edged filter in the spectrum)."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    gain = 1 / (1 + (lo / np.maximum(f, 1)) ** 4) / (1 + (f / hi) ** 4)
    return np.fft.irfft(spec * gain, len(x))


def mix(*parts):
    n = max(len(p) for p in parts)
    out = np.zeros(n)
    for p in parts:
        out[:len(p)] += p
    return out


def at(x, seconds, total):
    """x delayed by `seconds` inside a buffer of `total` seconds."""
    out = np.zeros(int(total * RATE))
    s = int(seconds * RATE)
    n = min(len(x), len(out) - s)
    out[s:s + n] = x[:n]
    return out


def normalise(x, peak=0.85):
    m = np.max(np.abs(x))
    x = x if m == 0 else x * (peak / m)
    fade = min(len(x), int(0.004 * RATE))  # no click at the end
    x[-fade:] *= np.linspace(1, 0, fade)
    return x


# ---------------------------------------------------------------------------------------------
# The effects


def s_basic():  # "0": a soft pop
    n = sweep(900, 260, 0.14) * env(int(0.14 * RATE), 0.002, 30)
    click = band(noise(0.03, 1), 1500, 6000) * env(int(0.03 * RATE), 0.001, 150)
    return mix(n, click * 0.5)


def s_shotgun():  # "1": boom and scatter
    d = 0.5
    boom = band(noise(d, 2), 40, 700) * env(int(d * RATE), 0.002, 9)
    thump = sweep(140, 45, d) * env(int(d * RATE), 0.002, 12)
    crack = band(noise(0.08, 3), 2000, 9000) * env(int(0.08 * RATE), 0.001, 60)
    return mix(boom * 1.2, thump, crack * 0.6)


def s_machinegun():  # "2": a short crisp tick that repeats well
    d = 0.1
    tick = band(noise(d, 4), 800, 7000) * env(int(d * RATE), 0.001, 55)
    body = tone(170, d, "square") * env(int(d * RATE), 0.001, 70) * 0.35
    return mix(tick, body)


def s_rocket():  # "3": whoosh then thump
    d = 0.8
    x = noise(d, 5)
    whoosh = np.concatenate([band(x[i:i + 1024], 300 + i / 8, 1500 + i / 4)
                             for i in range(0, len(x), 1024)])[:len(x)]
    whoosh *= np.sin(np.linspace(0, np.pi, len(x))) ** 1.5
    blast = band(noise(0.5, 6), 30, 500) * env(int(0.5 * RATE), 0.003, 7)
    return mix(whoosh * 0.6, at(blast, 0.25, d) * 1.3)


def s_lazer():  # "4": a rising zap
    d = 0.38
    t = t_axis(d)
    f = 350 + 1600 * (t / d) ** 0.7 + 40 * np.sin(2 * np.pi * 38 * t)
    zap = np.sin(2 * np.pi * np.cumsum(f) / RATE) + 0.4 * np.sign(np.sin(2 * np.pi * np.cumsum(f * 1.5) / RATE))
    return zap * env(len(t), 0.005, 7)


def s_click():  # "Button30"
    d = 0.07
    return mix(tone(1800, d) * env(int(d * RATE), 0.0005, 90),
               band(noise(d, 7), 2000, 8000) * env(int(d * RATE), 0.0005, 160) * 0.5)


def s_crow():  # "wuyajiao": two hoarse caws
    d = 1.0
    out = np.zeros(int(d * RATE))
    for k, start in enumerate((0.05, 0.45)):
        c = 0.3
        t = t_axis(c)
        f = 520 - 160 * (t / c) + 30 * np.sin(2 * np.pi * 28 * t)
        saw = wave_shape(2 * np.pi * np.cumsum(f) / RATE, "saw")
        rough = band(saw + 0.5 * noise(c, 8 + k), 500, 2600)
        shape = np.sin(np.linspace(0, np.pi, len(t))) ** 0.6
        out += at(rough * shape, start, d)
    return out


def s_ice():  # "icefrozen": glassy crackle
    d = 0.6
    rnd = np.random.RandomState(9)
    out = band(noise(d, 10), 3000, 9000) * env(int(d * RATE), 0.002, 9) * 0.5
    for k in range(6):
        f = rnd.uniform(2500, 5200)
        ping = tone(f, 0.25) * env(int(0.25 * RATE), 0.001, 25)
        out = mix(out, at(ping, rnd.uniform(0, 0.3), d) * 0.5)
    return out


def s_thunder():  # "thunder": crack and rumble
    d = 1.8
    crack = band(noise(0.15, 11), 1000, 8000) * env(int(0.15 * RATE), 0.001, 30)
    rumble = band(noise(d, 12), 25, 260) * env(int(d * RATE), 0.02, 2.2)
    wobble = 0.7 + 0.3 * np.sin(2 * np.pi * 3.3 * t_axis(d))
    return mix(crack * 0.8, rumble * wobble * 1.6)


def s_storm():  # "storm": a distant roll
    d = 2.2
    roll = band(noise(d, 13), 20, 180)
    t = t_axis(d)
    shape = np.clip(t / 0.4, 0, 1) * np.exp(-np.clip(t - 0.4, 0, None) * 1.6)
    return roll * shape * (0.75 + 0.25 * np.sin(2 * np.pi * 1.7 * t))


def notes(seq, step, shape, decay, total):
    out = np.zeros(int(total * RATE))
    for i, f in enumerate(seq):
        if f:
            n = tone(f, step * 1.6, shape) * env(int(step * 1.6 * RATE), 0.004, decay)
            out = mix(out, at(n, i * step, total))
    return out[:int(total * RATE)]


def s_win():  # short bright fanfare
    c, e, g, c2 = 523.3, 659.3, 784.0, 1046.5
    lead = notes([c, e, g, c2, 0, g, c2], 0.13, "square", 5, 1.5) * 0.35
    pad = notes([c / 2], 0.9, "triangle", 2, 1.5)
    return mix(lead, pad * 0.6)


def s_loss():  # falling tones
    seq = [392.0, 349.2, 293.7, 261.6]
    t = 1.4
    out = np.zeros(int(t * RATE))
    for i, f in enumerate(seq):
        d = 0.5
        tt = t_axis(d)
        fr = f * (1 + 0.01 * np.sin(2 * np.pi * 5 * tt)) * (1 - 0.04 * tt)
        n = wave_shape(2 * np.pi * np.cumsum(fr) / RATE, "triangle") * env(len(tt), 0.01, 4)
        out = mix(out, at(n, i * 0.25, t))
    return out[:int(t * RATE)]


def s_equip():  # click and a metal clack
    d = 0.3
    clack = mix(tone(1240, d) * env(int(d * RATE), 0.001, 18), tone(1870, d) * env(int(d * RATE), 0.001, 24) * 0.6)
    return mix(s_click() * 0.7, at(clack, 0.04, d) * 0.7)


def s_powerup():  # a rising shimmer
    d = 0.9
    seq = [392.0, 523.3, 659.3, 784.0, 1046.5, 1318.5]
    arp = notes(seq, 0.09, "triangle", 6, d) * 0.6
    t = t_axis(d)
    shimmer = np.sin(2 * np.pi * np.cumsum(1500 + 1500 * t / d) / RATE) * 0.15 * np.sin(np.pi * t / d)
    return mix(arp, shimmer)


EFFECTS = {
    "0": ("FightScene", s_basic), "1": ("FightScene", s_shotgun), "2": ("FightScene", s_machinegun),
    "3": ("FightScene", s_rocket), "4": ("FightScene", s_lazer),
    "powerup": ("FightScene", s_powerup), "icefrozen": ("FightScene", s_ice),
    "thunder": ("FightScene", s_thunder), "storm": ("FightScene", s_storm),
    "Button30": ("ui", s_click), "equip": ("ui", s_equip), "win": ("ui", s_win), "loss": ("ui", s_loss),
    "wuyajiao": ("publish", s_crow),
}


# ---------------------------------------------------------------------------------------------
# The music: a calm 32-second loop (A minor, 90 beats a minute, 12 bars of Am F C G)

BEAT = 60 / 90.0
BARS = 12
LOOP = BARS * 4 * BEAT


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def pluck(freq, seconds, bright=0.4):
    t = t_axis(seconds)
    x = np.sin(2 * np.pi * freq * t) + bright * np.sin(4 * np.pi * freq * t) * np.exp(-t * 6)
    return x * env(len(t), 0.005, 2.2)


def pad_chord(root, seconds):
    t = t_axis(seconds)
    x = sum(wave_shape(2 * np.pi * midi(n) * t * (1 + 0.002 * k), "triangle")
            for k, n in enumerate((root, root + 7, root + 12 + (3 if root % 12 in (9, 4) else 4))))
    fade = np.minimum(np.clip(t / 0.6, 0, 1), np.clip((seconds - t) / 0.6, 0, 1))
    return band(x, 80, 1800) * fade


def music():
    total = LOOP + 4.0  # the tail past the end is folded back onto the start
    out = np.zeros(int(total * RATE))
    chords = [57, 53, 48, 55]  # A, F, C, G (MIDI roots)
    scale = [69, 72, 74, 76, 79, 81, 84]  # A minor pentatonic
    rnd = np.random.RandomState(42)
    bar = 4 * BEAT
    for b in range(BARS):
        root = chords[b % 4]
        start = b * bar
        out += at(pad_chord(root, bar + 0.4), start, total) * 0.10
        for k in (0, 2):
            out += at(pluck(midi(root - 12), 1.6, 0.2), start + k * BEAT, total) * 0.22
        if b % 4 != 3 or b == BARS - 1:
            for k in range(8):  # a gentle melody in eighths, sparse
                if rnd.rand() < 0.55:
                    n = scale[rnd.randint(len(scale))]
                    out += at(pluck(midi(n), 1.2), start + k * BEAT / 2, total) * 0.16
    n = int(LOOP * RATE)
    loop = out[:n].copy()
    tail = out[n:]
    loop[:len(tail)] += tail
    return normalise(loop, 0.7)


# ---------------------------------------------------------------------------------------------
# Output


def write_wav(path, x):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def write_ogg(path, x, serial):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, x)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", str(serial), "--discard-comments",
                        "-o", path, wav], check=True)


def main(argv):
    names = list(EFFECTS) + ["main"]
    if len(argv) > 1 and argv[1] == "--only":
        names = argv[2:]
    for serial, name in enumerate(list(EFFECTS) + ["main"], start=1000):
        if name not in names:
            continue
        if name == "main":
            write_wav(os.path.join(ROOT, "publish", "main.wav"), music())
            continue
        folder, make = EFFECTS[name]
        write_ogg(os.path.join(ROOT, folder, name + ".ogg"), normalise(make()), serial)


if __name__ == "__main__":
    main(sys.argv)
