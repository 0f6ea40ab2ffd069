#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/ (or $DAVIZO_FUZZ_BUILD), makes
# the seed corpora from the build's own movie, and runs each TARGET (all
# four when none is named: fuzz_component_stream fuzz_player_state
# fuzz_movie fuzz_play) for SECONDS seconds (default 60), all at once.
#
#   corpus (grows, kept between runs)  build-fuzz/corpus/<target>/
#   seeds (made by the build)          build-fuzz/fuzz/seeds/<target>/
#   crashing inputs                    build-fuzz/crashes/<target>/
#   libFuzzer's output                 build-fuzz/logs/<target>.log
#
# Workers: $DAVIZO_FUZZ_WORKERS in all (default: every core), shared by
# what each target needs to reach its goal (below); a target with more
# than one worker runs in libFuzzer's fork mode. Each target reads its dictionary (tests/fuzz/*.dict).
#
#   scripts/fuzz.sh 3600                          a long campaign, all cores
#   DAVIZO_FUZZ_WORKERS=8 scripts/fuzz.sh 3600    the same on eight
#
# The targets run under AddressSanitizer and UndefinedBehaviorSanitizer;
# DAVIZO_FUZZ_SANITIZERS=undefined builds them under the second alone, for
# a campaign that wants executions more than every memory error caught
# (fuzz_play, which draws, runs about five times as fast).
#
# Prints executions, coverage and findings per target and exits non-zero
# when a target crashed, leaked, hung (one input past $DAVIZO_FUZZ_TIMEOUT
# seconds, 30 by default) or ran out of memory.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DAVIZO_FUZZ_BUILD:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-60}"
[ "$#" -gt 0 ] && shift
if ! [[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || [ "$SECONDS_EACH" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
ALL_TARGETS=(fuzz_component_stream fuzz_player_state fuzz_movie fuzz_play)
TARGETS=("$@")
[ "${#TARGETS[@]}" -eq 0 ] && TARGETS=("${ALL_TARGETS[@]}")
for t in "${TARGETS[@]}"; do
  if ! printf '%s\n' "${ALL_TARGETS[@]}" | grep -qx "$t"; then
    echo "fuzz: unknown target \"$t\" (known: ${ALL_TARGETS[*]})" >&2
    exit 2
  fi
done

cmake -S "$ROOT/tests/fuzz" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDAVIZO_FUZZ=ON -DDAVIZO_WERROR=ON \
  -DDAVIZO_FUZZ_SANITIZERS="${DAVIZO_FUZZ_SANITIZERS:-address,undefined}" >/dev/null
# Only what the run needs, so a half-built module elsewhere does not stop it.
cmake --build "$BUILD" --target "${TARGETS[@]}" fuzz_seeds >/dev/null

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

WORKERS="${DAVIZO_FUZZ_WORKERS:-$(nproc)}"
if ! [[ "$WORKERS" =~ ^[0-9]+$ ]] || [ "$WORKERS" -lt 1 ]; then
  echo "fuzz: DAVIZO_FUZZ_WORKERS must be a whole number of at least 1" >&2
  exit 2
fi
# Workers go to the targets in proportion to the worker-seconds each needs
# for its goal on this machine (10 million executions for a reader, one
# million for fuzz_play): fuzz_component_stream runs about twice as fast
# as the other three. Each target gets at least one; what rounding leaves
# goes to the largest remainders.
declare -A weight=([fuzz_component_stream]=1 [fuzz_player_state]=2 [fuzz_movie]=2 [fuzz_play]=2)
declare -A workers=()
total_weight=0
for t in "${TARGETS[@]}"; do
  total_weight=$((total_weight + weight[$t]))
done
given=0
declare -A remainder=()
for t in "${TARGETS[@]}"; do
  share=$((WORKERS * weight[$t]))
  workers[$t]=$((share / total_weight))
  remainder[$t]=$((share % total_weight))
  given=$((given + workers[$t]))
done
while [ "$given" -lt "$WORKERS" ]; do
  best=""
  for t in "${TARGETS[@]}"; do
    if [ -z "$best" ] || [ "${remainder[$t]}" -gt "${remainder[$best]}" ]; then
      best="$t"
    fi
  done
  workers[$best]=$((workers[$best] + 1))
  remainder[$best]=-1
  given=$((given + 1))
done
for t in "${TARGETS[@]}"; do
  [ "${workers[$t]}" -lt 1 ] && workers[$t]=1
done
echo "fuzz: workers: $(for t in "${TARGETS[@]}"; do printf '%s=%s ' "$t" "${workers[$t]}"; done)"

pids=()
for t in "${TARGETS[@]}"; do
  mkdir -p "$BUILD/corpus/$t" "$BUILD/crashes/$t" "$BUILD/logs"
  # Known crashes (tests/fuzz/regressions/) are ctest's to replay, not
  # seeds here: one not yet fixed would stop the target before it starts.
  inputs=("$BUILD/corpus/$t" "$BUILD/fuzz/seeds/$t")
  dict="$ROOT/tests/fuzz/swf.dict"
  [ "$t" = fuzz_component_stream ] && dict="$ROOT/tests/fuzz/component.dict"
  fork=()
  [ "${workers[$t]}" -gt 1 ] && fork=(-fork="${workers[$t]}")
  "$BUILD/fuzz/$t" "${fork[@]}" \
    -dict="$dict" \
    -max_total_time="$SECONDS_EACH" \
    -timeout="${DAVIZO_FUZZ_TIMEOUT:-30}" \
    -rss_limit_mb=2048 \
    -print_final_stats=1 \
    -artifact_prefix="$BUILD/crashes/$t/" \
    "${inputs[@]}" >"$BUILD/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!TARGETS[@]}"; do
  t="${TARGETS[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  log="$BUILD/logs/$t.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  done_line="$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1 || true)"
  # Fork mode prints its totals as "#RUNS: cov: EDGES ft: ..." lines.
  fork_line="$(grep -aoE '^#[0-9]+: cov: [0-9]+' "$log" | tail -1 || true)"
  if [ -n "$fork_line" ]; then
    runs="${fork_line%%:*}"
    runs="${runs#\#}"
    speed="$((runs / SECONDS_EACH))"
    done_line="${workers[$t]} workers for $SECONDS_EACH s"
  fi
  cov="$(grep -aoE '(^#[0-9]+: | )cov: [0-9]+' "$log" | tail -1 | sed 's/.*cov: //' || true)"
  found=("$BUILD/crashes/$t"/*)
  [ -e "${found[0]}" ] || found=()
  if [ "$status" -ne 0 ] || [ "${#found[@]}" -gt 0 ]; then
    failed=1
    echo "fuzz: $t FAILED (status $status); inputs in $BUILD/crashes/$t/:"
    printf '  %s\n' "${found[@]}"
    grep -E 'ERROR: |SUMMARY: |runtime error|VERIFY|==[0-9]+== ?ERROR' "$log" | head -5 | sed 's/^/  /'
    echo "  log: $log"
  else
    echo "fuzz: $t: ${runs:-?} executions (${speed:-?}/s), coverage ${cov:-?} edges; ${done_line:-no final line}; no crash"
  fi
done
exit "$failed"
