#!/usr/bin/python3
"""The difficulty report's figures on small tables: ranks with ties, the rank correlation, the
never-falling curve, lives lost (a lost run counts as all lives) and where a pack's last level stands."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import difficulty_report as report  # noqa: E402


def run(pack, level, result, lives):
    return {"pack": pack, "level": level, "result": result, "lives": lives, "seconds": 10.0, "target": 5}


class Figures(unittest.TestCase):
    def test_ties_share_the_mean_of_their_places(self):
        self.assertEqual(report.ranks([0.3, 0.0, 0.0, 1.0]), [3.0, 1.5, 1.5, 4.0])

    def test_rank_correlation(self):
        for xs, ys, expected in [([1, 2, 3, 4], [0.1, 0.2, 0.5, 0.9], 1.0),
                                 ([1, 2, 3, 4], [0.9, 0.5, 0.2, 0.1], -1.0),
                                 ([1, 2, 3], [0.0, 0.0, 0.0], 0.0),
                                 ([1, 2, 3, 4, 5], [0.0, 0.3, 0.1, 0.4, 0.5], 0.9)]:
            self.assertAlmostEqual(report.rank_correlation(xs, ys), expected, msg=str(ys))

    def test_rising_fit_pools_what_falls(self):
        self.assertEqual(report.rising_fit([0.1, 0.5, 0.1, 0.6]), [0.1, 0.3, 0.3, 0.6])
        self.assertEqual(report.rising_fit([0.2, 0.4]), [0.2, 0.4])

    def test_a_lost_run_counts_as_all_lives(self):
        runs = [run(1, 1, "won", 3), run(1, 1, "won", 1), run(1, 1, "lost", 0), run(1, 1, "time", 3)]
        (row,) = report.summarise(runs)
        self.assertEqual(row["won"], 2)
        self.assertAlmostEqual(row["lost"], (0 + 2 + 3 + 3) / 4)
        self.assertAlmostEqual(row["time_ratio"], 2.0)

    def test_the_last_level_out_of_its_place(self):
        runs = [run(1, level, "won", lives) for level, lives in [(1, 3), (2, 2), (3, 1), (4, 3)]]
        (pack,) = report.pack_figures(report.summarise(runs)).values()
        self.assertFalse(pack["last_in_hardest_third"])
        self.assertEqual(pack["last_place"], 3)
        # 0, 1, 2, 0 lives lost: the curve pools the last two levels at 1, one above it and one below.
        self.assertEqual(sorted(level for _, level in pack["off_curve"][:2]), [3, 4])
        self.assertAlmostEqual(pack["off_curve"][0][0] ** 2, 1.0)


if __name__ == "__main__":
    unittest.main()
