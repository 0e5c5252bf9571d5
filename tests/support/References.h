#pragma once
// Regions of a run's screenshots compared with reference pictures kept in
// tests/acceptance/references/FOLDER/NAME.png, each the region as it looked
// when the reference was taken.
//
// With VORL_UPDATE_REFERENCES=1 in the environment the comparison writes
// the region as the new reference instead and succeeds (`make references`
// does this for every acceptance run); look at the pictures it wrote
// before committing them.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace vorl::testkit {

// A named rectangle of a screenshot, in frame pixels.
struct Region {
    std::string name;
    int x;
    int y;
    int width;
    int height;
};

// Succeeds when every channel of at least 99.5 % of the region's pixels is
// within tolerance of the reference's. A failure names the pixels that
// differ and keeps the region as seen in build/test-failures/FOLDER/.
::testing::AssertionResult matchesReference(const Shot& shot, const std::string& folder, const Region& region,
                                            int tolerance = 16);

// The same for the screenshot in that file.
::testing::AssertionResult matchesReference(const std::string& screenshot, const std::string& folder,
                                            const Region& region, int tolerance = 16);

bool updatingReferences();

}  // namespace vorl::testkit
