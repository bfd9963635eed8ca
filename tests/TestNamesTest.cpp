// Parameterised tests read as their cases: each case is named (not numbered) and its
// parameter prints as words, not as the bytes of its struct, which hold addresses that
// change from build to build and so would rename the test in every listing and report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace outposts {
namespace {

// "Suite/Test/3" is numbered; "Suite/Test/scene11_seed1" is named.
bool numbered(std::string_view name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string_view::npos || slash + 1 == name.size()) return false;
  const std::string_view last = name.substr(slash + 1);
  return std::all_of(last.begin(), last.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

TEST(TestNames, EveryParameterisedCaseIsNamedAndPrintsAsWords) {
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  std::string faults;
  int parameterised = 0;
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      if (!info.value_param()) continue;
      ++parameterised;
      const std::string name = std::string(suite.name()) + "." + info.name();
      const std::string_view param = info.value_param();
      if (numbered(info.name())) faults += name + ": numbered; give the suite a name generator\n";
      if (param.find("-byte object <") != std::string_view::npos)
        faults += name + ": its parameter prints as bytes; give its type a PrintTo\n";
    }
  }
  EXPECT_GT(parameterised, 0) << "the walk sees the parameterised suites";
  EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
}  // namespace outposts
