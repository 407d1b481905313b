#include "cli/manual_page.h"

#include <algorithm>
#include <vector>

namespace xyzwsv {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Text as roff reads it literally: a backslash is \e, a minus (options, negative numbers)
// is \- so that it stays a plain minus when copied, and a line starting with a dot or an
// apostrophe, which roff would take for a request, gets the zero-width \& in front.
std::string RoffText(std::string_view text) {
  std::string roff;
  if (!text.empty() && (text.front() == '.' || text.front() == '\'')) roff += "\\&";
  for (const char c : text) {
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-') {
      roff += "\\-";
    } else {
      roff += c;
    }
  }
  return roff;
}

// Section names are written in capitals; German letters of Latin-1 (ä ö ü and the like,
// UTF-8 C3 A0..BE) have their capitals 0x20 below them, ß has none and stays.
std::string Capitals(std::string_view text) {
  std::string upper(text);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(upper[i]);
    if (c >= 'a' && c <= 'z') {
      upper[i] = static_cast<char>(c - 0x20);
    } else if (c == 0xC3 && i + 1 < upper.size()) {
      const unsigned char next = static_cast<unsigned char>(upper[i + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
        upper[i + 1] = static_cast<char>(next - 0x20);
      ++i;
    }
  }
  return upper;
}

bool IsIndented(std::string_view line) {
  return !line.empty() && line.front() == ' ';
}

bool IsHeading(std::string_view line) {
  return !line.empty() && line.front() != ' ' && line.back() == ':';
}

std::size_t IndentOf(std::string_view line) {
  return std::min(line.find_first_not_of(' '), line.size());
}

std::string_view TrimLeft(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// "Rückgabewert: 0 erfolgreich ..." -> "Rückgabewert": one capitalised word of letters
// before ": " at the start of a paragraph names a section.
std::string_view LeadingLabel(std::string_view line) {
  const std::size_t colon = line.find(": ");
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::string_view word = line.substr(0, colon);
  if (!(word.front() >= 'A' && word.front() <= 'Z')) return {};
  for (const char c : word) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c & 0x80) != 0;
    if (!letter) return {};
  }
  return word;
}

// An indented line "command  what it does": the tag ends where two blanks begin.
bool SplitEntry(std::string_view line, std::string_view& tag, std::string_view& description) {
  const std::string_view text = TrimLeft(line);
  const std::size_t gap = text.find("  ");
  if (gap == std::string_view::npos) {
    tag = text;
    description = {};
    return false;
  }
  tag = text.substr(0, gap);
  description = TrimLeft(text.substr(gap));
  return true;
}

class ManualPageWriter {
 public:
  explicit ManualPageWriter(std::string& page) : page_(page) {}

  void Section(std::string_view name) {
    page_ += ".SH " + Capitals(name) + "\n";
    sectionHasText_ = false;
  }

  // One block of the help text (the lines between two blank lines).
  void Block(std::vector<std::string_view> lines) {
    std::size_t first = 0;
    if (IsHeading(lines[0])) {
      Section(lines[0].substr(0, lines[0].size() - 1));
      first = 1;
    } else if (const std::string_view label = LeadingLabel(lines[0]); !label.empty()) {
      Section(label);
      lines[0] = TrimLeft(lines[0].substr(label.size() + 1));
    } else if (!described_ && !sectionHasText_ && !IsIndented(lines[0])) {
      // The first prose after the name or the command list describes the commands.
      Section("Beschreibung");
      described_ = true;
    }
    bool entries = false;
    for (std::size_t i = first; i < lines.size(); ++i) {
      std::string_view tag;
      std::string_view description;
      if (IsIndented(lines[i]) && SplitEntry(lines[i], tag, description)) entries = true;
    }
    bool inText = false;
    std::size_t entryIndent = std::string_view::npos;  // of the entry just written
    for (std::size_t i = first; i < lines.size();) {
      if (!IsIndented(lines[i])) {
        if (!inText) page_ += ".PP\n";
        page_ += RoffText(lines[i]) + "\n";
        inText = true;
        entryIndent = std::string_view::npos;
        sectionHasText_ = true;
        ++i;
      } else if (entries && entryIndent != std::string_view::npos &&
                 IndentOf(lines[i]) > entryIndent) {
        // Indented deeper than its entry: the entry's description, carried on from a tag
        // too long to leave room for it on its own line.
        page_ += RoffText(TrimLeft(lines[i])) + "\n";
        ++i;
      } else if (entries) {
        std::string_view tag;
        std::string_view description;
        SplitEntry(lines[i], tag, description);
        page_ += ".TP\n\\fB" + RoffText(tag) + "\\fR\n";
        if (!description.empty()) page_ += RoffText(description) + "\n";
        inText = false;
        entryIndent = IndentOf(lines[i]);
        ++i;
      } else {
        page_ += ".RS 2\n.EX\n";
        for (; i < lines.size() && IsIndented(lines[i]); ++i) {
          page_ += RoffText(TrimLeft(lines[i])) + "\n";
        }
        page_ += ".EE\n.RE\n";
      }
    }
  }

 private:
  std::string& page_;
  bool sectionHasText_ = false;  // prose in the current section
  bool described_ = false;       // BESCHREIBUNG is open or was
};

}  // namespace

std::string ManualPageFromHelp(std::string_view help, std::string_view version) {
  std::vector<std::string_view> lines = SplitLines(help);
  std::string_view name = "xyzwsv-cli";
  std::string_view summary;
  if (!lines.empty()) {
    const std::size_t colon = lines[0].find(": ");
    if (colon != std::string_view::npos) {
      name = lines[0].substr(0, colon);
      summary = lines[0].substr(colon + 2);
    } else {
      summary = lines[0];
    }
  }

  std::string page;
  page += ".\\\" -*- coding: UTF-8 -*-\n";
  page += ".\\\" Made from the help text of " + std::string(name) +
          " (--help) at build time; do not edit.\n";
  page += ".TH " + Capitals(RoffText(name)) + " 1 \"\" \"xyzwsv " + RoffText(version) +
          "\" \"Benutzerbefehle\"\n";
  // No hyphenation: the page's words stay whole, as in the help text.
  page += ".nh\n";
  ManualPageWriter writer(page);
  writer.Section("Bezeichnung");
  page += RoffText(name) + " \\- " + RoffText(summary) + "\n";

  std::vector<std::string_view> block;
  for (std::size_t i = 1; i <= lines.size(); ++i) {
    if (i == lines.size() || lines[i].empty()) {
      if (!block.empty()) writer.Block(block);
      block.clear();
    } else {
      block.push_back(lines[i]);
    }
  }
  return page;
}

}  // namespace xyzwsv
