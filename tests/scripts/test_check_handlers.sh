#!/usr/bin/env bash
# scripts/check-handlers.sh on the source tree and on small trees of its own:
# a handleMessage or handler member that tells messages apart by hand fails
# in any folder of lib/ and gbin/; with the whole-family switch (option or
# environment), rows of one member whose ranges together hold every code of
# their family fail, and so do a row with a computed bound, a range that
# runs to the end of its family and an empty member of a notice's row (in
# a source or inline in a header, of a module or a program),
# while a range of some codes, rows of single codes, a row for the codes
# left after another row, a forwarding member, a row that ends the family
# (endsHere) and an empty member of a request pass.
# Usage: test_check_handlers.sh CHECKER SOURCE_TREE
set -uo pipefail
checker=$1
source_tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

# tree NAME: an empty tree (no modules, so no layers to break).
tree() {
  local dir=$work/$1
  mkdir -p "$dir/lib" "$dir/gbin"
  : >"$dir/lib/CMakeLists.txt"
  echo "$dir"
}

# expect NAME STATUS TEXT [ARGS/ENV...]: the checker's status on the tree,
# and a line of its output (empty: no output on standard output). The
# words after TEXT go before the checker as VAR=value or after it as
# options.
expect() {
  local name=$1 want=$2 line=$3 out status
  shift 3
  local envs=() opts=()
  for a in "$@"; do
    if [[ $a == *=* ]]; then envs+=("$a"); else opts+=("$a"); fi
  done
  out=$(env "${envs[@]}" "$checker" "${opts[@]}" "$work/$name" 2>/dev/null)
  status=$?
  [ "$status" = "$want" ] || fail "$name $*: status $status, wanted $want ($out)"
  if [ -z "$line" ]; then
    [ -z "$out" ] || fail "$name $*: unexpected output: $out"
  elif ! grep -qxF -- "$line" <<<"$out"; then
    fail "$name $*: no line \"$line\" in: $out"
  fi
}

"$checker" --whole-family "$source_tree" ||
  fail "the source tree has a handler that dispatches by hand or a row that claims a whole family"

# A family of four codes whose table has three entries (the last code is
# the one of a message never given a kind).
family() {
  mkdir -p "$1/lib/AA"
  cat >"$1/lib/AA/AA_Notify.h" <<'H'
class AA_Notify
{
public:
    enum Type
    {
        FIRST = 0,
        SECOND, // the next value
        LAST = 2,
        UNKNOWN = 3
    };
};
H
  cat >"$1/lib/AA/AA_Notify.cpp" <<'C'
const MSG_SubTypeTable::Entry theTypes[] = {
    {"first", AA_Notify::FIRST, make},
    {"second", AA_Notify::SECOND, make},
    {"last", AA_Notify::LAST, make},
};
C
}

# The table call is clean; the same body by hand fails, in a module and in
# a program alike.
d=$(tree bodies)
mkdir -p "$d/lib/UI" "$d/gbin/tool"
cat >"$d/lib/UI/UI_Clean.cpp" <<'C'
MSG_Message *
UI_Clean::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}
C
expect bodies 0 ""
cat >"$d/lib/UI/UI_ByHand.cpp" <<'C'
MSG_Message *
UI_ByHand::handleMessage(MSG_Message *msg)
{
    if (auto *event = dynamic_cast<RE_Event *>(msg))
        return take(*event);
    return UI_Feel::handleMessage(msg);
}
C
cat >"$d/gbin/tool/TOOL_Status.cpp" <<'C'
MSG_Message *
TOOL_Status::handleMessage(MSG_Message *msg)
{
    if (msg->getSubTypeTable() == &AA_Notify::getTable())
        done();
    return nullptr;
}
C
expect bodies 1 "lib/UI/UI_ByHand.cpp:4:     if (auto *event = dynamic_cast<RE_Event *>(msg))"
expect bodies 1 "gbin/tool/TOOL_Status.cpp:4:     if (msg->getSubTypeTable() == &AA_Notify::getTable())"

# A member that tests the code again fails in every folder.
d=$(tree members)
mkdir -p "$d/lib/OP" "$d/lib/IV"
cat >"$d/lib/OP/OP_Thing.cpp" <<'C'
void
OP_Thing::onChange(const OP_Notify &notice)
{
    if (notice.getType() == OP_Notify::CHANGED)
        redo();
}
C
cat >"$d/lib/IV/IV_View.cpp" <<'C'
void
IV_View::onKey(const RE_Event &event)
{
    if (event.getType() == RE_Event::KEY_PRESS)
        press();
}
C
expect members 1 "lib/OP/OP_Thing.cpp:4:     if (notice.getType() == OP_Notify::CHANGED)"
expect members 1 "lib/IV/IV_View.cpp:4:     if (event.getType() == RE_Event::KEY_PRESS)"

