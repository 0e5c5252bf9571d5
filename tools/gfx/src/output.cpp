#include "output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace gfx {

Output::Output(std::string root) : root_(std::move(root)) {}

void Output::save(const Canvas& canvas, const std::string& name, const std::string& folder)
{
    if (byName_.count(name)) throw std::runtime_error("picture written twice: " + name);
    std::filesystem::path dir = std::filesystem::path(root_) / folder;
    std::filesystem::create_directories(dir);
    writePicture((dir / name).string(), canvas.image());
    byName_[name] = pictures_.size();
    pictures_.push_back({folder, name, canvas.width(), canvas.height()});
    files_.push_back(folder + "/" + name);
}

void Output::writeText(const std::string& folder, const std::string& name, const std::string& text)
{
    std::filesystem::path dir = std::filesystem::path(root_) / folder;
    std::filesystem::create_directories(dir);
    std::ofstream f(dir / name, std::ios::binary);
    f << text;
    if (!f) throw std::runtime_error("cannot write " + (dir / name).string());
    files_.push_back(folder + "/" + name);
}

Anim& Anim::frame(const std::string& frameName, const std::string& file)
{
    if (!out_->has(file))
        throw std::runtime_error("animation " + name_ + ": frame " + frameName + " names unknown picture " + file);
    for (auto& f : frames_)
        if (f.first == frameName) throw std::runtime_error("animation " + name_ + ": frame " + frameName + " twice");
    frames_.emplace_back(frameName, file);
    return *this;
}

Anim& Anim::sequence(const std::string& seqName, const std::string& atEnd,
                     const std::vector<std::pair<std::string, int>>& steps)
{
    if (steps.empty()) throw std::runtime_error("animation " + name_ + ": empty sequence " + seqName);
    if (atEnd != "loop" && atEnd != "stop" && atEnd != "playidle" && atEnd != "reverse")
        throw std::runtime_error("animation " + name_ + ": bad end mode " + atEnd);
    if (hasSequence(seqName)) throw std::runtime_error("animation " + name_ + ": sequence " + seqName + " twice");
    for (auto& s : steps) {
        bool known = false;
        for (auto& f : frames_) known = known || f.first == s.first;
        if (!known)
            throw std::runtime_error("animation " + name_ + ": sequence " + seqName + " names unknown frame " +
                                     s.first);
    }
    sequences_.push_back({seqName, atEnd, steps});
    return *this;
}

Anim& Anim::still(const std::string& seqName, const std::string& frameName, int delay)
{
    return sequence(seqName, "stop", {{frameName, delay}});
}

bool Anim::hasSequence(const std::string& seqName) const
{
    for (auto& s : sequences_)
        if (s.name == seqName) return true;
    return false;
}

std::string Anim::xml() const
{
    std::string x = "  <animation name=\"" + name_ + "\">\n    <frames>\n";
    for (auto& f : frames_) x += "      <frame name=\"" + f.first + "\" file=\"" + f.second + "\"/>\n";
    x += "    </frames>\n    <sequences>\n";
    for (auto& s : sequences_) {
        x += "      <sequence name=\"" + s.name + "\"";
        if (s.atEnd != "stop") x += " atend=\"" + s.atEnd + "\"";
        x += ">\n";
        for (auto& st : s.steps)
            x += "        <step name=\"" + st.first + "\" delay=\"" + std::to_string(st.second) + "\"/>\n";
        x += "      </sequence>\n";
    }
    x += "    </sequences>\n  </animation>\n";
    return x;
}

void writeAnimFile(Output& out, const std::string& fileName, const std::vector<Anim>& anims)
{
    std::string text = "<?xml version=\"1.0\" ?>\n<!-- Written by wendrath_gfx; do not edit. -->\n<animations>\n";
    for (auto& a : anims) {
        if (!a.hasSequence("idle")) throw std::runtime_error("animation " + a.name() + " has no idle sequence");
        text += a.xml();
    }
    text += "</animations>\n";
    out.writeText("anims", fileName, text);
}

}  // namespace gfx
