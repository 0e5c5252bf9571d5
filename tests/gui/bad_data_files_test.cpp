// Data files that are broken or built to hurt: each loader gives a message
// naming the file and what is wrong, and none crashes or hangs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KAppTools.h"
#include "engine/core/Exception.h"
#include "engine/sprites/AnimationManager.h"
#include "support/GuiFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;

class BadDataFiles : public GuiTest {
protected:
    // What a walk of folder threw; "" when it did not.
    std::string walkFailure(const std::string& folder)
    {
        try {
            walk(folder);
        } catch (const Exception& e) {
            return e.getMessage();
        }
        return "";
    }
    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        for (const std::string& e : logEntries(logText()))
            if (e.rfind("0:", 0) == 0) out.push_back(e.substr(2));
        return out;
    }
};

// 50,000 nested elements would overflow the stack in TinyXML's recursive
// parser (30,000 take seconds); the files are refused before it runs.
std::string deeplyNested(const std::string& rootName)
{
    std::string text = "<" + rootName + ">";
    for (int i = 0; i < 50000; ++i) text += "<widget>";
    for (int i = 0; i < 50000; ++i) text += "</widget>";
    return text + "</" + rootName + ">";
}

TEST_F(BadDataFiles, DeeplyNestedFilesAreRefusedBeforeParsing)
{
    const std::string because = " could not be read: its elements nest deeper than 256 levels";
    const auto path = [](int n) { return KAppTools::makeFilePath("data\\deep" + std::to_string(n) + "\\"); };
    struct Case {
        const char* file;
        std::string thrown;  // "" when the walk goes on
    };
    // The font last: a font file that fails stays queued.
    const Case cases[] = {
        {"deep.anim.xml", ""},
        {"deep.gui.xml", "Screen file " + path(2) + "deep.gui.xml" + because},
        {"deep.sty.xml", "Style file " + path(3) + "deep.sty.xml" + because},
        {"deep.font.xml", "Font file " + path(4) + "deep.font.xml" + because},
    };
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(data("data/deep" + std::to_string(n) + "/" + c.file), deeplyNested("x"));
        EXPECT_EQ(walkFailure("data\\deep" + std::to_string(n++) + "\\"), c.thrown);
    }
    // An animation file that cannot be read adds nothing and says so.
    EXPECT_EQ(errors(), (std::vector<std::string>{"Animation file " + path(1) +
                                                  "deep.anim.xml could not be read, so it adds no animation: its "
                                                  "elements nest deeper than 256 levels"}));
}

TEST_F(BadDataFiles, ABrokenAnimationFileIsLoggedAndTheRestLoads)
{
    writeSolid("data/anims/a.tga", 2, 2, 0xFF0000);
    writeFile(data("data/anims/0.anim.xml"), "<x><animation name=\"cut\"><frames><f name=\"a\" file=\"a.tga\"/>");
    writeFile(data("data/anims/1.anim.xml"), "<!-- nothing but a comment -->");
    writeFile(data("data/anims/2.anim.xml"), "");
    writeFile(data("data/anims/3.anim.xml"),
              "<x><animation name=\"fine\"><frames><f name=\"a\" file=\"a.tga\"/></frames></animation></x>");
    walk("data\\anims\\");
    const std::string folder = KAppTools::makeFilePath("data\\anims\\");
    const std::string unread = " could not be read, so it adds no animation: ";
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "Animation file " + folder + "0.anim.xml" + unread + "Error reading Element value.",
                            "Animation file " + folder + "1.anim.xml" + unread + "no root element",
                            "Animation file " + folder + "2.anim.xml" + unread + "Error document empty.",
                        }));
    AnimationManager* animations = Singleton<AnimationManager>::instance();
    EXPECT_EQ(animations->getAnimation("cut"), nullptr);
    EXPECT_NE(animations->getAnimation("fine"), nullptr);
}

}  // namespace
