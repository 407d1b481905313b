// Build tool: writes the manual page of xyzwsv-cli, made from its help text, to the file
// named by its one argument.
#include <fstream>
#include <iostream>

#include "cli/help_text.h"
#include "cli/manual_page.h"
#include "xyzwsv_version.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: xyzwsv_manual_page OUTPUT.1\n";
    return 2;
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << xyzwsv::ManualPageFromHelp(xyzwsv::HelpText(), XYZWSV_VERSION);
  file.close();
  if (!file) {
    std::cerr << "xyzwsv_manual_page: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
