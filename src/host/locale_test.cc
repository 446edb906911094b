/*
 * Checks the verdict on rows of values put into the process's own environment.
 */
#include "host/locale.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace velmorix {
namespace {

TEST(Locale, CharacterSetFromTheFirstVariableSet) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  };
  // In the third row C in LC_ALL outranks a UTF-8 LANG; in the fifth, empty values are passed
  // over.
  const Case cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", true}, {nullptr, nullptr, "de_DE.utf8", true},
      {"C", nullptr, "en_US.UTF-8", false},    {nullptr, "C.UTF-8", "C", true},
      {"", "", "POSIX", false},                {nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    // Each row sets all three, so nothing carries over.
    setVariable("LC_ALL", c.all);
    setVariable("LC_CTYPE", c.ctype);
    setVariable("LANG", c.lang);
    EXPECT_EQ(c.utf8, localeIsUtf8()) << (c.lang ? c.lang : "-");
  }
  setVariable("LC_ALL", nullptr);
  setVariable("LC_CTYPE", nullptr);
  setVariable("LANG", nullptr);
}

}  // namespace
}  // namespace velmorix
