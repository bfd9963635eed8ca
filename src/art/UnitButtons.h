// UnitButtons: the castle battle's unit buttons, "button/KIND" with KIND one of knight,
// spearman, archer, axeman: a ground in the kind's colour, its emblem in the top strip, and
// a pale plate across the middle for the button's dark text (price, damage, lives). In
// colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace outposts {

// True for the kinds that have a colour and an emblem of their own.
bool isUnitButtonKind(std::string_view kind);
// RGBA, size x size texels; any other kind is a grey button without an emblem.
std::vector<uint8_t> unitButton(const std::string& kind, int size);

}  // namespace outposts