# Rows: the whole family on one row fails only with the switch; a row for
# some codes, one for a single code, and one for the codes another row left
# pass either way.
d=$(tree rows)
family "$d"
mkdir -p "$d/lib/BB"
cat >"$d/lib/BB/BB_Some.cpp" <<'C'
const MSG_Handlers<BB_Some> BB_Some::theHandlers = {
    MSG_Handlers<BB_Some>::on<&BB_Some::onFirst>(AA_Notify::getTable(), AA_Notify::FIRST),
    MSG_Handlers<BB_Some>::on<&BB_Some::onRest>(AA_Notify::getTable(), AA_Notify::FIRST,
                                                AA_Notify::LAST),
};
const MSG_Handlers<BB_Other> BB_Other::theHandlers = {
    MSG_Handlers<BB_Other>::on<&BB_Other::onTwo>(AA_Notify::getTable(), AA_Notify::FIRST,
                                                 AA_Notify::SECOND),
};
C
expect rows 0 "" --whole-family
cat >"$d/lib/BB/BB_All.cpp" <<'C'
const MSG_Handlers<BB_All> BB_All::theHandlers = {
    MSG_Handlers<BB_All>::onThenBase<&BB_All::onNotify>(
        AA_Notify::getTable(), AA_Notify::FIRST, AA_Notify::LAST),
};
C
expect rows 0 ""
expect rows 1 "lib/BB/BB_All.cpp:2:     MSG_Handlers<BB_All>::onThenBase<&BB_All::onNotify>(" --whole-family
expect rows 1 "lib/BB/BB_All.cpp:2:     MSG_Handlers<BB_All>::onThenBase<&BB_All::onNotify>(" VONK_CHECK_WHOLE_FAMILY=1
rm "$d/lib/BB/BB_All.cpp"

# One member over consecutive rows that hold the family between them claims
# it as one row would; single codes, each named, and a forwarding member
# pass.
cat >"$d/lib/BB/BB_Split.cpp" <<'C'
const MSG_Handlers<BB_Split> BB_Split::theHandlers = {
    MSG_Handlers<BB_Split>::on<&BB_Split::onAny>(AA_Notify::getTable(), AA_Notify::FIRST,
                                                 AA_Notify::SECOND),
    MSG_Handlers<BB_Split>::on<&BB_Split::onAny>(AA_Notify::getTable(), AA_Notify::LAST),
};
C
cat >"$d/lib/BB/BB_Named.cpp" <<'C'
const MSG_Handlers<BB_Named> BB_Named::theHandlers = {
    MSG_Handlers<BB_Named>::on<&BB_Named::onEach>(AA_Notify::getTable(), AA_Notify::FIRST),
    MSG_Handlers<BB_Named>::on<&BB_Named::onEach>(AA_Notify::getTable(), AA_Notify::SECOND),
    MSG_Handlers<BB_Named>::on<&BB_Named::onEach>(AA_Notify::getTable(), AA_Notify::LAST),
};
const MSG_Handlers<BB_Relay> BB_Relay::theHandlers = {
    MSG_Handlers<BB_Relay>::on<&BB_Relay::onForwardedNotify>(AA_Notify::getTable(),
                                                            AA_Notify::FIRST, AA_Notify::LAST),
};
C
expect rows 1 "lib/BB/BB_Split.cpp:2:     MSG_Handlers<BB_Split>::on<&BB_Split::onAny>(AA_Notify::getTable(), AA_Notify::FIRST," --whole-family
rm "$d/lib/BB/BB_Split.cpp"
expect rows 0 "" --whole-family

# An empty member fails on a notice's row, not on a request's.
d=$(tree empty)
family "$d"
mkdir -p "$d/lib/EE"
cat >"$d/lib/EE/EE_Action.h" <<'H'
class EE_Action : public MSG_Message
{
public:
    enum Type
    {
        GO = 0,
        STOP = 1
    };
};
class EE_ActionNamed : public EE_Action
{
};
H
cat >"$d/lib/EE/EE_Action.cpp" <<'C'
const MSG_SubTypeTable::Entry theTypes[] = {
    {"go", EE_Action::GO, make},
    {"stop", EE_Action::STOP, make},
};
bool
EE_Action::isRequest() const
{
    return true;
}
C
cat >"$d/lib/EE/EE_Feel.cpp" <<'C'
const MSG_Handlers<EE_Feel> EE_Feel::theHandlers = {
    MSG_Handlers<EE_Feel>::on<&EE_Feel::onFirst>(AA_Notify::getTable(), AA_Notify::FIRST),
    MSG_Handlers<EE_Feel>::on<&EE_Feel::onStop>(EE_Action::getTable(), EE_Action::STOP),
};

