#!/usr/bin/perl
# Talk tables for the end-to-end tests.
#   tlk_tables.pl make FILE TEXT...   writes a TLK V3.0 table, one entry per TEXT
#                                      (flags 1, sound name SND<n>); \r and \n in
#                                      a TEXT stand for CR and LF
#   tlk_tables.pl dump FILE           prints the header, then "n flags sound size text"
#                                      per entry (CR and LF as \r and \n), checking
#                                      that the texts lie back to back after the table
use strict;
use warnings;

my ($command, $file, @texts) = @ARGV;
if ($command eq 'make') {
  my ($records, $data) = ('', '');
  my $n = 0;
  for my $t (@texts) {
    $t =~ s/\\r/\r/g;
    $t =~ s/\\n/\n/g;
    $records .= pack('V a16 V V V V V', 1, 'SND' . $n++, 0, 0, length($data), length($t), 0);
    $data .= $t;
  }
  open(my $out, '>:raw', $file) or die "$file: $!";
  print $out pack('a4 a4 V V V', 'TLK ', 'V3.0', 0, scalar(@texts), 20 + 40 * @texts), $records, $data;
  close($out);
} elsif ($command eq 'dump') {
  open(my $in, '<:raw', $file) or die "$file: $!";
  local $/;
  my $bytes = <$in>;
  my ($sig, $ver, $lang, $count, $at) = unpack('a4 a4 V V V', $bytes);
  print "header $sig$ver $lang $count $at\n";
  my $expected = 0;
  for my $n (0 .. $count - 1) {
    my ($flags, $sound, $vol, $pitch, $offset, $size) = unpack('V a16 V V V V', substr($bytes, 20 + 40 * $n, 40));
    $sound =~ s/\0+$//;
    print "BAD OFFSET $n\n" if $offset != $expected;
    $expected += $size;
    my $text = substr($bytes, $at + $offset, $size);
    $text =~ s/\r/\\r/g;
    $text =~ s/\n/\\n/g;
    print "$n $flags $sound $size $text\n";
  }
  print "BAD LENGTH\n" if length($bytes) != $at + $expected;
} else {
  die "usage: tlk_tables.pl make|dump FILE [TEXT...]\n";
}
