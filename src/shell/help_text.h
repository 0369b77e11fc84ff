#pragma once

#include <string>
#include <vector>

namespace kestrova {

// The help window's text, one entry a line.
const std::vector<std::string>& helpLines();

}  // namespace kestrova
