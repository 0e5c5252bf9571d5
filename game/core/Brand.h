#pragma once
// The game's name and support page where the layers below it show them:
// neither the platform nor the engine carries a brand of its own.
namespace vorl {
class Engine;
}

// Hands both down: the per-user folder's name "Wendrath" to the platform,
// and to the engine the support site its no-renderer message names
// (WENDRATH_SUPPORT_SITE when set and not empty, else
// https://wendrath.example/support). The start-up calls it as soon as the
// Engine exists: before anything asks for the per-user folder and before
// the Engine's init.
void handBrandTo(vorl::Engine& engine);
