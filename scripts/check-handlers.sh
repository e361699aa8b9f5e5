#!/usr/bin/env bash
# Fails when a message handler of any module (lib/) or program (gbin/) tells
# messages apart by hand: a handleMessage whose body casts (dynamic_cast) or
# tests a code, a family or a type name (getType(), getSubType(),
# getSubTypeTable(), getTypeName()). In every folder a handler member
# (on<Keyword>) may not test a code or a type name either. Handlers go
# through their class's table (MSG_Handlers), which tells the family and the
# code and casts once.
#
# With --whole-family (or VONK_CHECK_WHOLE_FAMILY=1) it also fails on
#   - rows of one member, one after the other in a table, whose ranges,
#     on<...>(F::getTable(), F::FIRST, F::LAST), together hold every code
#     of the family F: rows are for codes or ranges that mean something,
#     not the whole family. Rows of single codes name each code and pass;
#     rows after a row of their family for another member take only the
#     codes left, and pass; so does a member that forwards what it hears to
#     another object (on<Forwarded...>);
#   - a row whose bound is computed (F::CODE + 1, F::CODE - 1): where a
#     code stands in its enumeration then decides who handles it, and a
#     code added between two others is taken unseen. Rows name their codes;
#   - a range row that runs to the end of its family (its last code an
#     UNKNOWN or NO_TYPE one, or past every code the family's table
#     names): it takes every code added to the family later. A class that ends a family on
#     purpose says so with one endsHere(F::getTable()) row, or
#     endsHere<&Class::member>(F::getTable()), listed on the protocol page;
#   - a row member whose body is empty (or only returns null) and that
#     takes a notice, defined in a source or inline in its class's header:
#     a notice ends where it is heard, so such a row only names a code its
#     class does nothing with (endsHere(F::getTable(), CODE) says that).
#     A request may be refused where it is heard.
# The codes of a family are those of the entries of its sub-type table (in
# F.cpp), their values read from the enumerations of F.h; a request is a
# message whose class, or a base of it, answers isRequest() with true.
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

