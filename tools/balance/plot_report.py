#!/usr/bin/env python3
"""Turns an autoplay report (the CSV of --autoplay-report) into the balance picture: the fight
point with the partners and the hero's own against the stage's recommended fight point at each
stage's last attempt, and the attempts each stage took (won or, for the last, where the run gave
up).

    plot_report.py REPORT.csv OUT.png [--table]

--table also prints the per-stage figures as a Markdown table (for docs/balance.md).
"""
import csv
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SHEET = os.path.join(HERE, "..", "tables", "gen_stages.py")


def sheet_figures():
    """The balance sheet's player (gen_stages.py --sheet): stage name -> (hero level, hero FP)."""
    try:
        text = subprocess.run([sys.executable, SHEET, "--sheet"], capture_output=True, text=True,
                              check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    figures = {}
    for line in text.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) > 3 and "-" in cells[0] and cells[1].isdigit():
            figures[cells[0]] = (cells[1], cells[2])
    return figures


def stage_name(key):
    key = int(key)
    if key == 90000:
        return "tutorial"
    chapter, stage = key // 10000, key // 100 % 100
    return f"{chapter}-{stage}" if chapter <= 5 else f"raid {chapter - 5}-{stage}"


def read(path):
    rows, summary = [], {}
    with open(path, newline="", encoding="utf-8") as f:
        lines = f.read().splitlines()
    body = [l for l in lines if not l.startswith("#")]
    for l in lines:
        if l.startswith("# "):
            k, _, v = l[2:].partition(",")
            summary[k] = v
    for r in csv.DictReader(body):
        rows.append({k: (v if k == "stage" else float(v)) for k, v in r.items()})
    return rows, summary


def per_stage(rows):
    """One entry per stage in the order first played: attempts, won, the last attempt's row."""
    stages = {}
    for r in rows:
        s = stages.setdefault(r["stage"], {"attempts": 0, "won": False, "seconds": 0.0})
        s["attempts"] += 1
        s["won"] = s["won"] or r["won"] == 1
        s["seconds"] += r["battle_seconds"]
        s["last"] = r
        s.setdefault("first", r)
    return stages


def own(row):
    """The hero's own fight point of a row (reports written before it was kept have none)."""
    v = row.get("hero_fight_point")
    return "" if v is None else int(v)


def table(stages):
    sheet = sheet_figures()
    out = ["| stage | attempts | won | stars | hero level (first → last try) | fight point with partners (first → last) | hero's own FP (first → last) | rec. FP | battle time (s, all tries) | deaths (last try) | the sheet's hero level / own FP |",
           "|---|---|---|---|---|---|---|---|---|---|---|"]
    for key, s in stages.items():
        f, l = s["first"], s["last"]
        name = stage_name(key)
        level, fp = sheet.get(name.replace("raid ", ""), ("", ""))
        expected = f"{level} / {fp}" if level and not name.startswith("raid") else ""
        out.append(f"| {name} | {s['attempts']} | {'yes' if s['won'] else 'no'} | {int(l['stars'])} | "
                   f"{int(f['hero_level'])} → {int(l['hero_level'])} | {int(f['fight_point'])} → {int(l['fight_point'])} | "
                   f"{own(f)} → {own(l)} | {int(l['recommended_fight_point'])} | {s['seconds']:.0f} | {int(l['deaths'])} | {expected} |")
    return "\n".join(out)


def plot(stages, summary, out):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    keys = [k for k in stages if k != "90000"] or list(stages)
    names = [stage_name(k) for k in keys]
    x = range(len(keys))
    fp = [stages[k]["last"]["fight_point"] for k in keys]
    rec = [stages[k]["last"]["recommended_fight_point"] for k in keys]
    attempts = [stages[k]["attempts"] for k in keys]
    colours = ["#3a8f3a" if stages[k]["won"] else "#c0392b" for k in keys]

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 6.5), sharex=True,
                                      gridspec_kw={"height_ratios": [3, 2]})
    top.plot(x, fp, marker="o", label="fight point with partners (last try)", color="#1f5fa8")
    if all("hero_fight_point" in stages[k]["last"] for k in keys):
        top.plot(x, [stages[k]["last"]["hero_fight_point"] for k in keys], marker="^",
                 label="hero's own fight point (last try)", color="#7b3fa0")
    top.plot(x, rec, marker="s", linestyle="--", label="recommended fight point", color="#b8860b")
    top.set_ylabel("fight point")
    top.grid(True, alpha=0.3)
    top.legend(loc="upper left")
    end = summary.get("end", "")
    gave = summary.get("gave_up_at", "0")
    title = f"Autoplay: {summary.get('stages_won', '?')} stages won in {summary.get('attempts', '?')} attempts, " \
            f"{float(summary.get('play_seconds', 0)) / 60:.1f} min of play ({end}"
    title += f" at {stage_name(gave)}" if gave not in ("", "0") else ""
    days = summary.get("days_waited", "0")
    title += f"; {days} days waited for raid entries)" if days not in ("", "0") else ")"
    top.set_title(title)
    bottom.bar(x, attempts, color=colours)
    bottom.set_ylabel("attempts")
    bottom.set_xticks(list(x))
    bottom.set_xticklabels(names, rotation=60, fontsize=8)
    bottom.grid(True, axis="y", alpha=0.3)
    bottom.set_xlabel("stage (green: won, red: not won)")
    fig.tight_layout()
    fig.savefig(out, dpi=80)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    rows, summary = read(argv[1])
    if not rows:
        print(f"plot_report: {argv[1]} has no attempts", file=sys.stderr)
        return 1
    stages = per_stage(rows)
    plot(stages, summary, argv[2])
    if "--table" in argv:
        print(table(stages))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
