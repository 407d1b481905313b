/*
 * Parses a text as XML in one forward pass by recursive descent and returns either the elements
 * found or the first error. CheckXml hands the text to a Parser, whose Document reads the prolog,
 * the root element and what trails it, and Element calls itself for each child. The parsing steps
 * share one cursor, pos, and one result, document. Each returns false once Fail has recorded a
 * message, and its callers pass that straight up, so nothing is parsed after an error. FindById
 * then searches the collected elements.
 */
#include "xml_check.h"

#include <cstdint>

namespace xyzwsv::testing_support {
namespace {

bool IsNameStart(char c) {
  // Each byte of a multi-byte UTF-8 character counts as a name character, without decoding it. The
  // cast matters where char is signed, since such bytes would compare as negative.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         (static_cast<unsigned char>(c) >= 0x80);
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Writes a code point as one to four UTF-8 bytes, six payload bits in each continuation byte:
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

struct Parser {
  std::string_view text;
  // Never passes text.size(), which StartsWith relies on because substr throws beyond the end; at
  // the end it compares with an empty view.
  std::size_t pos = 0;
  XmlDocument document;

  // Returns false so that a caller can write "return Fail(...)". The message takes the current
  // pos, so the cursor must still stand at the fault when this is called.
  bool Fail(const std::string& why) {
    document.error = why + " at byte " + std::to_string(pos);
    return false;
  }
  bool StartsWith(std::string_view s) const { return text.substr(pos, s.size()) == s; }
  void SkipSpace() {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
  }

  bool Name(std::string& name) {
    if (pos >= text.size() || !IsNameStart(text[pos])) return Fail("name expected");
    const std::size_t start = pos;
    while (pos < text.size() && IsNameChar(text[pos])) ++pos;
    name = std::string(text.substr(start, pos - start));
    return true;
  }

  // Character data up to `stop`, with references resolved; '<' is never allowed in it.
  bool CharacterData(char stop, std::string& out) {
    // Also ends, with true, when the text runs out before the stop character, so both callers
    // check pos afterwards.
    while (pos < text.size() && text[pos] != stop) {
      const char c = text[pos];
      // Reached only for attribute values; in element content '<' is itself the stop character.
      if (c == '<') return Fail("'<' in character data");
      if (c != '&') {
        out.push_back(c);
        ++pos;
        continue;
      }
      const std::size_t end = text.find(';', pos);
      if (end == std::string_view::npos) return Fail("unterminated reference");
      const std::string_view ref = text.substr(pos + 1, end - pos - 1);
      if (ref == "amp")
        out += '&';
      else if (ref == "lt")
        out += '<';
      else if (ref == "gt")
        out += '>';
      else if (ref == "quot")
        out += '"';
      else if (ref == "apos")
        out += '\'';
      else if (ref.size() > 1 && ref[0] == '#') {
        const bool hex = ref[1] == 'x';
        std::uint32_t code = 0;
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty()) return Fail("empty character reference");
        for (char d : digits) {
          int v = -1;
          if (d >= '0' && d <= '9')
            v = d - '0';
          else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
          else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
          if (v < 0) return Fail("bad character reference");
          code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
          // Checked after each digit, so code is at most 0x10FFFF before the next multiplication
          // and cannot wrap around in 32 bits.
          if (code > 0x10FFFF) return Fail("character reference out of range");
        }
        AppendUtf8(out, code);
      } else {
        return Fail("unknown entity &" + std::string(ref) + ";");
      }
      pos = end + 1;
    }
    return true;
  }

  bool SkipComment() {
    // The search starts behind the four characters of the opening, so the dashes of "<!-->" cannot
    // serve as its end too.
    const std::size_t end = text.find("-->", pos + 4);
    if (end == std::string_view::npos) return Fail("unterminated comment");
    pos = end + 3;
    return true;
  }

  bool Element() {
    ++pos;  // '<'
    XmlElement element;
    if (!Name(element.name)) return false;
    while (true) {
      const std::size_t before = pos;
      SkipSpace();
      if (StartsWith("/>")) {
        pos += 2;
        document.elements.push_back(element);
        return true;
      }
      if (StartsWith(">")) {
        ++pos;
        break;
      }
      // No space was skipped and the tag does not end here, so an attribute touches what precedes
      // it, as in a="1"b="2".
      if (pos == before) return Fail("space expected before attribute");
      std::string name;
      if (!Name(name)) return false;
      SkipSpace();
      if (!StartsWith("=")) return Fail("'=' expected");
      ++pos;
      SkipSpace();
      if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) {
        return Fail("quoted attribute value expected");
      }
      const char quote = text[pos++];
      std::string value;
      if (!CharacterData(quote, value)) return false;
      if (pos >= text.size()) return Fail("unterminated attribute value");
      ++pos;
      // emplace leaves an existing entry alone and reports false, which reveals the duplicate.
      if (!element.attributes.emplace(name, value).second) {
        return Fail("attribute " + name + " repeated");
      }
    }
    // An index, not a reference, because children parsed below append to the same vector and may
    // reallocate it. Storing the parent before them gives document order.
    const std::size_t index = document.elements.size();
    document.elements.push_back(element);
    while (true) {
      std::string data;
      if (!CharacterData('<', data)) return false;
      // Text around children and comments is joined: for "a<b/>c" the element gets "ac".
      document.elements[index].text += data;
      if (pos >= text.size()) return Fail("element " + element.name + " not closed");
      if (StartsWith("</")) {
        pos += 2;
        std::string name;
        if (!Name(name)) return false;
        if (name != element.name) return Fail("</" + name + "> closes <" + element.name + ">");
        SkipSpace();
        if (!StartsWith(">")) return Fail("'>' expected");
        ++pos;
        return true;
      }
      if (StartsWith("<!--")) {
        if (!SkipComment()) return false;
      } else if (!Element()) {
        return false;
      }
    }
  }

  bool Document() {
    if (StartsWith("<?xml")) {
      const std::size_t end = text.find("?>", pos);
      if (end == std::string_view::npos) return Fail("unterminated declaration");
      pos = end + 2;
    }
    SkipSpace();
    while (StartsWith("<!--")) {
      if (!SkipComment()) return false;
      SkipSpace();
    }
    // A document type declaration passes this test but fails in Element, where '!' cannot start a
    // name.
    if (!StartsWith("<")) return Fail("root element expected");
    if (!Element()) return false;
    SkipSpace();
    while (StartsWith("<!--")) {
      if (!SkipComment()) return false;
      SkipSpace();
    }
    if (pos != text.size()) return Fail("content after the root element");
    return true;
  }
};

}  // namespace

XmlDocument CheckXml(std::string_view text) {
  Parser parser;
  parser.text = text;
  // After a failure the elements stored so far stay in the result, so wellFormed has to be checked
  // first.
  parser.document.wellFormed = parser.Document();
  return parser.document;
}

// The pointer refers into the document's vector, so the document must outlive it and stay
// unchanged.
const XmlElement* FindById(const XmlDocument& document, std::string_view id) {
  for (const XmlElement& element : document.elements) {
    const auto it = element.attributes.find("id");
    if (it != element.attributes.end() && it->second == id) return &element;
  }
  return nullptr;
}

}  // namespace xyzwsv::testing_support
