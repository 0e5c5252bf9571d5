#pragma once
// The data folders of the program folder, as engine paths (folder names
// with '\' separators, ending with '\'; KAppTools::makeFilePath makes them
// the program folder's). Every program that loads the game's data walks
// them from here, so that they all load what the game loads, in its order.

// The folders the game's start-up walks, in this order. The base folder
// comes first: its splash screen stays on the screen while the others load.
inline constexpr const char* kDataFolders[] = {"data\\base\\",  "data\\sound\\", "data\\gfx\\",
                                               "data\\fonts\\", "data\\anims\\", "data\\gui\\"};
inline constexpr const char* kBaseFolder = kDataFolders[0];

// The maze's maps and the player's maze save: not walked at start-up; the
// maze reads its files itself and writes the save while the game runs.
inline constexpr const char* kMazeFolder = "data\\mazes\\";
