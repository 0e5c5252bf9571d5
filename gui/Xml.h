#pragma once
// Small helpers over TinyXML for the toolkit's readers.
#include <tinyxml.h>

#include <string>

namespace vorl::xml {

// An attribute as atoi reads it ("12abc" is 12, "abc" is 0); 0 when absent.
int intAttribute(const TiXmlElement* element, const char* name);
// The attribute's text, or empty when absent.
std::string attribute(const TiXmlElement* element, const char* name);
bool hasAttribute(const TiXmlElement* element, const char* name);
// The text of the first child element of that name; false when the child is
// missing or holds no text.
bool childText(const TiXmlElement* element, const char* name, std::string& text);
// Loads a file named by an engine path (either separator) into document;
// false when it cannot be read or parsed.
bool loadFile(TiXmlDocument& document, const std::string& path);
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
