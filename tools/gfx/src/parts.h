// The generator's parts. Each writes its pictures through Output and adds the
// animations that show them to the animation file they belong in.
#pragma once

#include "art.h"
#include "output.h"

#include <map>
#include <string>
#include <vector>

namespace gfx {

// Animation file name ("gems.anim.xml") -> its animations, in order.
using AnimFiles = std::map<std::string, std::vector<Anim>>;

// One comic vignette: its name (a sequence of the comic animation) and the
// scene it shows: a backdrop and props placed on a 400x300 panel.
struct Vignette {
    std::string name;
    std::string backdrop;
    struct Prop {
        std::string kind;
        double x = 0, y = 0, scale = 1;
        bool mirrored = false;
    };
    std::vector<Prop> props;
};
// Reads the vignette table (see comics.txt for the format); throws on errors.
std::vector<Vignette> readVignettes(const std::string& path);

void makeBoard(Output& out, AnimFiles& anims);    // wheels, gems, skull, coins, explosions, breaks
void makeMaze(Output& out, AnimFiles& anims);     // tiles, cover, maze background
void makeGui(Output& out, AnimFiles& anims);      // borders, windows, buttons, cursors, arrows, lettering
void makeScreens(Output& out, AnimFiles& anims);  // backgrounds, splash, panels
void makeTips(Output& out, AnimFiles& anims);     // tip and tutorial illustrations
void makeComics(Output& out, AnimFiles& anims, const std::vector<Vignette>& vignettes);

// Runs every part into `root` and writes the animation files. `comicsTable`
// is the vignette table.
struct Generated {
    std::vector<WrittenPicture> pictures;
    std::vector<std::string> files;  // every file written, "<folder>/<name>"
};
Generated generateAll(const std::string& root, const std::string& comicsTable, const Fonts& fonts);

}  // namespace gfx
