#!/usr/bin/env python3
"""Soak: every mission that has data, headless, with seeded random input (keys, mouse, pause,
suspend and continue, cheats typed while paused, settings and language changed in the menus),
ideally in the sanitizer build. Checks that no run crashes or reports a sanitizer error, and
reports resident memory after warm-up and the high-water mark of every list the game keeps.

usage: scripts/soak.py [--build DIR] [--data DIR] [--frames N] [--missions LIST] [--seed S]
                       [--max-growth-mb MB] [--keep DIR]
  --build DIR   the build whose game/orbane runs (default build-asan)
  --data DIR    the game data tree (default DIR/game of the build)
  --frames N    frames per mission (default 5000)
  --missions LIST  only these missions, e.g. 3 or 1-6,9 (default: every mission with data)
  --max-growth-mb MB  fail when resident memory grows more than MB per 100 000 frames after
                warm-up, the second half of each run (judged for runs of 50 000 frames or more)
"""
import argparse, json, os, random, shutil, subprocess, sys, tempfile

FLY_KEYS = [200, 208, 203, 205, 0x1E, 0x2C, 29, 42, 57, 0x4E, 0x4A, 0x13, 0x26, 0x31, 0x32, 0x33, 0x34] + \
    list(range(71, 84))
CHEATS = ["TIME IS HONEY", "SHINY NEW WINGS", "EVERYBODY HATES ME", "BRING A FRIEND", "DARK STRANGER",
          "LONG WAY HOME", "FUNNY LETTERS", "NO BRAKES", "HOT ROTOR", "SNAIL PACE", "PUFFED UP", "BULLET HOSE",
          "RUST BUCKET", "HUSH NOW", "WALKIES", "DANCE PARTY", "STOP THE CLOCK", "WIND IT BACK", "TIMBER",
          "FIRE AND SMOKE", "EMPTY POCKETS", "FREEZE FRAME", "TRIGGER HAPPY", "LIGHTS OUT", "GOOD MORNING",
          "IRON SKIN", "FREE EYE", "SWISS CHEESE", "NOW YOU SEE ME", "EASY VICTORY", "SWEET DREAMS",
          "BOTTOMLESS", "HEAVY HITTER", "NOT A CHEAT"]
