# SPDX-License-Identifier: MIT
"""Final regions over a Latin hypercube of pmutation and the initial trait
threshold.

A design of 40 points drawn with scipy.stats.qmc over the mutation
probability (0 to 1) and the initial threshold (0 to 1), each point run
three times with sweep(points=...), then the mean number of regions of the
final population plotted over the design. Written as notebook cells ("# %%"
starts one). As a script:

    python3 examples/latin_hypercube.py [PICTURE.png]

saves the plot (by default as docs/latin-hypercube.png beside this folder).
The same design as a file runs with the runner as
`quillmere-cli sweep --points design.csv --replicates 3 --out design`.
"""

# %%
import pathlib
import sys

import matplotlib.pyplot as plt
import pandas
from scipy.stats import qmc

import quillmere

POINTS = 40
REPLICATES = 3

# %% The design: a Latin hypercube in [0, 1]^2, seeded so it is the same
# every time; thresholds rounded to three decimals to be read easily.
sample = qmc.LatinHypercube(d=2, seed=2024).random(POINTS)
design = pandas.DataFrame({"pmutation": sample[:, 0].round(3),
                           "initial_dist": sample[:, 1].round(3)})

# %% The runs: every point three times, up to 100 rounds each.
runs, rounds = quillmere.sweep(points=design, replicates=REPLICATES,
                               rounds=100, seed=2024)

# %% Each point's mean number of final regions (runs of a point are
# consecutive: run // REPLICATES is its row of the design).
outcome = runs.groupby(runs["run"] // REPLICATES)["regions"].mean()

# %% The plot.
figure, axes = plt.subplots(figsize=(6.5, 5), layout="constrained")
dots = axes.scatter(design["pmutation"], design["initial_dist"].astype(float),
                    c=outcome, s=90, cmap="viridis", edgecolors="black",
                    norm="log")  # a few points keep hundreds of regions
figure.colorbar(dots, label=f"regions at the end, mean of {REPLICATES} runs")
axes.set_xlabel("pmutation")
axes.set_ylabel("initial trait threshold")
axes.set_title(f"A Latin hypercube of {POINTS} points (DimSize 2, "
               "Distance Par 4, 100 rounds)", fontsize="medium")
axes.grid(alpha=0.3)

# %% Saved as PNG.
default = pathlib.Path(__file__).parent.parent / "docs/latin-hypercube.png"
picture = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
figure.savefig(picture, dpi=100)
print(f"saved {picture}")
