#pragma once

// A small well-formedness check of XML (enough for the SVG the diagram writes): one root
// element, properly nested and closed tags, quoted and unique attributes, only the five
// predefined and numeric character references, no stray '<' or '&'. It collects the elements
// so that tests can look for the ones they expect.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace xyzwsv::testing_support {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;  // values with references resolved
  std::string text;                               // direct character content, resolved
};

struct XmlDocument {
  bool wellFormed = false;
  std::string error;                 // where and why, when not well-formed
  std::vector<XmlElement> elements;  // in document order
};

XmlDocument CheckXml(std::string_view text);

// The first element with that id attribute, or null.
const XmlElement* FindById(const XmlDocument& document, std::string_view id);

}  // namespace xyzwsv::testing_support
