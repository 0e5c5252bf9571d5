#include "gui/Xml.h"

#include <cstdio>
#include <cstdlib>

#include "Platform.h"

namespace vorl::xml {

int intAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? std::atoi(value) : 0;
}

std::string attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? value : std::string();
}

bool hasAttribute(const TiXmlElement* element, const char* name)
{
    return element != nullptr && element->Attribute(name) != nullptr;
}

bool childText(const TiXmlElement* element, const char* name, std::string& text)
{
    const TiXmlElement* child = element != nullptr ? element->FirstChildElement(name) : nullptr;
    const char* value = child != nullptr ? child->GetText() : nullptr;
    if (value == nullptr) return false;
    text = value;
    return true;
}

bool loadFile(TiXmlDocument& document, const std::string& path)
{
    std::FILE* file = plat::fopen(path, "rb");
    if (file == nullptr) return false;
    const bool ok = document.LoadFile(file);
    std::fclose(file);
    return ok && document.RootElement() != nullptr;
}

std::string print(const TiXmlNode& node)
{
    std::string out;
    out << node;
    return out;
}

Parsed::Parsed(const std::string& text) { document_.Parse(text.c_str()); }

}  // namespace vorl::xml
