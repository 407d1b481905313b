#pragma once

#include <string>
#include <string_view>

namespace xyzwsv {

// The manual page (man(7) roff, UTF-8) made from the help text, so that the two cannot
// drift apart. The help text's first line "name: summary" becomes the NAME section
// (BEZEICHNUNG); a line "Heading:" opens a section of that name in capitals; a paragraph
// that begins "Word: ..." opens the section WORD; the first prose paragraph that follows
// the name or a list without prose opens BESCHREIBUNG. Lines indented by blanks are
// displays: where they hold a gap of two or more blanks (a command and what it does) each
// becomes a tagged paragraph, otherwise they stay verbatim (examples, column lists).
// version appears in the footer.
std::string ManualPageFromHelp(std::string_view help, std::string_view version);

}  // namespace xyzwsv
