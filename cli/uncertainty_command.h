#pragma once

#include <ostream>

#include "cli/cli_arguments.h"

namespace xyzwsv {

struct ColourReference;

// uncertainty X Y Z --u uX,uY,uZ [--r rXY,rXZ,rYZ] | --xy x,y,Y --uxy ux,uy[,r[,uY]], with
// [--method M] [--trials N|auto] [--seed S]: the report of the estimate, then the German lines
// of its uncertainty and the budget of each input; with -o FILE also the diagram with the 95 %
// ellipse, the wavelength interval and the Forel-Ule class bar as SVG (-o -: only the SVG, on
// standard output). Returns the exit status.
int RunUncertaintyCommand(const CliArguments& parsed, const ColourReference& reference,
                          std::ostream& out, std::ostream& err);

}  // namespace xyzwsv
