/*
 * Delivers a command's finished content to a stream or a file and turns the result into an exit
 * status. WriteCommandOutput picks the destination; for a file, PathFromUtf8 makes the path to
 * open, and on failure ReasonText words the error code.
 */
#include "cli/command_output.h"

#include "cli/file_output.h"
#include "cli/run_cli.h"
#include "text/visible_text.h"

namespace xyzwsv {

std::filesystem::path PathFromUtf8(const std::string& name) {
  // The char8_t string makes the path constructor read the bytes as UTF-8; a plain std::string
  // would be taken in the native narrow encoding.
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string ReasonText(const std::error_code& why) {
  if (why == std::errc::permission_denied || why == std::errc::operation_not_permitted) {
    return " (keine Schreibberechtigung)";
  }
  if (why == std::errc::read_only_file_system) return " (Dateisystem nur lesbar)";
  if (why == std::errc::is_a_directory) return " (ist ein Verzeichnis)";
  if (why == std::errc::filename_too_long) return " (Dateiname zu lang)";
  if (why == std::errc::no_such_file_or_directory) return " (Verzeichnis nicht gefunden)";
  if (why == std::errc::no_space_on_device) return " (Datenträger voll)";
  return "";
}

int WriteCommandOutput(std::string_view command, const std::string& outputPath,
                       std::string_view content, std::ostream& out, std::ostream& err) {
  if (outputPath.empty() || outputPath == "-") {
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Buffered bytes can still fail, so the stream is tested only after the flush.
    out.flush();
    if (!out) {
      err << "xyzwsv-cli " << command << ": Die Ausgabe konnte nicht geschrieben werden.\n";
      return kExitFailure;
    }
    return kExitSuccess;
  }
  std::error_code why;
  if (!WriteFileReplacing(PathFromUtf8(outputPath), content, why)) {
    err << "xyzwsv-cli " << command << ": Die Datei \u201E" << VisibleText(outputPath)
        << "\u201C kann nicht geschrieben werden" << ReasonText(why) << ".\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace xyzwsv
