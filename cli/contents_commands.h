#pragma once

#include <ostream>

#include "cli/cli_arguments.h"

namespace xyzwsv {

// The commands that go from a designation to colours (contents_colour.h). Each returns the
// exit status.

// colour LAMBDA W S: the designation, the colour's X, Y, Z in full and the report of it.
int RunColourCommand(const CliArguments& parsed, std::ostream& out, std::ostream& err);
// hue-page LAMBDA [-o FILE] [--step STEP]: the hue page as SVG.
int RunHuePageCommand(const CliArguments& parsed, std::ostream& out, std::ostream& err);
// atlas -o FILE.pdf | -o FOLDER [--step STEP]: every hue page, with contents.
int RunAtlasCommand(const CliArguments& parsed, std::ostream& out, std::ostream& err);

}  // namespace xyzwsv
