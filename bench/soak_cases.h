#pragma once

// One case of each soak, drawn from its index alone (so "case N" can be run again by
// itself): true when it passes, otherwise false with the input and both results, exactly,
// in `failure`.

#include <cstdint>
#include <string>

namespace xyzwsv::soak {

using CaseCheck = bool (*)(std::uint64_t index, std::string& failure);

bool CheckFormatFixedCase(std::uint64_t index, std::string& failure);
bool CheckParseRealCase(std::uint64_t index, std::string& failure);
bool CheckBoundaryCase(std::uint64_t index, std::string& failure);
bool CheckShortestNumberCase(std::uint64_t index, std::string& failure);

}  // namespace xyzwsv::soak
