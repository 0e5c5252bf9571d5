// Where the generator's files go, and the animation files that name them.
//
// Output writes pictures below a data root ("<root>/gfx/...", "<root>/base/...")
// and remembers each one, so that an animation can only name a picture that
// was really written: Anim::frame throws for an unknown file.
#pragma once

#include "canvas.h"

#include <map>
#include <string>
#include <vector>

namespace gfx {

struct WrittenPicture {
    std::string folder;  // "gfx", "base"
    std::string name;    // bare file name
    int width = 0;
    int height = 0;
};

class Output {
public:
    explicit Output(std::string root);

    // Writes the canvas as <root>/<folder>/<name>; the extension picks the format.
    // Throws when the same bare name is written twice (names are global in the tree).
    void save(const Canvas& canvas, const std::string& name, const std::string& folder = "gfx");
    bool has(const std::string& name) const { return byName_.count(name) != 0; }
    const std::vector<WrittenPicture>& pictures() const { return pictures_; }
    // Writes a text file below the root (animation files).
    void writeText(const std::string& folder, const std::string& name, const std::string& text);
    const std::string& root() const { return root_; }
    // Every file written, as "<folder>/<name>", in writing order.
    const std::vector<std::string>& files() const { return files_; }

private:
    std::string root_;
    std::vector<WrittenPicture> pictures_;
    std::map<std::string, size_t> byName_;
    std::vector<std::string> files_;
};

// One animation of an ".anim.xml" file: frames (name -> picture file) and
// sequences of (frame, delay ms) steps with an end mode ("loop", "stop",
// "playidle", "reverse"; "stop" is written as no "atend" attribute).
class Anim {
public:
    Anim(const Output& out, std::string name) : out_(&out), name_(std::move(name)) {}

    Anim& frame(const std::string& frameName, const std::string& file);
    // Adds a sequence; every step names a frame added before.
    Anim& sequence(const std::string& seqName, const std::string& atEnd,
                   const std::vector<std::pair<std::string, int>>& steps);
    // A sequence of one frame shown until replaced.
    Anim& still(const std::string& seqName, const std::string& frameName, int delay = 1000);

    const std::string& name() const { return name_; }
    std::string xml() const;
    bool hasSequence(const std::string& seqName) const;

private:
    struct Sequence {
        std::string name;
        std::string atEnd;
        std::vector<std::pair<std::string, int>> steps;
    };
    const Output* out_;
    std::string name_;
    std::vector<std::pair<std::string, std::string>> frames_;
    std::vector<Sequence> sequences_;
};

// Writes <root>/anims/<fileName> holding the animations in order.
void writeAnimFile(Output& out, const std::string& fileName, const std::vector<Anim>& anims);

}  // namespace gfx
