#!/usr/bin/env bash
# zumbel-cd scan over a generated collection of N programs (10,000 by default): each a directory
# with a DOS executable, a FILE_ID.DIZ and a README, every tenth one packed in a ZIP instead, in
# 40 category-like directories. Prints the scan's time and the report's first lines.
#   bench/scan_bench.sh [ZUMBEL_CD [N]]
set -euo pipefail
tool=${1:-build/zumbel-cd}
n=${2:-10000}
work=$(mktemp -d /tmp/zumbel-scan-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

python3 - "$work/src" "$n" <<'PY'
import os, sys, zipfile
root, n = sys.argv[1], int(sys.argv[2])
groups = ["GAMES", "EDUCA", "UTILS", "GRAPHICS", "MUSIC", "COMMS", "PROGRAM", "TEXT"]
mz = b"MZ" + bytes(510)
for i in range(n):
    group = f"{groups[i % len(groups)]}{i % 5}"
    name = f"P{i:05d}"
    d = os.path.join(root, group, name)
    os.makedirs(d, exist_ok=True)
    diz = f"Program number {i} of the benchmark collection\r\nIt does nothing at all, {i} times.\r\n"
    if i % 10 == 0:
        with zipfile.ZipFile(os.path.join(d, name + ".ZIP"), "w") as z:
            z.writestr(name + ".EXE", mz)
            z.writestr("FILE_ID.DIZ", diz)
        with open(os.path.join(d, "FILE_ID.DIZ"), "w") as f:
            f.write(diz)
    else:
        with open(os.path.join(d, name + ".EXE"), "wb") as f:
            f.write(mz)
        with open(os.path.join(d, "FILE_ID.DIZ"), "w") as f:
            f.write(diz)
        with open(os.path.join(d, "README.TXT"), "w") as f:
            f.write("Read me\n" * 20)
PY

start=$(date +%s.%N)
"$tool" scan "$work/src" -o "$work/out" 2> "$work/report"
end=$(date +%s.%N)
echo "scan of $n entries: $(echo "$end - $start" | bc) s"
head -4 "$work/report"
grep -E '^(archives not read|skipped):' "$work/report"

start=$(date +%s.%N)
"$tool" scan "$work/src" -o "$work/out" --build 2> "$work/report"
end=$(date +%s.%N)
echo "scan of $n entries with --build: $(echo "$end - $start" | bc) s"
