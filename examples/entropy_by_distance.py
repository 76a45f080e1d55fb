# SPDX-License-Identifier: MIT
"""Entropy over the rounds for each Distance Par item.

A small sweep of every Distance Par item, then each round's entropy averaged
over the replicates and plotted with matplotlib. Written as notebook cells
("# %%" starts one; editors and Jupytext run them one by one). As a script:

    python3 examples/entropy_by_distance.py [PICTURE.png]

saves the plot (by default as docs/entropy-by-distance.png beside this
folder).
"""

# %%
import pathlib
import sys

import matplotlib.pyplot as plt

import quillmere

DISTANCES = ["nb", 0, 1, 2, 3, 4]
REPLICATES = 10

# %% The sweep: 6 items x 10 replicates, up to 100 rounds each.
runs, rounds = quillmere.sweep(distance=DISTANCES, replicates=REPLICATES,
                               rounds=100, seed=2024)

# %% Each run's entropy round by round; a run that has stopped keeps its
# final entropy, so that every run counts in every round's mean.
entropy = rounds.pivot(index="round", columns="run", values="entropy").ffill()
distance_of_run = runs.set_index("run")["distance"]
mean_entropy = entropy.T.groupby(distance_of_run).mean().T

# %% The plot.
figure, axes = plt.subplots(figsize=(8, 4.5), layout="constrained")
for distance in map(str, DISTANCES):
    axes.plot(mean_entropy.index, mean_entropy[distance], label=distance)
axes.set_xlabel("round")
axes.set_ylabel(f"entropy (nats), mean of {REPLICATES} runs")
axes.set_title("Entropy of the strategy shares (DimSize 2, Initial Dist 0.4, "
               "Pmutation 0.5)", fontsize="medium")
axes.legend(title="Distance Par", loc="center left",
            bbox_to_anchor=(1.01, 0.5))
axes.grid(alpha=0.3)

# %% Saved as PNG.
default = pathlib.Path(__file__).parent.parent / "docs/entropy-by-distance.png"
picture = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
figure.savefig(picture, dpi=100)
print(f"saved {picture}")
