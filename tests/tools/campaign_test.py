"""tools/campaign.py: the report's figures over a small fake set of runs, and the runs played as
jobs of GNU parallel on this machine."""
import importlib.machinery
import importlib.util
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def load_campaign():
    loader = importlib.machinery.SourceFileLoader("campaign", str(ROOT / "tools" / "campaign.py"))
    spec = importlib.util.spec_from_loader("campaign", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


campaign = load_campaign()


class FlatWeapons:
    """Every weapon at every level fires 100 damage a second."""

    def dps(self, weapon, level):
        return 100

    def full_price(self, weapon):
        return 1000, 0


def stretch(level, tries, won=True, seconds=30.0, hit_points=1000, gold=100):
    s = campaign.Stretch(level)
    s.tries, s.won = tries, won
    s.frames = round(seconds * campaign.FRAME_RATE)
    s.won_hit_points = hit_points if won else 0
    s.gold_in = gold
    return s


# Ten runs of three levels: level 1 always won at once; level 2 lost at the first try in
# three runs (twice in one of them); level 3 never reached by the run that gave up at level 2.
def fake_runs():
    runs = []
    for run in range(10):
        tries = 1 if run < 7 else (2 if run < 9 else 6)
        levels = {1: stretch(1, 1, seconds=20 + run),
                  2: stretch(2, tries, won=tries < 6, seconds=30.0 * tries)}
        if tries < 6:
            levels[3] = stretch(3, 1, seconds=40, hit_points=1500 + 100 * run)
        runs.append(levels)
    return runs


class Statistics(unittest.TestCase):
    def test_each_level_has_its_first_try_rate_spreads_and_flag(self):
        rows = campaign.level_rows(fake_runs(), 3, FlatWeapons())
        cases = [
            # level, reached, won, first try %, tries min/median/max, flag
            (1, 10, 10, 100.0, (1, 1, 1), "easy"),
            (2, 10, 9, 70.0, (1, 1, 6), "hard"),
            (3, 9, 9, 100.0, (1, 1, 1), "easy"),
        ]
        for level, reached, won, rate, tries, flag in cases:
            with self.subTest(level=level):
                row = rows[level - 1]
                self.assertEqual((row["reached"], row["won"], row["first_try"]),
                                 (reached, won, rate))
                self.assertEqual((row["tries_min"], row["tries_median"], row["tries"]), tries)
                self.assertEqual(row["flag"], flag)
                self.assertLessEqual(row["first_try_low"], rate)
                self.assertGreaterEqual(row["first_try_high"], rate)
        # Battle seconds of level 1 run from 20 to 29 over the runs.
        self.assertEqual((rows[0]["seconds_p10"], rows[0]["seconds_median"],
                          rows[0]["seconds_p90"]), (20.9, 24.5, 28.1))
        # Difficulty of level 3: 1500-2300 hit points over 100 a second, the run that gave up
        # left out.
        self.assertEqual(rows[2]["difficulty"], 19.0)
        self.assertEqual((rows[2]["difficulty_p10"], rows[2]["difficulty_p90"]), (15.8, 22.2))

    def test_the_flag_band_ends_are_its_own(self):
        cases = [(0.79, 10, "hard"), (0.80, 10, ""), (0.99, 100, ""), (0.995, 200, "easy"),
                 (0.0, 0, "")]
        for rate, reached, flag in cases:
            with self.subTest(rate=rate):
                self.assertEqual(campaign.first_try_flag(rate, reached), flag)

    def test_the_checks_and_flagged_lines_name_the_levels(self):
        rows = campaign.level_rows(fake_runs(), 3, FlatWeapons())
        checks = dict((text.split(":")[0], ok) for ok, text in campaign.balance_checks(
            rows, campaign.chapter_rows(rows), FlatWeapons()))
        self.assertFalse(checks["every run reached level 3"])
        self.assertFalse(checks["every level won within 3 tries in every run that reached it"])
        self.assertEqual(campaign.flagged(rows), [
            "- hard, first-try win rate below 80 %: 2 (70 %)",
            "- easy, first-try win rate above 99 %: 1, 3"])
        self.assertEqual(campaign.level_ranges([1, 2, 3, 5, 7, 8]), "1-3, 5, 7-8")

    def test_a_run_summary_round_trips_and_says_why_a_run_ended(self):
        events = [
            {"event": "battle_start", "frame": 10, "level": 1},
            {"event": "spawn", "frame": 20, "hp": 300},
            {"event": "battle_end", "frame": 70, "level": 1, "result": "loss"},
            {"event": "skip", "frame": 90, "step": "campaign",
             "why": "given up: level 1 lost 6 times"},
        ]
        # A run the player gave up is data whatever its exit status; one that died is not.
        for status, errors, ended in [(0, "", "given up: level 1 lost 6 times"),
                                      (3, "", "given up: level 1 lost 6 times")]:
            summary = json.loads(json.dumps(campaign.run_summary(7, events, status, errors)))
            self.assertEqual(summary["ended"], ended)
            back = campaign.Stretch.from_json(summary["levels"][0])
            self.assertEqual((back.level, back.tries, back.won, back.frames), (1, 1, False, 60))
        crashed = campaign.run_summary(8, events[:1], -11, "Segmentation fault")
        self.assertIn("exited with -11: Segmentation fault", crashed["ended"])


@unittest.skipUnless(os.environ.get("NESTGUARD_BINARY"), "needs the built game")
class Parallel(unittest.TestCase):
    def test_two_seeded_runs_of_level_1_on_this_machine(self):
        with tempfile.TemporaryDirectory(prefix="campaign_test_") as scratch:
            out = pathlib.Path(scratch) / "report"
            keep = pathlib.Path(scratch) / "runs.jsonl"
            done = subprocess.run(
                [sys.executable, str(ROOT / "tools" / "campaign.py"), "--runs", "2", "--last",
                 "1", "--sshlogin", ":", "--binary", os.environ["NESTGUARD_BINARY"],
                 "--out", str(out), "--keep", str(keep)],
                capture_output=True, text=True, timeout=600)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            summaries = [json.loads(line) for line in keep.read_text().splitlines()]
            self.assertEqual([s["seed"] for s in summaries], [1, 2])
            self.assertTrue(all(s["ended"] == "" for s in summaries), summaries)
            report = json.loads(out.with_suffix(".json").read_text())
            self.assertEqual((report["runs"], report["levels"][0]["reached"],
                              report["levels"][0]["won"]), (2, 2, 2))
            self.assertTrue(out.with_suffix(".png").stat().st_size > 0)
            self.assertIn("through GNU parallel on `:`", out.with_suffix(".md").read_text())


if __name__ == "__main__":
    unittest.main()
