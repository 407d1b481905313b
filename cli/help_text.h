#pragma once

#include <string>

namespace xyzwsv {

// The German help text (usage, commands, examples), ending in a newline.
std::string HelpText();
// "xyzwsv-cli <project version>" and a newline.
std::string VersionText();
// The one-line hint that follows a usage error.
std::string UsageHint();

}  // namespace xyzwsv
