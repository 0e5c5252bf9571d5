#pragma once
// Small helpers over TinyXML for the toolkit's readers (beside the file
// loading and number reading they share with the engine's readers).
#include <tinyxml.h>

#include <string>

#include "engine/core/XmlFile.h"

namespace vorl::xml {

// intAttribute held within lo..hi.
int clampedAttribute(const TiXmlElement* element, const char* name, int lo, int hi);
// A position or size of a widget's element, held within +-kMaxCoordinate.
// Floats hold such numbers exactly and sums of a few stay far inside an int,
// so a file cannot move a widget to where drawing it overflows.
constexpr int kMaxCoordinate = 1 << 22;
int coordinateAttribute(const TiXmlElement* element, const char* name);
// The attribute's text, or empty when absent.
std::string attribute(const TiXmlElement* element, const char* name);
bool hasAttribute(const TiXmlElement* element, const char* name);
// The first text node among the element's children (comments and other
// nodes before it are passed over); null when it has none.
const char* firstText(const TiXmlElement* element);
// firstText of the first child element of that name; false when the child
// is missing or holds no text.
bool childText(const TiXmlElement* element, const char* name, std::string& text);
// A copy of the element's name and attributes without its children: what a
// component widget is built from when it takes nothing from the children
// (copying a long list of them for each of its items is quadratic).
TiXmlElement attributesOf(const TiXmlElement& element);
// The element with its attributes and children as compact text.
std::string print(const TiXmlNode& node);

// A document parsed from text; root() is null when the text is no element.
class Parsed {
public:
    explicit Parsed(const std::string& text);
    TiXmlElement* root() { return document_.RootElement(); }
    bool ok() const { return !document_.Error(); }

private:
    TiXmlDocument document_;
};

}  // namespace vorl::xml
