/*
 * Lookups for XML readers in which attribute, hasAttribute, firstText and childText take a null
 * element as one holding nothing, so a missing element needs no check before them.
 */
#include "gui/Xml.h"

#include <algorithm>

namespace vorl::xml {

int clampedAttribute(const TiXmlElement* element, const char* name, int lo, int hi)
{
    // Needs lo <= hi; std::clamp is undefined otherwise.
    return std::clamp(intAttribute(element, name), lo, hi);
}

int coordinateAttribute(const TiXmlElement* element, const char* name)
{
    // 5000000 comes back as 4194304, -5000000 as -4194304.
    return clampedAttribute(element, name, -kMaxCoordinate, kMaxCoordinate);
}

std::string attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    // An attribute present but empty looks the same as an absent one here; hasAttribute tells them
    // apart.
    return value != nullptr ? value : std::string();
}

bool hasAttribute(const TiXmlElement* element, const char* name)
{
    return element != nullptr && element->Attribute(name) != nullptr;
}

const char* firstText(const TiXmlElement* element)
{
    if (element == nullptr) return nullptr;
    // Direct children only: <a><b>x</b>y</a> gives "y". The pointer returned belongs to the text
    // node and lasts no longer than it.
    for (const TiXmlNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling())
        if (const TiXmlText* text = node->ToText()) return text->Value();
    return nullptr;
}

bool childText(const TiXmlElement* element, const char* name, std::string& text)
{
    const TiXmlElement* child = element != nullptr ? element->FirstChildElement(name) : nullptr;
    const char* value = firstText(child);
    // text is left as it was, so a caller's default survives.
    if (value == nullptr) return false;
    text = value;
    return true;
}

TiXmlElement attributesOf(const TiXmlElement& element)
{
    TiXmlElement copy(element.ValueStr());
    for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next())
        copy.SetAttribute(a->NameTStr(), a->ValueStr());
    return copy;
}

std::string print(const TiXmlNode& node)
{
    std::string out;
    out << node;
    return out;
}

// Pointers got through root() point into document_ and die with this object.
Parsed::Parsed(const std::string& text) { parse(document_, text); }

}  // namespace vorl::xml
