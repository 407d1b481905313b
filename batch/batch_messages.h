#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace xyzwsv {

// What the readers of users' tables (batch_reader.h, spectrum_reader.h, table_layout.h) say
// about an input they cannot read, in the command line's and the window's German and in the
// Python package's English. The batch and the spectrum command share these sentences word
// for word: both read tables line by line (line_reader.h, csv_line.h), so they fail alike and
// say so alike. A message is prefixed by its command ("xyzwsv-cli batch: ") and, where it has
// one, its place (kLine).
enum class Language : std::uint8_t { kGerman, kEnglish };

// Each sentence and each piece a sentence is built of, by its code. {1}, {2}, ... stand for the
// facts of the case (a line number, a count, a quoted excerpt), filled in by ReaderMessage.
enum class ReaderText : std::uint8_t {
  kUtf16,
  kReadError,     // {1}: lines read
  kTooLong,       // after kLine
  kOutputFailed,  // the command's output: nothing more is read or written
  kLine,          // {1}: 1-based line of the input; the other sentences follow it
  kOneField,
  kFields,          // {1}: a count other than 1
  kBlankExpecting,  // {1}: what a line holds
  kFieldCount,      // {1}: kFields, {2}: fields expected, {3}: kAsHeader, kSeparatedBy, {4}: values
  kFieldCountPlain,  // {1}: kFields, {2}: fields expected
  kAsHeader,
  kSeparatedBy,      // {1}: a separator's name
  kEmptyNotANumber,  // {1}: where (kField, kTheWavelength)
  kNotANumber,       // {1}: where, {2}: the field's text, quoted
  kField,            // {1}: 1-based field number and maybe the column's name
  kTheWavelength,
  kBandReflectances,  // {1}: the bands' wavelengths, {2}: the sensor
  kHeaderColumn,      // {1}: 1-based column, {2}: its text, quoted
  kSensorBand,        // {1}: 1-based band, {2}: the sensor, {3}: its wavelength
  kBandMissing,       // {1}: kSensorBand
  kBandExtra,         // {1}: kHeaderColumn, {2}: its wavelength, {3}: the sensor
  kBandOther,         // {1}: kHeaderColumn, {2}: its wavelength, {3}: kSensorBand
  kBandOrder,         // as kBandOther
  kInputNotRead,
  kKeepUnknown,  // {1}: the name, quoted, {2}: kKeepHasNone or kKeepHas
  kKeepHasNone,
  kKeepHas,  // {1}: the carried columns' names, quoted
  kNoTable,  // {1}: what a line was to hold
  kWavelengthAndValues,
  kNoData,
  kBlankSpectrumLine,
  kNoSpectra,
  kMissingEndFormat,
  kMissingData,
  kMissingEndData,
  kSecondTable,
  kSetCount,           // {1}: NUMBER_OF_SETS, {2}: rows found
  kFieldCountKeyword,  // {1}: NUMBER_OF_FIELDS, {2}: fields named
  kTableTooLarge,      // {1}: the limit in MiB
  kCountKeywordEmpty,  // {1}: the keyword
  kCountKeywordBad,    // {1}: the keyword, {2}: its value, quoted
  kBadSpectralField,   // {1}: the field's name, quoted
  kTabSeparator,
  kSemicolonSeparator,
  kCommaSeparator,
};

struct ReaderTextEntry {
  ReaderText code;
  const char* german;   // the command line's and the window's (UTF-8)
  const char* english;  // the Python package's
};

