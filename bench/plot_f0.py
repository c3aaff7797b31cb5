#!/usr/bin/python3
"""Draws the F0 contours that pelorin-voice-compare --show writes.

    plot_f0.py FOLDER [LABEL]

For every NN-f0.tsv in FOLDER writes NN-f0.png beside it: the HTS voice's F0
over its own time, ours at the frames the alignment maps onto the same time,
and ours over our own time (dashed).  LABEL (for example "kind 2") heads
each picture.  Needs matplotlib (Debian: python3-matplotlib).
"""

import glob
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def read(path):
    """Columns of an f0.tsv, unvoiced frames (0 Hz) as gaps."""
    columns = [[], [], [], []]
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            values = [float(v) for v in line.split("\t")]
            columns[0].append(values[0])
            for c in range(1, 4):
                columns[c].append(values[c] if values[c] > 0 else float("nan"))
    return columns


def plot(path, label):
    seconds, hts, aligned, own = read(path)
    figure, axes = plt.subplots(figsize=(10, 3.6))
    axes.plot(seconds, hts, color="black", linewidth=1.6, label="HTS voice")
    axes.plot(seconds, aligned, color="tab:red", linewidth=1.2, label="ours, aligned to the HTS time")
    axes.plot(seconds, own, color="tab:red", linewidth=0.8, linestyle="--", alpha=0.5, label="ours, own time")
    axes.set_xlabel("time (s)")
    axes.set_ylabel("F0 (Hz)")
    name = os.path.basename(path)[:2]
    axes.set_title(("%s, " % label if label else "") + "sentence " + name)
    axes.legend(loc="upper right", fontsize="small")
    axes.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(path[:-len(".tsv")] + ".png", dpi=100)
    plt.close(figure)


def main(argv):
    if not argv:
        sys.exit("usage: plot_f0.py FOLDER [LABEL]")
    label = argv[1] if len(argv) > 1 else ""
    paths = sorted(glob.glob(os.path.join(argv[0], "*-f0.tsv")))
    if not paths:
        sys.exit("plot_f0.py: no *-f0.tsv in " + argv[0])
    for path in paths:
        plot(path, label)


if __name__ == "__main__":
    main(sys.argv[1:])
