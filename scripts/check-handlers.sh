#!/usr/bin/env bash
# Fails when a message handler of any module (lib/) or program (gbin/) tells
# messages apart by hand: a handleMessage whose body casts (dynamic_cast) or
# tests a code, a family or a type name (getType(), getSubType(),
# getSubTypeTable(), getTypeName()). In the node layer, the projects, the
# preferences, the executioner and the X layer a handler member
# (on<Keyword>) may not test a code or a type name either. Handlers go
# through their class's table (MSG_Handlers), which tells the family and the
# code and casts once.
#
# With --whole-family (or VONK_CHECK_WHOLE_FAMILY=1) it also fails on a
# table row whose range, on<...>(F::getTable(), F::FIRST, F::LAST), holds
# every code of the family F: a row is for one code or a range that means
# something, not the whole family. A row after another row of its family in
# the same table takes only the codes left, and passes. The codes of a
# family are those of the entries of its sub-type table (in F.cpp), their
# values read from the enumerations of F.h.
#
# Prints each offending line as file:line: text.
#
# Usage: check-handlers.sh [--whole-family] [TOP], TOP the source tree (the
# default: this script's tree).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
whole_family=${VONK_CHECK_WHOLE_FAMILY:-0}
if [ "${1:-}" = "--whole-family" ]; then
  whole_family=1
  shift
fi
top=${1:-$(cd "$here/.." && pwd)}
cd "$top"

# The folders whose handler members are checked too.
members_re='^lib/(OP|COP|PJ|PREF|EXEC|RE)/'

