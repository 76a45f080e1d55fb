# SPDX-License-Identifier: MIT
"""The distribution of region sizes at the end of a size study, on log-log
axes.

Tori of side 40, 80 and 160 with radius 1 (the score reaches the four
adjacent agents and the ring around them, which leaves many regions), five
runs each, then for every side the share of final regions of at least s
agents, P(S >= s), over s. A straight line on these axes would be a power
law; a bend, a typical size. Written as notebook cells ("# %%" starts one).
As a script:

    python3 examples/region_size_distribution.py [PICTURE.png]

saves the plot (by default as docs/region-sizes.png beside this folder).
The runner gives the same table as
`quillmere-cli run --size 160 --radius 1 --seed 1 --region-sizes sizes.csv`.
"""

# %%
import pathlib
import sys

import matplotlib.pyplot as plt
import pandas

import quillmere

SIDES = [40, 80, 160]
REPLICATES = 5
DIMSIZE = 2

# %% The runs: the final population of each, measured. Seeds 1..5 for every
# side, so that any run can be made again with quillmere-cli.
tables = []
for side in SIDES:
    for seed in range(1, REPLICATES + 1):
        result = quillmere.run(size=side, radius=1, seed=seed, rounds=200,
                               dimsize=DIMSIZE)
        sizes = quillmere.region_sizes(result.world, DIMSIZE)
        tables.append(sizes.assign(side=side, seed=seed))
regions = pandas.concat(tables, ignore_index=True)

# %% For each side, the regions of every strategy pooled: how many regions
# have each size, then the share with at least that size.
figure, axes = plt.subplots(figsize=(6.5, 5), layout="constrained")
for side, of_side in regions.groupby("side"):
    counts = of_side.groupby("size")["count"].sum().sort_index()
    at_least = counts[::-1].cumsum()[::-1] / counts.sum()
    axes.plot(at_least.index, at_least.values, marker="o", markersize=3,
              linewidth=1, label=f"side {side} ({int(counts.sum())} regions)")
axes.set_xscale("log")
axes.set_yscale("log")
axes.set_xlabel("region size s (agents)")
axes.set_ylabel("share of regions of at least s agents")
axes.set_title(f"Final regions, radius 1, DimSize {DIMSIZE}, "
               f"{REPLICATES} runs per side", fontsize="medium")
axes.grid(alpha=0.3, which="both")
axes.legend()

# %% Saved as PNG.
default = pathlib.Path(__file__).parent.parent / "docs/region-sizes.png"
picture = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
figure.savefig(picture, dpi=100)
print(f"saved {picture}")
