#!/usr/bin/env bash
# zumbel-cd scan --build over generated collections of 1,000, 10,000 and 50,000 programs: each a
# directory with a DOS executable, a FILE_ID.DIZ and a README, every seventh one packed in a ZIP
# instead, in 40 category-like directories. Each size is scanned RUNS times (3) on one thread and
# on all cores; each line gives wall time, CPU time (user + system), CPU per entry and peak
# memory, then min / median / max of each, and the load average when it ran.
#   bench/scan_bench.sh [ZUMBEL_CD [SIZES [RUNS]]]     SIZES: "1000 10000 50000"
set -euo pipefail
tool=${1:-build/zumbel-cd}
sizes=${2:-1000 10000 50000}
runs=${3:-3}
work=$(mktemp -d /tmp/zumbel-scan-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

make_src() {
  python3 - "$1" "$2" <<'PY'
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
    if i % 7 == 0:
        with zipfile.ZipFile(os.path.join(d, name + ".ZIP"), "w", zipfile.ZIP_DEFLATED) as z:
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
}

# min / median / max of the numbers on standard input.
spread() {
  sort -g | awk '{v[NR] = $1} END {printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR]}'
}

echo "cores: $(nproc); load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $sizes; do
  rm -rf "$work/src" "$work"/out-*
  make_src "$work/src" "$n"
  for jobs in 1 "$(nproc)"; do
    label=$([ "$jobs" = 1 ] && echo "1 thread" || echo "all cores")
    : > "$work/times"
    for run in $(seq "$runs"); do
      # Each run into a new directory, the last ones kept until the size is done: a CD removed
      # just before would leave the file system's allocator searching past the inodes it freed.
      /usr/bin/time -f "%e %U %S %M" -o "$work/t" \
        "$tool" scan "$work/src" -o "$work/out-$jobs-$run" --build --jobs "$jobs" 2> "$work/report"
      read -r wall user sys kb < "$work/t"
      cpu=$(echo "$user + $sys" | bc)
      echo "$wall $cpu $(echo "scale=3; $cpu * 1000 / $n" | bc) $((kb / 1024))" >> "$work/times"
    done
    grep -qE "^entries: $n " "$work/report" || { echo "unexpected report:"; head -5 "$work/report"; }
    printf '%6d entries, %-9s wall %s s, CPU %s s, CPU/entry %s ms, peak %s MB (load %s)\n' "$n" \
      "$label" "$(cut -d' ' -f1 "$work/times" | spread)" "$(cut -d' ' -f2 "$work/times" | spread)" \
      "$(cut -d' ' -f3 "$work/times" | spread)" "$(cut -d' ' -f4 "$work/times" | spread)" \
      "$(cut -d' ' -f1 /proc/loadavg)"
  done
done
