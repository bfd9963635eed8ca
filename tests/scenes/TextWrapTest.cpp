// Texts break only at their own newlines, so the game breaks long ones itself: at spaces,
// into lines of at most a width, keeping its own newlines, and cut after a number of lines.
#include <gtest/gtest.h>

#include <string>

#include "scenes/TextWrap.h"

namespace outposts {
namespace {

TEST(TextWrap, BreaksAtSpacesKeepsNewlinesAndCutsAfterTheLastLine) {
  const struct {
    const char* text;
    size_t width, lines;
    const char* wrapped;
  } cases[] = {
      {"short", 10, 3, "short"},
      {"lists node 9, which is not a base", 12, 9, "lists node\n9, which is\nnot a base"},
      {"one\ntwo three four", 9, 9, "one\ntwo three\nfour"},
      {"a unbreakablewordhere b", 8, 9, "a\nunbreakablewordhere\nb"},
      {"lists node 9, which is not a base", 12, 2, "lists node\n9, which is..."},
      {"lists node 9, which is not a base", 12, 3, "lists node\n9, which is\nnot a base"},
      {"one\ntwo\nthree", 20, 1, "one..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrapText(c.text, c.width, c.lines), c.wrapped);
  }
}

}  // namespace
}  // namespace outposts
