/*
 * Loads XML data files into TinyXML documents and reads integers from their attributes without
 * overflow. loadFile runs its checks from cheap to costly: opening, size, nesting depth by a flat
 * scan, then parsing. A file that nests too deep is therefore refused before TinyXML recurses into
 * it. No state is kept between calls.
 */
#include "engine/core/XmlFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Platform.h"

namespace vorl::xml {

int toInt(const char* text)
{
    // TinyXML returns null for an absent attribute, and strtoll must not be given null.
    if (text == nullptr) return 0;
    const long long value = std::strtoll(text, nullptr, 10);  // saturates on overflow
    // "99999999999" fits a long long but not an int, so it becomes INT_MAX instead of wrapping in
    // the cast.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int intAttribute(const TiXmlElement* element, const char* name)
{
    return element != nullptr ? toInt(element->Attribute(name)) : 0;
}

namespace {

bool startsWith(const std::string& text, std::size_t at, const char* prefix)
{
    // at must not lie past the end, or compare throws. Near the end fewer characters are compared,
    // so a cut-off "<!-" does not count as a comment.
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// The position just after the end marker, or the end of the text.
std::size_t after(const std::string& text, std::size_t from, const char* marker)
{
    const std::size_t found = text.find(marker, from);
    return found == std::string::npos ? text.size() : found + std::strlen(marker);
}

}  // namespace

// For "<a><b/></a>", a raises depth and deepest to 1, b raises only deepest to 2, and the end tag
// brings depth back to 0: the answer is 2.
int nestingDepth(const std::string& text, int stopAbove)
{
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && deepest <= stopAbove) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (startsWith(text, i, "<!--")) {
            i = after(text, i + 4, "-->");
        } else if (startsWith(text, i, "<![CDATA[")) {
            i = after(text, i + 9, "]]>");
        } else if (startsWith(text, i, "<?")) {
            i = after(text, i + 2, "?>");
        } else if (startsWith(text, i, "<!") || startsWith(text, i, "</")) {
            // A stray end tag must not take depth below 0, or the elements after it would be
            // counted too shallow.
            if (text[i + 1] == '/' && depth > 0) --depth;
            i = after(text, i + 2, ">");
        } else {
            // A start tag: its end is the first '>' outside quotes.
            std::size_t j = i + 1;
            char quote = 0;
            for (; j < n; ++j) {
                const char c = text[j];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            const bool selfClosing = j < n && text[j - 1] == '/';
            if (depth + 1 > deepest) deepest = depth + 1;
            if (!selfClosing) ++depth;
            // In an unterminated tag j is n, so i passes the end and the scan stops.
            i = j + 1;
        }
    }
    return deepest;
}

void parse(TiXmlDocument& document, std::string text)
{
    text.append(kTailZeros, '\0');
    document.Parse(text.c_str());
}

bool loadFile(TiXmlDocument& document, const std::string& path, std::string* problem, std::uint64_t maxBytes,
              const char* kind)
{
    const auto fail = [&](const std::string& reason) {
        if (problem != nullptr) *problem = reason;
        return false;
    };
    const plat::OpenedFile opened = plat::openRegularFile(path);
    if (opened.file == nullptr) return fail(opened.problem);
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (opened.size > maxBytes) {
        std::fclose(opened.file);
        return fail("it is " + std::to_string(opened.size) + " bytes long, more than the " + std::to_string(maxBytes) +
                    " " + kind + " may have");
    }
    std::string text(static_cast<std::size_t>(opened.size), '\0');
    const std::size_t got = text.empty() ? 0 : std::fread(&text[0], 1, text.size(), opened.file);
    std::fclose(opened.file);
    // A short read would otherwise leave zero bytes at the end of the text.
    text.resize(got);
    if (nestingDepth(text) > kMaxNesting) {
        return fail("its elements nest deeper than " + std::to_string(kMaxNesting) + " levels");
    }
    // Line ends as TinyXML's own file loading leaves them: "\r\n" and a lone
    // "\r" become "\n".
    std::string normalised;
    normalised.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            normalised += text[i];
            continue;
        }
        normalised += '\n';
        // Skipping the "\n" of a pair keeps it one line end: "a\r\nb\rc" becomes "a\nb\nc".
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    parse(document, std::move(normalised));
    if (document.Error()) return fail(document.ErrorDesc());
    // A text holding just a comment parses without error yet has no root.
    if (document.RootElement() == nullptr) return fail("no root element");
    return true;
}

}  // namespace vorl::xml
