#!/usr/bin/env bash
# Fails when a message handler of the node layer, the projects, the
# preferences, the executioner or the X layer tells messages apart by hand:
# a handleMessage whose body casts (dynamic_cast) or tests a code or a type
# name (getType(), getTypeName()), or a handler member (on<Keyword>) that
# tests a code or a type name. Handlers go through their class's table
# (MSG_Handlers), which tells the family and the code and casts once.
# Prints each offending line as file:line: text.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# Files whose handlers are still written by hand (a pattern; none now:
# every handler has its table).
pending_re='^$'

status=0
while IFS= read -r file; do
  if [[ $file =~ $pending_re ]]; then
    continue
  fi
  awk -v file="$file" '
    # A definition starts at column 0 with Class::name( and ends at the
    # first line that is a lone "}".
    /^[A-Za-z_][A-Za-z_0-9]*::handleMessage\(/ { body = "handler"; next }
    /^[A-Za-z_][A-Za-z_0-9]*::on[A-Z][A-Za-z_0-9]*\(/ { body = "member"; next }
    body != "" && /^}/ { body = ""; next }
    body == "handler" && /dynamic_cast|getType\(\)|getTypeName\(\)/ {
      printf "%s:%d: %s\n", file, FNR, $0; bad = 1
    }
    body == "member" && /getType\(\)|getTypeName\(\)/ {
      printf "%s:%d: %s\n", file, FNR, $0; bad = 1
    }
    END { exit bad }
  ' "$file" || status=1
done < <(find lib/OP lib/COP lib/PJ lib/PREF lib/EXEC lib/RE -name '*.cpp' | sort)

if [ "$status" != 0 ]; then
  echo "check-handlers.sh: handlers must dispatch through their MSG_Handlers table" >&2
fi

# The modules' layers are checked in the same stage.
"$top/scripts/check-layers.sh" || status=1
exit "$status"
