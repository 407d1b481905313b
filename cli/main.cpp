// Entry of xyzwsv-cli: hands the command line, as UTF-8, and the standard streams to
// RunCli. On Windows the arguments are taken from the UTF-16 command line (the ANSI argv
// would lose umlauts and other characters outside the code page), the standard streams are
// switched to binary so that lines end in "\n" exactly as written, and the console is told
// that the output is UTF-8. Where the build has the helper programs xyzwsv-scene (GDAL) and
// xyzwsv-atlas (cairo), scene and atlas are handed to them before anything else
// (cli/helper_program.h).
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run_cli.h"
#include "colorimetry/spectral_locus.h"

#if defined(XYZWSV_SCENE_HELPER) || defined(XYZWSV_ATLAS_HELPER)
#include "cli/helper_program.h"
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h needs the declarations of windows.h before it.
#include <shellapi.h>

#include "text/win32_text.h"
#endif

namespace {

#ifdef _WIN32
std::vector<std::string> Utf8Arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.push_back(xyzwsv::WideToUtf8(wide[i]));
  LocalFree(wide);
  return args;
}

// Returns the console's output code page, to be restored when the program ends.
unsigned PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const unsigned previous = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  return previous;
}

void RestoreConsole(unsigned codePage) {
  if (codePage != 0) SetConsoleOutputCP(codePage);
}
#else
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

unsigned PrepareStandardStreams() {
  return 0;
}
void RestoreConsole(unsigned) {}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef XYZWSV_SCENE_HELPER
  if (argc > 1 && std::string_view(argv[1]) == "scene")
    return xyzwsv::StartHelperProgram("xyzwsv-scene", argv, std::cerr);
#endif
#ifdef XYZWSV_ATLAS_HELPER
  if (argc > 1 && std::string_view(argv[1]) == "atlas")
    return xyzwsv::StartHelperProgram("xyzwsv-atlas", argv, std::cerr);
#endif
  const unsigned consoleCodePage = PrepareStandardStreams();
  std::ios::sync_with_stdio(false);
  xyzwsv::LoadSpectralLocus();
  const int status = xyzwsv::RunCli(Utf8Arguments(argc, argv), std::cin, std::cout, std::cerr);
  std::cout.flush();
  RestoreConsole(consoleCodePage);
  return status;
}
