#!/usr/bin/env bash
# Fails when a module links a module that is not below it: every module's
# DEPS (lib/<M>/CMakeLists.txt) name only modules that lib/CMakeLists.txt
# adds before it, so that the modules stand in layers and none depends on
# another that depends on it. Names that are no module of lib/ (system
# libraries) are not looked at.
# Prints each offending dependency as file:line: text.
#
# Usage: check-layers.sh [TOP], TOP the source tree (the default: this
# script's tree).
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

# The modules in the order lib/CMakeLists.txt adds them.
mapfile -t order < <(sed -n 's/^[[:space:]]*add_subdirectory(\([A-Za-z0-9_]*\)).*/\1/p' \
  lib/CMakeLists.txt)

declare -A rank
for i in "${!order[@]}"; do
  rank[${order[$i]}]=$i
done

status=0
for module in "${order[@]}"; do
  file=lib/$module/CMakeLists.txt
  [ -f "$file" ] || continue
  # The words after DEPS in the module's call, which may span lines; the
  # line of each word is kept for the report.
  while read -r line dep; do
    [ -n "${rank[$dep]+set}" ] || continue
    if [ "$dep" = "$module" ] || (( rank[$dep] >= rank[$module] )); then
      printf '%s:%s: %s links %s, which is not below it in lib/CMakeLists.txt\n' \
        "$file" "$line" "$module" "$dep"
      status=1
    fi
  done < <(awk '
    # Comments are no words.
    { sub(/#.*/, "") }
    /vonk_module\(/ { call = 1 }
    call {
      n = split($0, w, /[[:space:]()]+/)
      for (i = 1; i <= n; i++) {
        if (w[i] == "") continue
        if (w[i] == "DEPS") { deps = 1; continue }
        if (w[i] == "DIRS") { deps = 0; continue }
        if (deps) print FNR, w[i]
      }
      if ($0 ~ /\)/) { call = 0; deps = 0 }
    }
  ' "$file")
done

if [ "$status" != 0 ]; then
  echo "check-layers.sh: a module links only the modules below it (lib/CMakeLists.txt)" >&2
fi
exit "$status"
