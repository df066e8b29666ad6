#!/usr/bin/env bash
# Runs scripts/setup against stand-ins for dpkg-query, apt-get, id and locale placed first on
# PATH, so the real script decides what to install without touching the machine.
set -uo pipefail
setup="$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0

# The stand-ins read their behaviour from the environment of one case:
#   MISSING  packages dpkg reports as not installed; UNKNOWN  packages apt cannot locate;
#   UID_OF_RUN  what id -u prints. apt-get appends its arguments to $work/apt.log.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
shift 2 # -W -f=...
status=0
for p in "$@"; do
  if [[ " $MISSING $UNKNOWN " == *" $p "* ]]; then
    echo "dpkg-query: no packages found matching $p" >&2
    status=1
  else
    echo "$p install ok installed"
  fi
done
exit $status
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$APT_LOG"
[ "$1" = update ] && exit 0
for p in "$@"; do
  if [[ " $UNKNOWN " == *" $p "* ]]; then echo "E: Unable to locate package $p"; exit 100; fi
done
exit 0
STUB
printf '#!/bin/sh\necho "$UID_OF_RUN"\n' >"$work/bin/id"
printf '#!/bin/sh\necho C.utf8\necho de_DE.utf8\n' >"$work/bin/locale"
chmod +x "$work/bin/"*

# check NAME CONDITION MESSAGE: records one expectation of the case just run.
check() {
  if eval "$2"; then passed=$((passed + 1)); else
    failures=$((failures + 1))
    echo "FAILED $1: $3"
    echo "--- output:"; cat "$work/out"; echo "--- apt-get calls:"; cat "$work/apt.log" 2>/dev/null
  fi
}

run_setup() { # MISSING UNKNOWN UID
  rm -f "$work/apt.log"
  MISSING="$1" UNKNOWN="$2" UID_OF_RUN="$3" APT_LOG="$work/apt.log" PATH="$work/bin:$PATH" \
    bash "$setup" >"$work/out" 2>&1
  code=$?
}

run_setup "" "" 0
check all-present '[ $code -eq 0 ]' "exit code $code"
check all-present '[ "$(wc -l <"$work/out")" -eq 1 ] && grep -q "packages are installed" "$work/out"' "not one line"
check all-present '[ ! -e "$work/apt.log" ]' "apt-get was called"

run_setup "cmake libasio-dev fonts-noto-cjk" "" 0
check some-missing '[ $code -eq 0 ]' "exit code $code"
check some-missing 'grep -q "^setup: installing 3 packages: cmake libasio-dev fonts-noto-cjk$" "$work/out"' "missing packages not named"
check some-missing 'grep -qx "install -y --no-install-recommends cmake libasio-dev fonts-noto-cjk" "$work/apt.log"' "installed other than exactly the missing packages"

# A listed package that apt cannot locate stands for an unknown name or a missing source.
run_setup "cmake" "tftpd-hpa" 0
check unknown-package '[ $code -ne 0 ]' "exit code 0"
check unknown-package 'grep -q "^setup: could not install: cmake tftpd-hpa (Unable to locate package tftpd-hpa)$" "$work/out"' "no one-line error naming the packages"

run_setup "cmake ccache" "" 1000
check not-root '[ $code -ne 0 ]' "exit code 0"
check not-root '[ ! -e "$work/apt.log" ]' "apt-get was called"
check not-root 'grep -q "^setup: missing packages: cmake ccache; run scripts/setup as root" "$work/out"' "no line naming the missing packages"

echo "setup: $passed passed, $failures failed"
[ $failures -eq 0 ]