void
EE_Feel::onStop(const EE_ActionNamed &)
{
}
C
expect empty 0 "" --whole-family
cat >>"$d/lib/EE/EE_Feel.cpp" <<'C'

void
EE_Feel::onFirst(const AA_Notify &)
{
}
C
expect empty 1 "lib/EE/EE_Feel.cpp:12: EE_Feel::onFirst(const AA_Notify &)" --whole-family

# So does one defined in its class's header, or one that only answers
# null, in a module or a program; the class is the one whose body holds the
# member, not a struct nested before it. A row that ends the code passes.
d=$(tree inline)
family "$d"
mkdir -p "$d/lib/EE" "$d/gbin/tool"
cat >"$d/lib/EE/EE_View.h" <<'H'
class EE_View : public UI_Feel
{
    struct Stamp
    {
        int when;
    };

    static const MSG_Handlers<EE_View> theHandlers;
    void onFirst(const AA_Notify &) {}
    MSG_Message *onSecond(const AA_Notify &) { return nullptr; }
    void onLast(const AA_Notify &note) { take(note); }
};
struct EE_Other
{
    void onFirst(const AA_Notify &) {}
};
H
cat >"$d/lib/EE/EE_View.cpp" <<'C'
const MSG_Handlers<EE_View> EE_View::theHandlers = {
    MSG_Handlers<EE_View>::on<&EE_View::onFirst>(AA_Notify::getTable(), AA_Notify::FIRST),
    MSG_Handlers<EE_View>::on<&EE_View::onSecond>(AA_Notify::getTable(), AA_Notify::SECOND),
    MSG_Handlers<EE_View>::on<&EE_View::onLast>(AA_Notify::getTable(), AA_Notify::LAST),
};
C
cat >"$d/gbin/tool/TOOL_Signals.h" <<'H'
class TOOL_Signals
{
    void onLast(const AA_Notify &) {}
};
H
cat >"$d/gbin/tool/TOOL_Signals.cpp" <<'C'
const MSG_Handlers<TOOL_Signals> TOOL_Signals::theHandlers = {
    MSG_Handlers<TOOL_Signals>::on<&TOOL_Signals::onLast>(AA_Notify::getTable(), AA_Notify::LAST),
};
C
expect inline 0 ""
expect inline 1 "lib/EE/EE_View.h:9:     void onFirst(const AA_Notify &) {}" --whole-family
expect inline 1 "lib/EE/EE_View.h:10:     MSG_Message *onSecond(const AA_Notify &) { return nullptr; }" --whole-family
expect inline 1 "gbin/tool/TOOL_Signals.h:3:     void onLast(const AA_Notify &) {}" --whole-family
out=$("$checker" --whole-family "$d" 2>/dev/null)
grep -q "EE_View.h:11:\|EE_View.h:15:" <<<"$out" && fail "inline: a member that acts, or of another class, is reported: $out"
cat >"$d/lib/EE/EE_View.h" <<'H'
class EE_View : public UI_Feel
{
    static const MSG_Handlers<EE_View> theHandlers;
    void onLast(const AA_Notify &note) { take(note); }
};
H
cat >"$d/lib/EE/EE_View.cpp" <<'C'
const MSG_Handlers<EE_View> EE_View::theHandlers = {
    MSG_Handlers<EE_View>::endsHere(AA_Notify::getTable(), AA_Notify::FIRST),
    MSG_Handlers<EE_View>::on<&EE_View::onLast>(AA_Notify::getTable(), AA_Notify::LAST),
    MSG_Handlers<EE_View>::endsHere(AA_Notify::getTable()),
};
C
rm "$d/gbin/tool/TOOL_Signals.h"
expect inline 0 "" --whole-family