# Menu items: settings page, language, music and effects volume arrows, speed list, controls page,
# credits, diary, briefing, the resolution list, the inertia slider.
MENU_CLICKS = [11, 58, 45, 46, 48, 49, 50, 10, 6, 8, 9, 39, 68, 66]
CODE_ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()+,-.:;=@[]^_`{}~"
PAUSE, ESCAPE, ENTER = 197, 1, 28


def make_script(rng, frames):
    """One input script: a mission played at random, paused and suspended now and then."""
    lines = []
    held = {}  # key -> frame it goes up
    f = 5
    lines.append(f"{f} down {PAUSE}")
    lines.append(f"{f + 2} up {PAUSE}")
    f += 10
    while f < frames - 400:
        for key, up in list(held.items()):
            if up <= f:
                lines.append(f"{up} up {key}")
                del held[key]
        r = rng.random()
        if r < 0.70:
            key = rng.choice(FLY_KEYS)
            if key not in held:
                lines.append(f"{f} down {key}")
                held[key] = f + rng.randint(2, 120)
            f += rng.randint(1, 15)
        elif r < 0.82:
            lines.append(f"{f} move {rng.randint(-60, 60)} {rng.randint(-60, 60)}")
            if rng.random() < 0.3:
                b = rng.randint(1, 3)
                lines.append(f"{f + 1} press {b}")
                lines.append(f"{f + rng.randint(2, 30)} release {b}")
            f += rng.randint(1, 10)
        elif r < 0.94:
            # Pause; sometimes a cheat typed while paused; then on again.
            lines.append(f"{f} down {PAUSE}")
            lines.append(f"{f + 2} up {PAUSE}")
            f += rng.randint(5, 40)
            if rng.random() < 0.6:
                lines.append(f"{f} type {rng.choice(CHEATS)}")
                lines.append(f"{f + 2} down {ENTER}")
                lines.append(f"{f + 4} up {ENTER}")
                f += 10
            f += rng.randint(5, 100)
            lines.append(f"{f} down {PAUSE}")
            lines.append(f"{f + 2} up {PAUSE}")
            f += 5
        else:
            # Suspend into the menus, change settings there, and fly on (continue, or the next
            # flight once the mission was decided).
            for key, up in list(held.items()):
                lines.append(f"{f} up {key}")
            held.clear()
            lines.append(f"{f + 1} down {ESCAPE}")
            lines.append(f"{f + 3} up {ESCAPE}")
            f += 40
            for _ in range(rng.randint(1, 4)):
                lines.append(f"{f} click {rng.choice(MENU_CLICKS)}")
                f += rng.randint(60, 120)
            lines.append(f"{f} click 1")
            f += 80
            lines.append(f"{f} down {PAUSE}")
            lines.append(f"{f + 2} up {PAUSE}")
            f += 10
    for key, up in held.items():
        lines.append(f"{min(up, frames - 1)} up {key}")
    lines.sort(key=lambda l: int(l.split()[0]))
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-asan")
    ap.add_argument("--data")
    ap.add_argument("--frames", type=int, default=5000)
    ap.add_argument("--missions")
    ap.add_argument("--seed", type=int, default=16)
    ap.add_argument("--max-growth-mb", type=float, default=8.0)
    ap.add_argument("--keep", help="keep the scripts and logs in this directory")
    a = ap.parse_args()
    exe = os.path.join(a.build, "game", "orbane")
    data = a.data or os.path.join(a.build, "game")
    if not os.access(exe, os.X_OK):
        sys.exit(f"soak: no program {exe}")
    # Every mission with data, gaps and all: the campaign is built out of order.
    missions = [m for m in range(1, 37) if os.path.exists(os.path.join(data, "MISSIONS", f"Mission{m}.ech"))]
    if a.missions:
        wanted = set()
        for part in a.missions.split(","):
            lo, _, hi = part.partition("-")
            wanted.update(range(int(lo), int(hi or lo) + 1))
        missions = [m for m in missions if m in wanted]
    if not missions:
        sys.exit(f"soak: no missions in {data}/MISSIONS")
    work = a.keep or tempfile.mkdtemp(prefix="orbane-soak-")
    os.makedirs(work, exist_ok=True)
    root = os.path.join(work, "game")
    if os.path.exists(root):
        shutil.rmtree(root)
    # The game replaces files by rename and never writes into one, so linked copies are safe.
    subprocess.run(["cp", "-al", os.path.abspath(data), root], check=True)
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=1:halt_on_error=1:quarantine_size_mb=64:" + env.get("ASAN_OPTIONS", "")
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1:" + env.get("UBSAN_OPTIONS", "")
    failures, total_frames = [], 0
    highs = {}
    print(f"soak: missions {missions[0]}..{missions[-1]}, {a.frames} frames each, seed {a.seed}")
    for m in missions:
        rng = random.Random(a.seed * 1000 + m)
        with open(os.path.join(root, "DATA", "Pilots.dat"), "wb") as f:
            f.write(f"{CODE_ALPHABET[m - 1]}Soak pilot\r\n".encode())
        script = os.path.join(work, f"mission{m}.txt")
        with open(script, "w") as f:
            f.write(make_script(rng, a.frames))
        stats = os.path.join(work, f"mission{m}.jsonl")
        cmd = [exe, "--headless", "--root", root, "--mission", str(m), "--frames", str(a.frames),
               "--seed", str(a.seed + m), "--input", script, "--stats", stats]
        run = subprocess.run(cmd, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True,
                             errors="replace")
        err = run.stderr
        bad = run.returncode != 0 or "ERROR: AddressSanitizer" in err or "runtime error:" in err or \
            "ERROR: LeakSanitizer" in err
        rows = [json.loads(l) for l in open(stats)] if os.path.exists(stats) else []
        frames = rows[-1]["Frame"] if rows else 0
        total_frames += frames
        mission_frames = sum(1 for r in rows if r.get("GameState") == 3)
        for r in rows:
            for k, v in r.items():
                if k not in ("Frame", "ResidentKb", "GameState", "MissionNumber", "Paused"):
                    highs[k] = max(highs.get(k, 0), v)
        warm = [r for r in rows if r["Frame"] >= max(2000, frames // 2)]
        growth = None
        if len(warm) >= 2 and warm[-1]["Frame"] > warm[0]["Frame"]:
            growth = (warm[-1]["ResidentKb"] - warm[0]["ResidentKb"]) / 1024 * 100000 / (
                warm[-1]["Frame"] - warm[0]["Frame"])
        peak = max((r["ResidentKb"] for r in rows), default=0) / 1024
        line = f"mission {m:2}: {frames:7} frames ({mission_frames * 1000:7} in missions), peak {peak:6.0f} MB"
        if growth is not None:
            line += f", growth {growth:+7.1f} MB per 100k frames after warm-up"
        print(line + ("" if not bad else "  FAILED"))
        if bad:
            failures.append(m)
            print("\n".join(l for l in err.splitlines() if "ERROR" in l or "runtime error" in l or "SUMMARY" in l
                            or l.startswith("    #"))[:4000])
        elif frames < a.frames - a.frames % 1000:
            failures.append(m)
            print(f"  the run stopped early: {err.strip()[-500:]}")
        elif growth is not None and frames >= 50000 and growth > a.max_growth_mb:
            failures.append(m)
            print(f"  resident memory keeps growing")
    print(f"soak: {total_frames} frames in all; list high-water marks: " +
          ", ".join(f"{k} {v}" for k, v in sorted(highs.items())))
    if not a.keep:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        sys.exit(f"soak: failed in missions {failures}")


if __name__ == "__main__":
    main()
