#pragma once
#include "engine/resources/ResourceManager.h"

namespace vorl {

// The GUI toolkit's manager as the Engine drives it, without the engine
// knowing the toolkit. The Engine makes it between the font and the
// animation managers, initialises it last of all, updates it once a frame
// after the sprites and before the overlays, and hands it the screen and
// style files of every resource walk. Once initialised it is the first key
// and mouse listener of the EventManager and gives what no screen took to
// Engine::handleEvent.
class GuiSystem : public GuiFileHandler {
public:
    // Throws when it is initialised already.
    virtual void init() = 0;
    virtual void update() = 0;
};

// How the Engine makes and deletes its GUI manager. create makes the
// toolkit's manager (nothing when it exists) and answers it; the Engine
// does not own it and does not delete it through this pointer. destroy
// deletes the manager, and does nothing when there is none. The toolkit
// hands out its own (gui/GuiManager.h: GuiManager::toolkit).
struct GuiToolkit {
    GuiSystem* (*create)() = nullptr;
    void (*destroy)() = nullptr;
};

}  // namespace vorl