# A family whose codes are not qualified and whose source also holds a
# table of other values (sides up to 16): only the array the family table is
# made of counts. A bound computed from a code fails, in a range or not, and
# so does a range that runs to the end of the family (to its UNKNOWN code,
# or past every code its table names); a row that ends the family passes.
d=$(tree bare)
mkdir -p "$d/lib/CC" "$d/lib/DD"
cat >"$d/lib/CC/CC_Action.h" <<'H'
enum
{
    CC_OPEN = 0,
    CC_CLOSE,
    CC_MOVE,
    CC_UNKNOWN
};
class CC_Action
{
public:
    enum Side
    {
        TOP = 8,
        AS_IS = 16
    };
};
H
cat >"$d/lib/CC/CC_Action.cpp" <<'C'
typedef CC_Action W;
const MSG_SubTypeTable::Entry theTypes[] = {
    {"open", CC_OPEN, make},
    {"close", CC_CLOSE, make},
    {"move", CC_MOVE, make},
};
const MSG_SubTypeTable theTable("cc_action", "CC Action", CC_UNKNOWN, theTypes);
const MSG_SubTypeTable::Entry theSides[] = {
    {"top", W::TOP, nullptr},
    {"as_is", W::AS_IS, nullptr},
};
const MSG_SubTypeTable theSideTable("cc_action", "CC side", 0, theSides);
const MSG_SubTypeTable &
CC_Action::getTable()
{
    return theTable;
}
C
cat >"$d/lib/DD/DD_Some.cpp" <<'C'
const MSG_Handlers<DD_Some> DD_Some::theHandlers = {
    MSG_Handlers<DD_Some>::on<&DD_Some::onOpenOrClose>(CC_Action::getTable(), CC_OPEN, CC_CLOSE),
    MSG_Handlers<DD_Some>::on<&DD_Some::onUnknown>(CC_Action::getTable(), CC_UNKNOWN),
    MSG_Handlers<DD_Some>::endsHere<&DD_Some::onRest>(CC_Action::getTable()),
};
const MSG_Handlers<DD_Ends> DD_Ends::theHandlers = {
    MSG_Handlers<DD_Ends>::on<&DD_Ends::onMove>(CC_Action::getTable(), CC_MOVE),
    MSG_Handlers<DD_Ends>::endsHere(CC_Action::getTable()),
};
C
expect bare 0 "" --whole-family
cat >"$d/lib/DD/DD_Computed.cpp" <<'C'
const MSG_Handlers<DD_Computed> DD_Computed::theHandlers = {
    MSG_Handlers<DD_Computed>::on<&DD_Computed::onOpen>(CC_Action::getTable(), CC_OPEN),
    MSG_Handlers<DD_Computed>::on<&DD_Computed::onOther>(CC_Action::getTable(), CC_OPEN + 1,
                                                         CC_MOVE),
    MSG_Handlers<DD_Computed>::on<&DD_Computed::onLast>(CC_Action::getTable(), CC_UNKNOWN - 1),
};
C
expect bare 1 "lib/DD/DD_Computed.cpp:3:     MSG_Handlers<DD_Computed>::on<&DD_Computed::onOther>(CC_Action::getTable(), CC_OPEN + 1," --whole-family
expect bare 1 "lib/DD/DD_Computed.cpp:5:     MSG_Handlers<DD_Computed>::on<&DD_Computed::onLast>(CC_Action::getTable(), CC_UNKNOWN - 1)," --whole-family
expect bare 0 ""
rm "$d/lib/DD/DD_Computed.cpp"
# The family named by a function of the source that returns its table.
cat >"$d/lib/DD/DD_ToEnd.cpp" <<'C'
const MSG_SubTypeTable &
actions()
{
    return CC_Action::getTable();
}
const MSG_Handlers<DD_ToEnd> DD_ToEnd::theHandlers = {
    MSG_Handlers<DD_ToEnd>::on<&DD_ToEnd::onOpen>(actions(), CC_OPEN),
    MSG_Handlers<DD_ToEnd>::on<&DD_ToEnd::onRest>(actions(), CC_CLOSE, CC_UNKNOWN),
};
const MSG_Handlers<DD_Past> DD_Past::theHandlers = {
    MSG_Handlers<DD_Past>::on<&DD_Past::onOpen>(CC_Action::getTable(), CC_OPEN),
    MSG_Handlers<DD_Past>::on<&DD_Past::onRest>(CC_Action::getTable(), CC_CLOSE, 9),
};
C
expect bare 1 "lib/DD/DD_ToEnd.cpp:8:     MSG_Handlers<DD_ToEnd>::on<&DD_ToEnd::onRest>(actions(), CC_CLOSE, CC_UNKNOWN)," --whole-family
expect bare 1 "lib/DD/DD_ToEnd.cpp:12:     MSG_Handlers<DD_Past>::on<&DD_Past::onRest>(CC_Action::getTable(), CC_CLOSE, 9)," --whole-family
rm "$d/lib/DD/DD_ToEnd.cpp"
cat >"$d/lib/DD/DD_All.cpp" <<'C'
const MSG_Handlers<DD_All> DD_All::theHandlers = {
    MSG_Handlers<DD_All>::on<&DD_All::onAction>(CC_Action::getTable(), 0, CC_MOVE),
};
C
expect bare 1 "lib/DD/DD_All.cpp:2:     MSG_Handlers<DD_All>::on<&DD_All::onAction>(CC_Action::getTable(), 0, CC_MOVE)," --whole-family

exit "$failed"
