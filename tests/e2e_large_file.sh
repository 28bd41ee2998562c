#!/usr/bin/env bash
# CP of a file beyond 2 GiB, sparse so that the test stays small on disk. A
# file system that cannot hold such a file skips the test.
. "$(dirname "$0")/lib.sh"

F=$(new_addon huge)
truncate -s 2600M "$F/huge" 2>/dev/null || skip_test "$WORK holds no sparse file of 2.6 GiB"
printf 'head' | dd of="$F/huge" conv=notrunc status=none
printf 'tail' | dd of="$F/huge" bs=1 seek=$((2600 * 1048576 - 4)) conv=notrunc status=none
printf '[Init]\r\nCP huge copy\r\n' > "$F/Rules.txt"
run_console "$F"
expect_status 0 "copy of 2.6 GiB"
expect_eq "$(stat -c %s "$F/copy")" "$((2600 * 1048576))" "size kept"
expect_eq "$(head -c 4 "$F/copy")$(tail -c 4 "$F/copy")" "headtail" "content at both ends"

finish
