#!/usr/bin/env bash
# lanesim-score as a user meets it: a sheet and its total on stdout, impossible rolls named on
# stderr with status 1, words that are not counts with status 2.
set -u
score=$1
fail() { echo "FAIL: $*"; exit 1; }

out=$("$score" 10 7 3 9 0 10 0 8 8 2 0 6 10 10 10 8 1) || fail "the 167 game exited $?"
[ "$out" = "$(printf 'X 20|7/ 39|9- 48|X 66|-8 74|8/ 84|-6 90|X 120|X 148|X81 167\ntotal 167\nover')" ] ||
  fail "the 167 game printed: $out"
# shellcheck disable=SC2046
out=$("$score" $(printf '10 %.0s' $(seq 12))) || fail "the perfect game exited $?"
grep -qx 'total 300' <<<"$out" || fail "perfect game: $out"
out=$("$score" 10 3) || fail "a game under way exited $?"
[ "$out" = "$(printf 'X ?|3 ?\ntotal 0\nnot over')" ] || fail "a game under way printed: $out"

for args in "7 4:1:more than the 3 standing" "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1:1:over" \
            "11:2:out of range" "-1:2:out of range" "7 x:2:'x'"; do
  IFS=: read -r rolls status says <<<"$args"
  # shellcheck disable=SC2086
  err=$("$score" $rolls 2>&1 >/dev/null); rc=$?
  [ $rc -eq "$status" ] || fail "'$rolls' exited $rc, not $status"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "'$rolls' wrote: $err"
  grep -q -- "$says" <<<"$err" || fail "'$rolls' said: $err"
done
echo "lanesim-score: ok"
