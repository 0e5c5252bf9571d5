#pragma once
// Reading the XML data files (screens, styles, fonts, animations) and the
// numbers in them.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform.h"

namespace vorl::xml {

// Deeper nesting than any data file needs; TinyXML parses (and frees)
// elements recursively, so a deeper file could exhaust the stack.
constexpr int kMaxNesting = 256;

// A number as atoi reads it (leading blanks and sign, then digits; "12abc"
// is 12, "abc" is 0), held within the range of int instead of overflowing.
int toInt(const char* text);
// An attribute read by toInt; 0 when absent.
int intAttribute(const TiXmlElement* element, const char* name);

// How deep the elements of an XML text nest (0 for a text without elements),
// counting no further than stopAbove + 1. A cheap scan of the tags that
// skips comments, CDATA, declarations and quoted attribute values; it
// neither checks nor needs well-formed text.
int nestingDepth(const std::string& text, int stopAbove = kMaxNesting);

// Parses text into document. TinyXML steps over a UTF-8 sequence whole,
// also over the terminating zero when the text ends inside one, and reads
// on past the text: it parses a copy followed by kTailZeros zero bytes,
// which end its reading within them.
constexpr std::size_t kTailZeros = 8;
void parse(TiXmlDocument& document, std::string text);

// Loads a data file named by an engine path (either separator) into
// document. False when it is not a readable regular file of at most maxBytes
// (a data file's size unless a kind of file asks for less), nests deeper than
// kMaxNesting, cannot be parsed or has no root element; problem (when given)
// then says which, in words that follow "could not be read: " (a file too
// long is named as kind: "a data file", "a maze file").
bool loadFile(TiXmlDocument& document, const std::string& path, std::string* problem = nullptr,
              std::uint64_t maxBytes = plat::kMaxDataFileBytes, const char* kind = "a data file");

}  // namespace vorl::xml