// One line per code, in code order.
inline constexpr ReaderTextEntry kReaderTexts[] = {
    {ReaderText::kUtf16,
     "Die Eingabe ist UTF-16-kodiert (Byte-Order-Mark am Anfang); bitte als UTF-8 speichern.",
     "The input is UTF-16 encoded (byte order mark at its start); please save it as UTF-8."},
    {ReaderText::kReadError, "Lesefehler nach Zeile {1}.", "Read error after line {1}."},
    {ReaderText::kTooLong, "l\u00E4nger als 1 MiB.", "longer than 1 MiB."},
    {ReaderText::kOutputFailed, "Die Ausgabe konnte nicht geschrieben werden; abgebrochen.",
     "The output could not be written; stopped."},
    {ReaderText::kLine, "Zeile {1}: ", "line {1}: "},
    {ReaderText::kOneField, "1 Feld", "1 field"},
    {ReaderText::kFields, "{1} Felder", "{1} fields"},
    {ReaderText::kBlankExpecting, "leer, erwartet {1}.", "empty, expected {1}."},
    {ReaderText::kFieldCount, "{1}, erwartet {2}{3} ({4}).", "{1}, expected {2}{3} ({4})."},
    {ReaderText::kFieldCountPlain, "{1}, erwartet {2}.", "{1}, expected {2}."},
    {ReaderText::kAsHeader, " wie die Kopfzeile", " as the header"},
    {ReaderText::kSeparatedBy, ", getrennt durch {1}", ", separated by {1}"},
    {ReaderText::kEmptyNotANumber, "{1} ist leer, erwartet eine Zahl.",
     "{1} is empty, expected a number."},
    {ReaderText::kNotANumber, "{1} ist keine Zahl: {2}", "{1} is not a number: {2}"},
    {ReaderText::kField, "Feld {1}", "field {1}"},
    {ReaderText::kTheWavelength, "Die Wellenl\u00E4nge", "the wavelength"},
    {ReaderText::kBandReflectances, "die Reflexionsgrade der B\u00E4nder {1} von {2}",
     "the reflectances of the bands {1} of {2}"},
    {ReaderText::kHeaderColumn, "Spalte {1} {2}", "column {1} {2}"},
    {ReaderText::kSensorBand, "Band {1} von {2} ({3})", "band {1} of {2} ({3})"},
    {ReaderText::kBandMissing, "Der Kopfzeile fehlt {1}.", "The header lacks {1}."},
    {ReaderText::kBandExtra, "{1} nennt {2}, aber alle B\u00E4nder von {3} sind schon genannt.",
     "{1} names {2}, but every band of {3} is named already."},
    {ReaderText::kBandOther,
     "{1} nennt {2}, erwartet {3} (je Band h\u00F6chstens 1 nm daneben).",
     "{1} names {2}, expected {3} (each band at most 1 nm off)."},
    {ReaderText::kBandOrder,
     "{1} nennt {2}, an dieser Stelle erwartet {3}: die B\u00E4nder stehen in anderer Reihenfolge.",
     "{1} names {2}, expected {3} in this place: the bands stand in another order."},
    {ReaderText::kInputNotRead, " Die Eingabe wird nicht gelesen.", " The input is not read."},
    {ReaderText::kKeepUnknown, "--keep: {1} ist keine weitere Spalte der Kopfzeile ({2}).",
     "keep: {1} is no other column of the header ({2})."},
    {ReaderText::kKeepHasNone, "sie hat keine", "it has none"},
    {ReaderText::kKeepHas, "sie hat {1}", "it has {1}"},
    {ReaderText::kNoTable,
     "Keine Tabelle erkannt: gesucht wurden Zeilen mit {1} (getrennt durch Tabulator, Komma oder "
     "Semikolon) oder eine Kopfzeile, die die Spalten nennt. M\u00F6gliche Ursachen: ein anderes "
     "Trennzeichen (Leerzeichen?), ein Trennzeichen, das --separator anders festlegt, oder eine "
     "fehlende Kopfzeile.",
     "No table recognised: looked for lines of {1} (separated by tabs, commas or semicolons) or "
     "a header naming the columns. Likely causes: another separator (blanks?), a separator "
     "given otherwise (separator=), or a missing header."},
    {ReaderText::kWavelengthAndValues, "einer Wellenl\u00E4nge in nm und je Spektrum einem Wert",
     "a wavelength in nm and a value for each spectrum"},
    {ReaderText::kNoData, "Keine Messwerte gefunden.", "No measured values found."},
    {ReaderText::kBlankSpectrumLine, "leer, erwartet Wellenl\u00E4nge und Werte.",
     "empty, expected a wavelength and values."},
    {ReaderText::kNoSpectra,
     "Keine Spektren: erwartet neben der Wellenl\u00E4nge eine Spalte je Spektrum (CSV) oder "
     "Felder wie SPEC_380 (CGATS).",
     "No spectra: expected a column for each spectrum beside the wavelength (CSV) or fields "
     "such as SPEC_380 (CGATS)."},
    {ReaderText::kMissingEndFormat, "BEGIN_DATA_FORMAT ohne END_DATA_FORMAT vor den Daten.",
     "BEGIN_DATA_FORMAT without END_DATA_FORMAT before the data."},
    {ReaderText::kMissingData, "Kein BEGIN_DATA nach dem Datenformat.",
     "No BEGIN_DATA after the data format."},
    {ReaderText::kMissingEndData, "BEGIN_DATA ohne END_DATA.", "BEGIN_DATA without END_DATA."},
    {ReaderText::kSecondTable, "eine zweite Tabelle; je Datei wird nur eine gelesen.",
     "a second table; only one is read per file."},
    {ReaderText::kSetCount, "NUMBER_OF_SETS nennt {1}, gefunden {2} Zeilen.",
     "NUMBER_OF_SETS says {1}, {2} rows found."},
    {ReaderText::kFieldCountKeyword, "NUMBER_OF_FIELDS nennt {1}, das Datenformat hat {2} Felder.",
     "NUMBER_OF_FIELDS says {1}, the data format has {2} fields."},
    {ReaderText::kTableTooLarge,
     "Die Tabelle wird gr\u00F6\u00DFer als {1} MiB; bitte auf mehrere Dateien verteilen.",
     "The table grows beyond {1} MiB; please split it into several files."},
    {ReaderText::kCountKeywordEmpty, "{1} ohne Anzahl.", "{1} without a count."},
    {ReaderText::kCountKeywordBad, "{1} nennt keine Anzahl: {2}", "{1} gives no count: {2}"},
    {ReaderText::kBadSpectralField,
     "Feld {1} nennt keine Wellenl\u00E4nge (erwartet Ziffern wie SPEC_380 oder SPEC_380.5).",
     "Field {1} names no wavelength (expected digits as in SPEC_380 or SPEC_380.5)."},
    {ReaderText::kTabSeparator, "Tabulator (Dezimalkomma erlaubt)", "tab (decimal comma allowed)"},
    {ReaderText::kSemicolonSeparator, "Semikolon (Dezimalkomma)", "semicolon (decimal comma)"},
    {ReaderText::kCommaSeparator, "Komma (Dezimalpunkt)", "comma (decimal point)"},
};

