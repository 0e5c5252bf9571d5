#pragma once
// A program folder's data/ made from a shipped data tree (build/data, the
// one the build makes): each of its folders either shared with the tree by
// a link, or copied for a run that writes into it or changes it.
#include <set>
#include <string>

namespace vorl::headless {

// The name in a data tree of one of the game's data folders, given as its
// engine path: "base" for "data\\base\\".
std::string folderName(const std::string& dataFolder);

// Puts the folders of shippedTree (a data/ folder, native path) into
// programDir/data/, making that when missing: the game's data folders and
// its maze folder, each a link to the tree's own, except those named in
// copied (copied whole) and in leftOut (left for the caller). Throws
// std::filesystem::filesystem_error when a folder cannot be put in (one of
// that name is there already, say).
void installShippedData(const std::string& shippedTree, const std::string& programDir,
                        const std::set<std::string>& copied, const std::set<std::string>& leftOut = {});

}  // namespace vorl::headless
