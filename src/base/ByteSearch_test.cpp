#include "base/ByteSearch.h"

#include <gtest/gtest.h>

#include <string>

// Every length across a few blocks of sixteen, the byte at every place (or
// nowhere, or twice), searched from every start: the answer is the plain
// search's. High bytes count as bytes, not as negative numbers.
TEST(ByteSearchTest, FindsWhatThePlainSearchFinds) {
  for (char wanted : {'\0', '<', '\xE8'}) {
    for (size_t length = 0; length <= 50; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        std::string text(length, 'a');
        if (at < length) text[at] = wanted;
        if (at + 17 < length) text[at + 17] = wanted;
        std::string_view view(text);
        for (size_t from = 0; from <= length + 1; ++from)
          ASSERT_EQ(text::FindByte(view, wanted, from), view.find(wanted, from))
              << "length " << length << ", byte at " << at << ", from " << from;
      }
    }
  }
}

// The bytes just past the view are not part of it.
TEST(ByteSearchTest, StopsAtTheEndOfTheView) {
  std::string text(40, 'a');
  text[20] = '<';
  text[39] = '<';
  EXPECT_EQ(text::FindByte(std::string_view(text).substr(0, 20), '<'), std::string_view::npos);
  EXPECT_EQ(text::FindByte(std::string_view(text).substr(0, 39), '<', 21), std::string_view::npos);
  EXPECT_EQ(text::FindByte(std::string_view(text).substr(5), '<'), 15u);
}
