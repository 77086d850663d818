#!/bin/sh
# Stop latency: how long pairview-cli takes to end after SIGINT, sent at random moments of a
# run (the first 30 ms included, before the worker has begun), over the tree pair of
# scan-bench.sh. Prints the median and the largest latency in milliseconds.
#   stop-bench.sh BUILD_DIR [WORKDIR]
# WORKDIR (default /var/tmp/pairview-engine-bench) must hold tree-a and tree-b (scan-bench.sh
# makes them). Environment: PV_BENCH_STOPS (default 100) interruptions.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [WORKDIR]" >&2
  exit 2
fi
cli=$(cd "$1" && pwd)/pairview-cli
work=${2:-/var/tmp/pairview-engine-bench}
stops=${PV_BENCH_STOPS:-100}
[ -x "$cli" ] || { echo "$0: no pairview-cli in $1 (build the target first)" >&2; exit 2; }
[ -d "$work/tree-a" ] && [ -d "$work/tree-b" ] || {
  echo "$0: no tree pair in $work (run scan-bench.sh first)" >&2
  exit 2
}
python3 - "$cli" "$work/tree-a" "$work/tree-b" "$stops" <<'PY'
import random, signal, statistics, subprocess, sys, time
cli, a, b, stops = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
latencies = []
for i in range(stops):
    # Half the stops in the first 30 ms, the others anywhere in the first second.
    delay = random.uniform(0, 0.03) if i % 2 == 0 else random.uniform(0.03, 1.0)
    p = subprocess.Popen([cli, "--by", "size,content", a, b], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    time.sleep(delay)
    sent = time.monotonic()
    p.send_signal(signal.SIGINT)
    p.wait()
    latencies.append((time.monotonic() - sent) * 1000)
latencies.sort()
print(f"stops {stops}: median {statistics.median(latencies):.1f} ms, "
      f"max {latencies[-1]:.1f} ms")
PY
