// Reading XML data files: the nesting scan that guards TinyXML's recursive
// parser, the loader's reasons, and numbers held within an int.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/XmlFile.h"
#include "support/TestSupport.h"

namespace {

using namespace vorl;

// Builds one chain of elements, each inside the last: nested(2) gives "<a><a></a></a>", so the
// depth equals the argument.
std::string nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<a>";
    for (int i = 0; i < levels; ++i) text += "</a>";
    return text;
}

TEST(XmlNesting, CountsElementsAndNothingElse)
{
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"plain text", 0},
        {"<a/>", 1},
        {"<a></a><b></b>", 1},
        {"<a><b><c/></b></a>", 3},
        {"<a><b/><b/><b/></a>", 2},
        {"<?xml version=\"1.0\"?><a><b></b></a>", 2},
        {"<!DOCTYPE a><a/>", 1},
        {"<a><!-- <b><c><d> --></a>", 1},
        {"<a><![CDATA[<b><c><d>]]></a>", 1},
        // Quoted values may hold '>' and '/'.
        {"<a x=\"/>\" y='>'><b z=\"a/b\"></b></a>", 2},
        {"<a x=\"1\"/><b x='2' /><c>", 1},
        // Unclosed or malformed text is counted as far as it goes.
        {"<a><b><c>", 3},
        {"</a></a><b>", 1},
        {"<a><!-- never closed <b><c>", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(xml::nestingDepth(c.first), c.second) << c.first;
    // Exactly the limit is still reported as itself; only a deeper text yields limit + 1.
    EXPECT_EQ(xml::nestingDepth(nested(xml::kMaxNesting)), xml::kMaxNesting);
    // The scan stops once it is past the limit.
    EXPECT_EQ(xml::nestingDepth(nested(50000)), xml::kMaxNesting + 1);
    // The second argument replaces the default limit: 40 levels against 10 stop the count at 11.
    EXPECT_EQ(xml::nestingDepth(nested(40), 10), 11);
}

// The text at the very end of a readable page, with an unreadable page after
// it: a parser that reads past the text faults.
class GuardedText {
public:
    explicit GuardedText(const std::string& text) : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)))
    {
        void* pages = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = static_cast<char*>(pages);
        mprotect(base_ + page_, page_, PROT_NONE);
        start_ = base_ + page_ - (text.size() + 1);
        std::memcpy(start_, text.c_str(), text.size() + 1);
    }
    ~GuardedText() { munmap(base_, 2 * page_); }
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;
    const char* c_str() const { return start_; }

private:
    std::size_t page_;
    char* base_ = nullptr;
    char* start_ = nullptr;
};

// TinyXML takes a declared text as UTF-8 and steps over a whole sequence at
// a time, over the text's last zero too when the text ends inside one: the
// zeros that parse puts behind the text end its reading there (without them
// the first case faults on the page behind the text).
TEST(XmlParse, TextsThatEndInsideAUtf8SequenceAreNotReadPastTheirZeros)
{
    const std::string head = "<?xml version=\"1.0\" ?>";
    const char* const places[] = {"<a b=\"",   "<a b=",      "<a>",        "<a>x</",  "<!--",
                                  "<![CDATA[", "<!DOCTYPE ", "<a b=\"1\"", "<a><b/>", "<"};
    const char* const cuts[] = {"\xC2", "\xE2", "\xE2\x82", "\xF0", "\xF0\x9F", "\xF0\x9F\x98"};
    for (const char* place : places) {
        for (const char* cut : cuts) {
            const std::string text = head + place + cut;
            SCOPED_TRACE(text);
            const GuardedText guarded(text + std::string(xml::kTailZeros, '\0'));
            TiXmlDocument document;
            document.Parse(guarded.c_str());
            EXPECT_TRUE(document.Error() || document.RootElement() == nullptr);

            TiXmlDocument parsed;
            xml::parse(parsed, text);
            EXPECT_TRUE(parsed.Error() || parsed.RootElement() == nullptr);
        }
    }
}

TEST(XmlFile, RefusesWhatTheParserCannotTakeAndSaysWhy)
{
    const testkit::TempDir dir;
    // The enclosing r element is a level too, so kMaxNesting - 1 inside it lands exactly on the
    // limit and must load.
    testkit::writeFile(dir.file("ok.xml"), "<r>" + nested(xml::kMaxNesting - 1) + "</r>");
    testkit::writeFile(dir.file("deep.xml"), "<r>" + nested(50000) + "</r>");
    // Only two levels deep, so this passes the nesting scan and the reason comes from TinyXML
    // itself.
    testkit::writeFile(dir.file("cut.xml"), "<r><a>");
    testkit::writeFile(dir.file("none.xml"), "<!-- only a comment -->");
    testkit::writeFile(dir.file("crlf.xml"), "<r>\r\n<a>x\ry</a>\r\n</r>");
    // A folder bearing a file's name exists on disk yet cannot be read as one, which must give a
    // different reason from gone.xml, never created here.
    std::filesystem::create_directories(dir.file("folder.xml"));
    const std::pair<const char*, const char*> cases[] = {
        {"ok.xml", ""},
        {"crlf.xml", ""},
        {"deep.xml", "its elements nest deeper than 256 levels"},
        {"cut.xml", "Error reading Element value."},
        {"none.xml", "no root element"},
        {"folder.xml", "it is a folder, not a regular file"},
        {"gone.xml", "it cannot be found (No such file or directory)"},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        std::string problem;
        // A row with no reason expects success, so the wanted return value is derived from the
        // message column. Document and problem are fresh for each row, so no earlier failure can
        // leak into the comparison.
        EXPECT_EQ(xml::loadFile(document, dir.file(c.first), &problem), *c.second == '\0') << c.first;
        EXPECT_EQ(problem, c.second) << c.first;
    }
}

TEST(XmlNumbers, ReadAsAtoiWouldButHeldWithinAnInt)
{
    // clang-format off
    const std::pair<const char*, int> cases[] = {
        {"12", 12},
        {"  -7", -7},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(xml::toInt(c.first), c.second) << c.first;
    EXPECT_EQ(xml::toInt(nullptr), 0);
    TiXmlElement element("e");
    // Set as text, so the oversized number reaches intAttribute intact and the clamping happens
    // there.
    element.SetAttribute("x", "99999999999");
    EXPECT_EQ(xml::intAttribute(&element, "x"), INT_MAX);
    // A missing attribute and a null element both read as 0, the same result as text without
    // digits.
    EXPECT_EQ(xml::intAttribute(&element, "y"), 0);
    EXPECT_EQ(xml::intAttribute(nullptr, "x"), 0);
}

}  // namespace