status=0
while IFS= read -r file; do
  members=0
  if [[ $file =~ $members_re ]]; then
    members=1
  fi
  awk -v file="$file" -v members="$members" '
    # A definition starts at column 0 with Class::name( and ends at the
    # first line that is a lone "}".
    /^[A-Za-z_][A-Za-z_0-9]*::handleMessage\(/ { body = "handler"; next }
    /^[A-Za-z_][A-Za-z_0-9]*::on[A-Z][A-Za-z_0-9]*\(/ { body = "member"; next }
    body != "" && /^}/ { body = ""; next }
    body == "handler" &&
        /dynamic_cast|getType\(\)|getSubType\(\)|getSubTypeTable\(\)|getTypeName\(\)/ {
      printf "%s:%d: %s\n", file, FNR, $0; bad = 1
    }
    body == "member" && members && /getType\(\)|getTypeName\(\)/ {
      printf "%s:%d: %s\n", file, FNR, $0; bad = 1
    }
    END { exit bad }
  ' "$file" || status=1
done < <(find lib gbin -name '*.cpp' 2>/dev/null | sort)

if [ "$status" != 0 ]; then
  echo "check-handlers.sh: handlers must dispatch through their MSG_Handlers table" >&2
fi

if [ "$whole_family" = 1 ]; then
  find lib gbin \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort | perl -e '
    use strict;
    use warnings;
    my @files = map { chomp; $_ } <STDIN>;
    my %text;
    for my $f (@files) {
      open(my $in, "<", $f) or die "$f: $!";
      local $/;
      $text{$f} = <$in>;
      close $in;
    }
    # The values of the enumerators of each class header.
    my %value;
    for my $f (grep { m{/(\w+)\.h$} } @files) {
      my ($class) = $f =~ m{/(\w+)\.h$};
      my $t = $text{$f};
      $t =~ s{//[^\n]*}{}g;
      while ($t =~ /\benum\b[^{;]*\{([^}]*)\}/g) {
        my $next = 0;
        for my $item (split /,/, $1) {
          next unless $item =~ /^\s*(\w+)\s*(?:=\s*(0x[0-9A-Fa-f]+|-?\d+))?\s*$/;
          my ($name, $given) = ($1, $2);
          if (defined $given) {
            $next = $given =~ /^0x/ ? hex($given) : $given;
          }
          $value{$class}{$name} = $next++;
        }
      }
    }
    # Enumerators by name alone, for codes a family takes from another
    # header; a name given two values is left out.
    my (%anywhere, %twice);
    for my $class (keys %value) {
      for my $name (keys %{$value{$class}}) {
        my $v = $value{$class}{$name};
        $twice{$name} = 1 if exists $anywhere{$name} && $anywhere{$name} != $v;
        $anywhere{$name} = $v;
      }
    }
    delete @anywhere{keys %twice};
    # The lowest and highest code of each family, from the entries
    # {"name", [F::]CODE, ...} of its sub-type table. Where the source says
    # which array the family table is made of (F::theTable(..., array), or
    # F::getTable() returning a table made of it), only that array counts:
    # the same source may hold other tables of values of the family.
    # Otherwise every entry array of the source does, each entry naming its
    # family (F::CODE) or, unqualified, the own class of the source.
    my (%low, %high);
    for my $f (grep { /\.cpp$/ } @files) {
      my $t = $text{$f};
      my ($own) = $f =~ m{/(\w+)\.cpp$};
      my (%arrays, @order);
      while ($t =~ /MSG_SubTypeTable::Entry\s+(\w+)\s*\[\s*\]\s*=\s*\{(.*?)\n\};/sg) {
        $arrays{$1} = $2;
        push @order, $1;
      }
      next unless @order;
      my %owner;
      my $lastArg = sub { my ($args) = @_; my ($a) = $args =~ /(\w+)\s*$/; return $a; };
      while ($t =~ /MSG_SubTypeTable\s+(\w+)::theTable\s*\(([^;]*?)\)\s*;/sg) {
        my ($class, $array) = ($1, $lastArg->($2));
        $owner{$array} = $class if defined $array && exists $arrays{$array};
      }
      while ($t =~ /\b(\w+)::getTable\(\)\s*\{\s*return\s+(\w+)\s*;/g) {
        my ($class, $var) = ($1, $2);
        next unless $t =~ /MSG_SubTypeTable\s+\Q$var\E\s*\(([^;]*?)\)\s*;/s;
        my $array = $lastArg->($1);
        $owner{$array} = $class if defined $array && exists $arrays{$array};
      }
      for my $array (@order) {
        next if %owner && !exists $owner{$array};
        while ($arrays{$array} =~ /\{\s*"[^"]*"\s*,\s*(?:(\w+)::)?(\w+)\s*,/g) {
          my ($named, $code) = ($1, $2);
          my $class = $owner{$array} // $named // $own;
          my $v = $value{$class}{$code} // $value{$own}{$code} // $anywhere{$code};
          next unless defined $v;
          $low{$class} = $v if !defined $low{$class} || $v < $low{$class};
          $high{$class} = $v if !defined $high{$class} || $v > $high{$class};
        }
      }
    }
    # The bound of a row: a code, a number, or either plus or minus a number.
    my $bound = sub {
      my ($class, $name, $sign, $by) = @_;
      my $v = $value{$class}{$name} // ($name =~ /^-?\d+$/ ? $name : $anywhere{$name});
      return undef unless defined $v;
      $v += ($sign eq "-" ? -$by : $by) if defined $sign;
      return $v;
    };
    my $bad = 0;
    for my $f (grep { /\.cpp$/ } @files) {
      my $t = $text{$f};
      # Where each table starts: a row that follows another row of its
      # family in the same table takes only the codes left, not the family.
      my @starts;
      push @starts, $-[0] while $t =~ /\btheHandlers\s*=\s*\{/g;
      my %seen;
      while ($t =~ /\bon(?:ThenBase)?<[^;()<>]*>\s*\(\s*(\w+)::getTable\(\)/g) {
        my ($class, $at) = ($1, $-[0]);
        my $table = (grep { $_ < $at } @starts)[-1] // -1;
        push @{$seen{"$table $class"}}, $at;
      }
      while ($t =~ /\bon(?:ThenBase)?<[^;()<>]*>\s*\(\s*(\w+)::getTable\(\)\s*,\s*(?:\1::)?(\w+)\s*(?:([-+])\s*(\d+)\s*)?,\s*(?:\1::)?(\w+)\s*(?:([-+])\s*(\d+)\s*)?\)/g) {
        my ($class, $first, $fs, $fb, $last, $ls, $lb) = ($1, $2, $3, $4, $5, $6, $7);
        my $at = $-[0];
        next unless defined $low{$class};
        my $a = $bound->($class, $first, $fs, $fb);
        my $b = $bound->($class, $last, $ls, $lb);
        next unless defined $a && defined $b;
        next unless $a <= $low{$class} && $b >= $high{$class};
        my $table = (grep { $_ < $at } @starts)[-1] // -1;
        next if $seen{"$table $class"}[0] < $at;
        my $line = 1 + (substr($t, 0, $at) =~ tr/\n//);
        my $start = rindex($t, "\n", $at) + 1;
        my ($text) = substr($t, $start) =~ /^([^\n]*)/;
        print "$f:$line: $text\n";
        $bad = 1;
      }
    }
    exit $bad;
  ' || {
    echo "check-handlers.sh: a table row claims every code of its family" >&2
    status=1
  }
fi

# The modules' layers are checked in the same stage.
"$here/check-layers.sh" "$top" || status=1
exit "$status"
