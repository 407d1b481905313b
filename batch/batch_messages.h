#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xyzwsv {

// The German sentences that the batch and the spectrum command share, word for word: both
// read tables line by line (line_reader.h, csv_line.h) and write CSV, so they fail alike and
// say so alike. A message is prefixed by its command ("xyzwsv-cli batch: ") and, where it
// has one, its place ("Zeile 12: ").

// Input that starts with a UTF-16 byte order mark.
inline constexpr std::string_view kUtf16Message =
    "Die Eingabe ist UTF-16-kodiert (Byte-Order-Mark am Anfang); bitte als UTF-8 speichern.";
// A line over kMaxLineBytes, after its place.
inline constexpr std::string_view kTooLongMessage = "l\u00E4nger als 1 MiB.";
// The output failed: nothing more is read or written.
inline constexpr std::string_view kOutputFailedMessage =
    "Die Ausgabe konnte nicht geschrieben werden; abgebrochen.";

// The input failed after `lines` lines.
std::string ReadErrorMessage(std::int64_t lines);

// A field that should hold a number: "Feld 3 ist leer, erwartet eine Zahl." or "Feld 3 ist
// keine Zahl: „5 kg“" (its text quoted, control characters escaped) for subject "Feld 3".
std::string NotANumberMessage(std::string_view subject, std::string_view text);

}  // namespace xyzwsv