status=0
while IFS= read -r file; do
  awk -v file="$file" '
    # A definition starts at column 0 with Class::name( and ends at the
    # first line that is a lone "}".
    /^[A-Za-z_][A-Za-z_0-9]*::handleMessage\(/ { body = "handler"; next }
    /^[A-Za-z_][A-Za-z_0-9]*::on[A-Z][A-Za-z_0-9]*\(/ { body = "member"; next }
    body != "" && /^}/ { body = ""; next }
    body == "handler" &&
        /dynamic_cast|getType\(\)|getSubType\(\)|getSubTypeTable\(\)|getTypeName\(\)/ {
      printf "%s:%d: %s\n", file, FNR, $0; bad = 1
    }
    body == "member" && /getType\(\)|getTypeName\(\)/ {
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
    my (%low, %high, %codes);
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
          $codes{$class}{$v} = 1;
          $low{$class} = $v if !defined $low{$class} || $v < $low{$class};
          $high{$class} = $v if !defined $high{$class} || $v > $high{$class};
        }
      }
    }
    # The bound of a row: a code or a number (a bound computed from one is
    # refused below).
    my $bound = sub {
      my ($class, $name) = @_;
      return $value{$class}{$name} // ($name =~ /^-?\d+$/ ? $name : $anywhere{$name});
    };
    my $bad = 0;
    my $report = sub {
      my ($f, $t, $at) = @_;
      my $line = 1 + (substr($t, 0, $at) =~ tr/\n//);
      my $start = rindex($t, "\n", $at) + 1;
      my ($text) = substr($t, $start) =~ /^([^\n]*)/;
      print "$f:$line: $text\n";
      $bad = 1;
    };
    my %rowMember;
    for my $f (grep { /\.cpp$/ } @files) {
      my $t = $text{$f};
      # Where each table starts: a row that follows a row of its family for
      # another member in the same table takes only the codes left, not the
      # family.
      my @starts;
      push @starts, $-[0] while $t =~ /\btheHandlers\s*=\s*\{/g;
      # The rows in order: member, family, first and last code (undef where
      # a bound is not a known code), and where the row stands.
      my @rows;
      # A family is named F::getTable() or by a function of the source that
      # returns it (notes() { return OP_Notify::getTable(); }).
      my %named;
      $named{$1} = $2 while $t =~ /^(\w+)\(\)\s*\{\s*return\s+(\w+)::getTable\(\)\s*;\s*\}/mg;
      while ($t =~ /\bon(?:ThenBase)?<\s*&\s*(\w+)::(\w+)\s*>\s*\(\s*(?:(\w+)::getTable|(\w+))\(\)\s*,\s*(?:\w+::)?(\w+)\s*(?:([-+])\s*(\d+)\s*)?(?:,\s*(?:\w+::)?(\w+)\s*(?:([-+])\s*(\d+)\s*)?)?\)/g) {
        my ($owner, $member, $class, $first, $fs, $fb, $last, $ls, $lb) =
            ($1, $2, $3 // $4, $5, $6, $7, $8, $9, $10);
        my $at = $-[0];
        if (!defined $3) {
          next unless exists $named{$4};
          $class = $named{$4};
        }
        $rowMember{"${owner}::$member"}{$class} = 1;
        my $computed = defined $fs || defined $ls;
        ($last, $ls, $lb) = ($first, $fs, $fb) unless defined $last;
        my $table = (grep { $_ < $at } @starts)[-1] // -1;
        my ($a, $b) = ($bound->($class, $first), $bound->($class, $last));
        # A bound computed from a code, and a range that runs to the end of
        # its family, take codes no one named.
        my $toEnd = $last =~ /(?:^|_)(?:UNKNOWN|NO_TYPE)$/ ||
                    (defined $b && defined $high{$class} && $b > $high{$class});
        if ($computed || (defined $a && defined $b && $b > $a && $toEnd)) {
          $report->($f, $t, $at);
          next;
        }
        push @rows, {
          member => "${owner}::$member", class => $class, at => $at, table => $table,
          a => $a, b => $b,
        };
      }
      # A row that ends a family names its member, if any, for the check of
      # empty members.
      while ($t =~ /\bendsHere<\s*&\s*(\w+)::(\w+)\s*>\s*\(\s*(?:(\w+)::getTable|(\w+))\(\)/g) {
        my $class = $3 // $named{$4};
        $rowMember{"${1}::$2"}{$class} = 1 if defined $class;
      }
      # The coverage of a member is that of its consecutive rows of one family:
      # rows that together hold every code claim the family as one row would.
      my %earlier;
      for (my $i = 0; $i < @rows; ) {
        my $r = $rows[$i];
        my $j = $i;
        $j++ while $j + 1 < @rows && $rows[$j + 1]{member} eq $r->{member} &&
                   $rows[$j + 1]{class} eq $r->{class} && $rows[$j + 1]{table} == $r->{table};
        my $key = "$r->{table} $r->{class}";
        my $class = $r->{class};
        # A member that forwards what it hears to another object
        # (on<Forwarded...>) takes the family whole, as it is its job.
        my $forwards = $r->{member} =~ /::onForwarded[A-Z]/;
        if (defined $low{$class} && !$earlier{$key} && !$forwards) {
          # Rows of one code each name the codes they act on, even all of a
          # small family; a range among them is what claims the rest.
          my %held;
          my $range = 0;
          for my $k ($i .. $j) {
            my ($a, $b) = ($rows[$k]{a}, $rows[$k]{b});
            next unless defined $a && defined $b;
            $range = 1 if $b > $a;
            $held{$_} = 1 for $a .. $b;
          }
          $report->($f, $t, $r->{at}) if $range && !grep { !$held{$_} } keys %{$codes{$class}};
        }
        $earlier{$key} = 1;
        $i = $j + 1;
      }
    }
    # A row member with an empty body on a notice only stops it, and a
    # notice ends where it is heard anyway: a table names the codes its class
    # acts on. A request may be refused where it is heard, on purpose.
    my (%base, %request);
    for my $f (@files) {
      my $t = $text{$f};
      $base{$1} = $2 while $t =~ /^class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+)/mg;
      $request{$1} = 1 while $t =~ /^(\w+)::isRequest\(\)\s*const\s*\{\s*return\s+true;/mg;
    }
    my $isRequest = sub {
      my ($class) = @_;
      for (my $c = $class; defined $c; $c = $base{$c}) {
        return 1 if $request{$c};
      }
      return 0;
    };
    # Empty: nothing in the body, or only a null reply.
    my $empty = qr/\{\s*(?:return\s+nullptr\s*;\s*)?\}/;
    for my $f (grep { /\.cpp$/ } @files) {
      my $t = $text{$f};
      while ($t =~ /^(\w+::\w+)\([^{};]*\)\s*(?:const\s*)?$empty/mg) {
        my $families = $rowMember{$1} or next;
        $report->($f, $t, $-[0]) if grep { !$isRequest->($_) } keys %$families;
      }
    }
    # A member defined in the header of its class: the class is the
    # innermost one whose body holds it.
    for my $f (grep { /\.h$/ } @files) {
      my $t = $text{$f};
      my @bodies;
      while ($t =~ /^\s*(?:class|struct)\s+(\w+)\b[^;{}()]*\{/mg) {
        my ($name, $open, $depth, $end) = ($1, $+[0] - 1, 0, length $t);
        for (my $i = $open; $i < length $t; ++$i) {
          my $c = substr($t, $i, 1);
          $depth++ if $c eq "{";
          if ($c eq "}" && --$depth == 0) {
            $end = $i;
            last;
          }
        }
        push @bodies, [$open, $end, $name];
      }
      next unless @bodies;
      while ($t =~ /\b(\w+)\s*\([^{};()]*\)\s*(?:const\s*)?$empty/g) {
        my ($member, $at) = ($1, $-[0]);
        my ($head) = (sort { $b->[0] <=> $a->[0] }
                      grep { $_->[0] < $at && $at < $_->[1] } @bodies)[0] or next;
        my $families = $rowMember{"$head->[2]::$member"} or next;
        $report->($f, $t, $at) if grep { !$isRequest->($_) } keys %$families;
      }
    }
    exit $bad;
  ' || {
    echo "check-handlers.sh: a member's rows claim every code of their family, a row's bound is computed or runs to the end of its family, or a row's member is empty" >&2
    status=1
  }
fi

# The modules' layers are checked in the same stage.
"$here/check-layers.sh" "$top" || status=1
exit "$status"
