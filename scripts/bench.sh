#!/usr/bin/env bash
# Runs every benchmark program of a build, each benchmark REPS times (default 5), and ends
# with a summary: per benchmark the minimum and the median wall time of the repetitions, and
# the median of each counter it reports (bytes per frame, page reads ...).
# Usage: scripts/bench.sh [BUILD_DIR]     environment: REPS (5), MIN_TIME (0.2 seconds a run)
set -euo pipefail
dir=${1:-build}
reps=${REPS:-5}
min_time=${MIN_TIME:-0.2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for b in $(find "$dir" -type f -perm -u+x -name 'bench_*' | sort); do
  echo "== $b"
  "$b" --benchmark_min_time="$min_time" --benchmark_repetitions="$reps" \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$work/$(basename "$b").json" --benchmark_out_format=json
done

echo
echo "== Summary: wall time min / median of $reps repetitions; counters: median"
# The JSON reporter writes one field a line; the runs of kind "iteration" are the repetitions.
awk '
  function flush() {
    if (name != "" && kind == "iteration") {
      n[name]++; t[name, n[name]] = real; unit[name] = u
      if (!(name in order)) { order[name] = ++count; names[count] = name }
      for (c = 1; c <= ncur; c++) {
        cv[name, curk[c], n[name]] = cur[curk[c]]
        if (!((name, curk[c]) in seen)) { seen[name, curk[c]] = 1; ck[name, ++nc[name]] = curk[c] }
      }
    }
    name = ""; kind = ""; ncur = 0
  }
  # A time in ns, us, ms or s, shown in the unit that suits it.
  function shown(v, u) {
    v *= u == "s" ? 1e9 : u == "ms" ? 1e6 : u == "us" ? 1e3 : 1
    return v >= 1e8 ? sprintf("%.3g s", v / 1e9) : v >= 1e5 ? sprintf("%.3g ms", v / 1e6) : \
           v >= 1e2 ? sprintf("%.3g us", v / 1e3) : sprintf("%.3g ns", v)
  }
  function median(name, key, k,   i, j, v, a, m) {
    m = n[name]
    for (i = 1; i <= m; i++) a[i] = key == "" ? t[name, i] : cv[name, key, i]
    for (i = 2; i <= m; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { v = a[j]; a[j] = a[j - 1]; a[j - 1] = v }
    return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
  }
  /^    \{/ { flush(); inside = 1; next }
  /^    \}/ { flush(); inside = 0; next }
  inside {
    line = $0; gsub(/^ *"|",?$|,$/, "", line)
    split(line, kv, /": */); key = kv[1]; val = kv[2]; gsub(/"/, "", val)
    if (key == "run_name") name = val
    else if (key == "run_type") kind = val
    else if (key == "real_time") real = val + 0
    else if (key == "time_unit") u = val
    else if (key !~ /^(name|family_index|per_family_instance_index|repetitions|repetition_index|threads|iterations|cpu_time|aggregate_name|aggregate_unit|label|error_occurred|error_message)$/) {
      cur[key] = val + 0; curk[++ncur] = key
    }
  }
  END {
    for (i = 1; i <= count; i++) {
      nm = names[i]; lo = t[nm, 1]
      for (j = 2; j <= n[nm]; j++) if (t[nm, j] < lo) lo = t[nm, j]
      line = sprintf("%-44s %10s / %-10s", nm, shown(lo, unit[nm]), shown(median(nm, ""), unit[nm]))
      for (c = 1; c <= nc[nm]; c++) line = line sprintf("  %s=%.4g", ck[nm, c], median(nm, ck[nm, c]))
      print line
    }
  }' "$work"/*.json
