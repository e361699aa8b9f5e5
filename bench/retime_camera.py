#!/usr/bin/python3
"""The camera-move footage of bench/RetimeCost.sh, made from a photograph.

A camera pans (7.1, 3.3) pixels, zooms in 0.6 % and turns 0.15 degrees a
source frame over the raccoon photograph that Debian's python3-scipy ships
(scipy.misc.face). Each frame is resampled with a cubic filter at twice its
size and box-reduced. Frames 1, 3, ..., 2N-1 of the doubled rate are the
sources (src.%04d.tif and src.%04d.png, numbered 1..N); the even frames are
the true in-betweens (true.%04d.png, numbered as the doubled sequence).

    retime_camera.py [--red] OUTDIR [SOURCES] [WIDTH HEIGHT]
    retime_camera.py --score OUTDIR PATTERN FIRST LAST
the second form prints the PSNR of the even frames of a doubled sequence
(PATTERN with %04d) against the true in-betweens. With --red the footage
keeps only its red (green and blue are 0): a scene whose detail the grey
holds only at red's small weight, where analysing every channel
(vonk_retime --highquality) shows.
"""
import math
import os
import sys

import numpy as np
from PIL import Image


def photograph():
    from scipy import misc
    return np.asarray(misc.face(), dtype=np.float32)


def frame(photo, t, width, height):
    """The view at source time t (in source frames, from 0), 8-bit RGB."""
    ph, pw = photo.shape[:2]
    zoom = 1.006 ** t
    turn = math.radians(0.15 * t)
    # The first frame shows the photograph magnified by 1 / 0.75, centred
    # less the pan still to come, so that the move stays inside it.
    scale = 0.75 / zoom
    cx = pw / 2 - 60 + 7.1 * 0.75 * t
    cy = ph / 2 - 30 + 3.3 * 0.75 * t
    c, s = math.cos(turn) * scale, math.sin(turn) * scale
    big_w, big_h = 2 * width, 2 * height
    # Photograph coordinates of the 2x view's pixel (u, v):
    # x = a u + b v + c0, y = d u + e v + f0.
    h = 0.5
    a, b = c * h, -s * h
    d, e = s * h, c * h
    u0, v0 = big_w / 2, big_h / 2
    coeffs = (a, b, cx - a * u0 - b * v0, d, e, cy - d * u0 - e * v0)
    planes = []
    for ch in range(3):
        band = Image.fromarray(photo[:, :, ch], mode="F")
        big = band.transform((big_w, big_h), Image.AFFINE, coeffs, resample=Image.BICUBIC)
        arr = np.asarray(big, dtype=np.float32)
        arr = arr.reshape(height, 2, width, 2).mean(axis=(1, 3))
        planes.append(arr)
    img = np.clip(np.rint(np.stack(planes, axis=2)), 0, 255).astype(np.uint8)
    return img


def make(out, sources, width, height, red=False):
    os.makedirs(out, exist_ok=True)
    photo = photograph()
    for k in range(2 * sources - 1):
        pixels = frame(photo, k / 2.0, width, height)
        if red:
            pixels[:, :, 1:] = 0
        img = Image.fromarray(pixels, mode="RGB")
        if k % 2 == 0:
            img.save(os.path.join(out, "src.%04d.tif" % (k // 2 + 1)))
            img.save(os.path.join(out, "src.%04d.png" % (k // 2 + 1)))
        else:
            img.save(os.path.join(out, "true.%04d.png" % (k + 1)))


def score(out, pattern, first, last):
    errs = []
    for n in range(first, last + 1):
        if n % 2 == 1:
            continue
        truth = np.asarray(Image.open(os.path.join(out, "true.%04d.png" % n)), dtype=np.float64)
        got = np.asarray(Image.open(pattern % n).convert("RGB"), dtype=np.float64)
        errs.append(np.mean((truth - got) ** 2))
    mse = float(np.mean(errs))
    print("%.2f dB over %d in-betweens" % (10 * math.log10(255.0 ** 2 / mse), len(errs)))


if __name__ == "__main__":
    if sys.argv[1] == "--score":
        score(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    else:
        red = sys.argv[1] == "--red"
        args = sys.argv[2:] if red else sys.argv[1:]
        n = int(args[1]) if len(args) > 1 else 25
        w = int(args[2]) if len(args) > 2 else 960
        ht = int(args[3]) if len(args) > 3 else 540
        make(args[0], n, w, ht, red)
