/*
 * Sets the fonts, runs the drawing steps, which save pictures and add animations to one shared
 * map, then writes that map's files before collecting the results.
 */
#include "parts.h"

namespace gfx {

Generated generateAll(const std::string& root, const std::string& comicsTable, const Fonts& fontFiles)
{
    setFonts(fontFiles);
    std::vector<Vignette> vignettes = readVignettes(comicsTable);
    Output out(root);
    AnimFiles anims;
    makeBoard(out, anims);
    makeMaze(out, anims);
    makeGui(out, anims);
    makeScreens(out, anims);
    makeTips(out, anims);
    makeComics(out, anims, vignettes);
    for (auto& file : anims) writeAnimFile(out, file.first, file.second);
    return {out.pictures(), out.files()};
}

}  // namespace gfx
