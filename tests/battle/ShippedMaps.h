// The conquest maps the game ships (every map file under assets/maps/), by scene name, for
// tests that run on each of them; and a test-case name for each.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace outposts::shipped {

// The scene names of the shipped maps, in their catalogue order.
std::vector<std::string> maps();

// The scene name with every character other than a letter or digit made "_" ("endless-01"
// gives "endless_01"), as parameterised test cases must be named.
std::string caseName(const testing::TestParamInfo<std::string>& info);

}  // namespace outposts::shipped
