#!/usr/bin/env python3
"""The floors of game/ kept: no room includes a header of a room above it.

    tools/layers.py [SOURCE]

game/floors.txt lists the rooms (the folders of game/) from the top down. Every include of a
file of game/, in any file of a room or of its subfolders, must name its own room or one listed
below it: '#include "game/<room>/..."', '#include <game/<room>/...>' and a path relative to the
including file ('#include "../<room>/..."') alike. Each one that names a room above is printed
with the arrow and the line that made it. Every
folder of game/ must have its floor, and the floors at the top of HACKING.md must list the rooms
in the same order. Exits 1 on any fault.
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
game = os.path.join(root, "game")
faults = []

floors = []
with open(os.path.join(game, "floors.txt"), encoding="utf-8") as listing:
    for line in listing:
        line = line.split("#", 1)[0].strip()
        if line:
            floors.append(line)
rank = {room: i for i, room in enumerate(floors)}  # 0 is the top
if len(rank) != len(floors):
    faults.append("game/floors.txt: a room is listed twice")

rooms = sorted(d for d in os.listdir(game) if os.path.isdir(os.path.join(game, d)))
for room in rooms:
    if room not in rank:
        faults.append(f"game/{room}/: this room has no floor in game/floors.txt")
for room in floors:
    if room not in rooms:
        faults.append(f"game/floors.txt: {room} is no folder of game/")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]*)[>"]')


def included_room(path, quoted, name):
    """The room of game/ whose file an include names, or None when it names no file of game/."""
    candidates = []
    if quoted:
        # A quoted include is looked for next to the including file first, then as the compiler's
        # search path (the source root) finds it.
        candidates.append(os.path.normpath(os.path.join(os.path.dirname(path), name)))
    candidates.append(os.path.normpath(os.path.join(root, name)))
    found = next((c for c in candidates if os.path.isfile(c)), None)
    if found is None:
        # A missing file still names a room when its path says so ("game/..." or "../...").
        if name.startswith("game/"):
            found = candidates[-1]
        elif quoted and name.startswith("."):
            found = candidates[0]
        else:
            return None
    inside = os.path.relpath(found, game).split(os.sep)
    if inside[0] in (os.pardir, os.curdir) or len(inside) < 2:
        return None
    return inside[0]


arrows = 0
for room in rooms:
    for folder, subfolders, names in os.walk(os.path.join(game, room)):
        subfolders.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    found = INCLUDE.match(line)
                    used = found and included_room(path, found.group(1) == '"', found.group(2))
                    if not used or used == room:
                        continue
                    arrows += 1
                    if used not in rank:
                        faults.append(f"{shown}:{number}: {room} -> {used}, a room with no floor: {line.strip()}")
                    elif room in rank and rank[used] < rank[room]:
                        faults.append(f"{shown}:{number}: {room} -> {used}, a room above it: {line.strip()}")

# HACKING.md's floors: the first list after the heading that names them, one "- `room`" a line.
listed = []
with open(os.path.join(root, "HACKING.md"), encoding="utf-8") as hacking:
    inside = False
    for line in hacking:
        if line.startswith("## "):
            if inside:
                break
            inside = "floors" in line.lower()
            continue
        room = re.match(r"^- `([a-z_]+)`", line) if inside else None
        if room:
            listed.append(room.group(1))
if listed != floors:
    faults.append("HACKING.md: the floors listed (" + " ".join(listed) + ") differ from game/floors.txt (" +
                  " ".join(floors) + ")")

for fault in faults:
    print(fault)
if faults:
    print(f"FAIL: the floors of game/ are not kept: {len(faults)} faults (game/floors.txt lists them).")
    sys.exit(1)
print(f"layers: {len(rooms)} rooms in the order of game/floors.txt; {arrows} includes between rooms, none of a room above.")
