#!/usr/bin/env python3
"""Where the error of rebuilt dropped frames lies, region by region.

The case of section 5 of retime.sh: ffmpeg's testsrc2 at 720x486, 24
frames, the even ones dropped and the 12 odd ones retimed back to 23 by
vonk_retime (flow method) and by ffmpeg's minterpolate (aobmc, bidir,
vsbmc, as there). The squared error of every rebuilt frame against the
dropped one (8-bit RGB) is summed over the frames per pixel and printed per
region of the pattern: the timecode box, the row of small squares at the
top, the noise checker board, the grey box, the square that moves down the
left, the frame border, and the moving diagonal band (the pixels that
differ from their column's bar colour in the rebuilt frame or either
neighbour, outside the other regions, grown by 4 pixels). Each share is of
vonk_retime's whole error; the dB figure is what vonk_retime's PSNR of all
frames together would gain if that region's error were minterpolate's.
Then the 8 by 8 blocks where vonk_retime loses most.

Needs ffmpeg and numpy.
  bench/retime_error_map.py [build directory] [vonk_retime options...]
Set KEEP=DIR to keep the frames (and the per-pixel error sums, .npy) there.
"""

import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

W, H = 720, 486
REGIONS = {
    "timecode box": (0, 40, 0, 104),
    "squares at the top": (0, 115, 420, 650),
    "noise checker board": (290, 425, 440, 640),
    "grey box": (340, 380, 60, 300),
    "square down the left": (40, 180, 20, 170),
}


def run(*args, **kw):
    subprocess.run(args, check=True, **kw)


def load(path):
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo",
                          "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, np.uint8).reshape(H, W, 3).astype(np.float64)


def grow(mask, r):
    out = mask.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            shifted = np.zeros_like(mask)
            ys = slice(max(dy, 0), H + min(dy, 0))
            yd = slice(max(-dy, 0), H + min(-dy, 0))
            xs = slice(max(dx, 0), W + min(dx, 0))
            xd = slice(max(-dx, 0), W + min(-dx, 0))
            shifted[yd, xd] = mask[ys, xs]
            out |= shifted
    return out


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build"))
    extra = sys.argv[2:]
    retime = os.path.join(build, "gbin", "bin", "vonk_retime")
    work = os.environ.get("KEEP") or tempfile.mkdtemp()
    os.makedirs(work, exist_ok=True)
    os.chdir(work)
    try:
        run("ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", f"testsrc2=size={W}x{H}:rate=24",
            "-frames:v", "24", "-start_number", "1", "-pix_fmt", "rgb24", "d24.%04d.tif")
        for i in range(1, 13):
            shutil.copy("d24.%04d.tif" % (2 * i - 1), "dk.%04d.tif" % i)
        with open("run.log", "w") as log:
            run(retime, "--processors", str(os.cpu_count()), "--start", "1", "--end", "23",
                "--inputframes", "dk.$F4.tif", "--curve", "constant 1@1 linear 12@23 constant",
                "--vector-overwrite", "--outputframes", "dv.$F4.tif", "--flowmotic", "2", "0",
                "dv.$F4.dat", *extra, stdout=log, stderr=log)
        run("ffmpeg", "-v", "error", "-y", "-framerate", "12", "-start_number", "1", "-i",
            "dk.%04d.tif", "-vf",
            "format=yuv444p,tpad=stop_mode=clone:stop=1,minterpolate=fps=24:mi_mode=mci:"
            "mc_mode=aobmc:me_mode=bidir:vsbmc=1", "-pix_fmt", "rgb24", "-start_number", "1",
            "df.%04d.tif")

        frames = {k: load("d24.%04d.tif" % k) for k in range(1, 24)}
        others = np.zeros((H, W), bool)
        for y0, y1, x0, x1 in REGIONS.values():
            others[y0:y1, x0:x1] = True
        border = np.zeros((H, W), bool)
        border[:8, :] = border[-8:, :] = border[:, :8] = border[:, -8:] = True
        sums = {"dv": np.zeros((H, W)), "df": np.zeros((H, W))}
        psnr = {"dv": [], "df": []}
        for k in range(2, 23, 2):
            moving = np.zeros((H, W), bool)
            for j in (k - 1, k, k + 1):
                f = frames[j]
                moving |= np.abs(f - np.median(f, axis=0)[None]).sum(axis=2) > 30
            here = grow(moving & ~others, 4)
            for name in ("dv", "df"):
                e = ((load("%s.%04d.tif" % (name, k)) - frames[k]) ** 2).sum(axis=2)
                psnr[name].append(10 * np.log10(255.0 ** 2 / (e.mean() / 3)))
                sums[name] += e
                sums[name + " band"] = sums.get(name + " band", 0) + e[here].sum()
                sums[name + " rest"] = sums.get(name + " rest", 0) + e[~here & ~others].sum()
        if os.environ.get("KEEP"):
            np.save("dv_error.npy", sums["dv"])
            np.save("df_error.npy", sums["df"])
        base = sums["dv"].sum()
        print("mean PSNR over the rebuilt frames: vonk_retime %.3f dB, minterpolate %.3f dB"
              % (np.mean(psnr["dv"]), np.mean(psnr["df"])))
        print("share of vonk_retime's squared error (vonk_retime / minterpolate), and what"
              " vonk_retime gains with minterpolate's error there:")

        def line(label, a, b):
            gain = 10 * np.log10(base / (base - (a - b))) if base > a - b else float("inf")
            print("  %-22s %6.2f%% / %6.2f%%  %+.3f dB" % (label, 100 * a / base, 100 * b / base,
                                                        gain))

        for label, (y0, y1, x0, x1) in REGIONS.items():
            line(label, sums["dv"][y0:y1, x0:x1].sum(), sums["df"][y0:y1, x0:x1].sum())
        line("frame border (8)", sums["dv"][border].sum(), sums["df"][border].sum())
        line("diagonal band", sums["dv band"], sums["df band"])
        line("all else", sums["dv rest"], sums["df rest"])

        blocks = {n: sums[n][: H // 8 * 8, : W // 8 * 8].reshape(H // 8, 8, W // 8, 8).sum(
            axis=(1, 3)) for n in ("dv", "df")}
        loss = (blocks["dv"] - blocks["df"]).ravel()
        print("8x8 blocks where vonk_retime loses most (row, column: share of its error,"
              " vonk_retime / minterpolate):")
        for i in np.argsort(loss)[::-1][:12]:
            y, x = divmod(int(i), W // 8)
            print("  %3d %3d: %5.2f%% / %5.2f%%" % (y * 8, x * 8, 100 * blocks["dv"].ravel()[i] / base,
                                                  100 * blocks["df"].ravel()[i] / base))
    finally:
        if not os.environ.get("KEEP"):
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