// Every code has its line, in code order, with both texts.
constexpr bool ReaderTextsComplete() {
  for (std::size_t i = 0; i < std::size(kReaderTexts); ++i) {
    const ReaderTextEntry& entry = kReaderTexts[i];
    if (static_cast<std::size_t>(entry.code) != i || entry.german[0] == '\0' ||
        entry.english[0] == '\0') {
      return false;
    }
  }
  return std::size(kReaderTexts) == static_cast<std::size_t>(ReaderText::kCommaSeparator) + 1;
}
static_assert(ReaderTextsComplete(), "every reader text in German and English, in code order");

constexpr std::string_view ReaderTextOf(ReaderText code, Language language) {
  const ReaderTextEntry& entry = kReaderTexts[static_cast<std::size_t>(code)];
  return language == Language::kEnglish ? entry.english : entry.german;
}

// The text of `code` in `language` with {1}, {2}, ... replaced by facts[0], facts[1], ....
std::string ReaderMessage(ReaderText code, Language language,
                          std::initializer_list<std::string_view> facts = {});

// The German sentences the commands write as they are.
inline constexpr std::string_view kUtf16Message =
    ReaderTextOf(ReaderText::kUtf16, Language::kGerman);
inline constexpr std::string_view kTooLongMessage =
    ReaderTextOf(ReaderText::kTooLong, Language::kGerman);
inline constexpr std::string_view kOutputFailedMessage =
    ReaderTextOf(ReaderText::kOutputFailed, Language::kGerman);

// The input failed after `lines` lines.
std::string ReadErrorMessage(std::int64_t lines, Language language = Language::kGerman);

// "Zeile 12: " (kLine).
std::string LinePlace(std::int64_t line, Language language);

// "1 Feld", "3 Felder".
std::string FieldCountText(std::int64_t count, Language language);

// A field that should hold a number: "Feld 3 ist leer, erwartet eine Zahl." or "Feld 3 ist
// keine Zahl: „5 kg“" (its text quoted, control characters escaped) for subject "Feld 3".
std::string NotANumberMessage(std::string_view subject, std::string_view text,
                              Language language = Language::kGerman);

// text quoted for a message in `language` (QuotedExcerpt: „…“ German, “…” English).
std::string QuotedIn(std::string_view text, Language language);

}  // namespace xyzwsv
