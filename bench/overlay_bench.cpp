// Cost of the frame queue, of sprites and animations in it, and of the
// resource walk, headless on a fake clock (the frame cap does not wait; each
// frame moves the clock on by one frame's time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/overlays/Overlay.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteManager.h"
#include "support_bench.h"

namespace {

using namespace vorl;

// Queues one shared picture as an overlay at a fixed place. The base gets an empty Rect and the
// position is set before init, so the picture's own drawing is the work render adds.
class PictureOverlay : public Overlay {
public:
    PictureOverlay(Graphic* picture, int z, int x, int y) : Overlay(z, Rect()), picture_(picture)
    {
        setPosition(x, y);
        init();
    }
    void render() override { picture_->draw(getPosition()); }

private:
    // Not deleted here: the picture has to outlive every overlay that draws it.
    Graphic* picture_;
};

// Measures queueing and drawing together. The overlays are declared after the engine, so they are
// destroyed before it.
void FrameOf200QueuedOverlays(benchmark::State& state)
{
    bench::HeadlessEngine run;
    Engine* engine = Singleton<Engine>::instance();
    ResourceManager* resources = Singleton<ResourceManager>::instance();
    resources->createGraphic("tile", 16, 16, 0xFF8040C0u, 0xFFFFFFFFu, true);
    auto* tile = dynamic_cast<Graphic*>(resources->get("tile"));
    std::vector<std::unique_ptr<PictureOverlay>> overlays;
    // Five depths only, so most overlays share their z with many others.
    for (int i = 0; i < 200; ++i)
        overlays.push_back(std::make_unique<PictureOverlay>(tile, i % 5, (i * 37) % 780, (i * 53) % 580));
    for (auto _ : state) {
        // Every overlay is queued again for each frame, since update and render below handle one
        // frame at a time.
        for (auto& o : overlays) o->draw();
        engine->update(engine->getTime());
        engine->render();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(FrameOf200QueuedOverlays)->Unit(benchmark::kMicrosecond);

// Writes a square picture as an 18-byte header followed by size * size pixels of one colour. The
// header keeps each side in a single byte, so size must stay within 1 to 255. A side of 24 gives
// 576 pixels, or 2304 bytes after the header.
void writeTga(const std::string& path, int size, std::uint32_t colour)
{
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[18] = {
        0, 0,  2,   0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(size), 0, static_cast<unsigned char>(size),
        0, 32, 0x28};
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    // The four bytes of the colour go out in the machine's memory order, which on a little-endian
    // machine puts blue first and alpha last.
    for (int i = 0; i < size * size; ++i) out.write(reinterpret_cast<const char*>(&colour), 4);
}

void WalkOf300SmallPictures(benchmark::State& state)
{
    bench::HeadlessEngine run;
    // 30 folders of 10 pictures, three levels deep.
    const std::string root = run.folder() + "/tree/";
    for (int folder = 0; folder < 30; ++folder) {
        // Folder 29 becomes g2/f29 and holds p290 to p299. The numbers run on across folders, so
        // each file name is unique in the tree and can be looked up without its path.
        const std::string dir = root + "g" + std::to_string(folder / 10) + "/f" + std::to_string(folder) + "/";
        std::filesystem::create_directories(dir);
        for (int i = 0; i < 10; ++i)
            writeTga(dir + "p" + std::to_string(folder * 10 + i) + ".tga", 8, 0xFF000000u | static_cast<unsigned>(i));
    }
    for (auto _ : state) {
        // A new manager for each pass, apart from the engine's own, so no pass finds pictures that
        // an earlier one loaded.
        ResourceManager resources;
        resources.init();
        resources.load(root, false);
        benchmark::DoNotOptimize(resources.get("p299.tga"));
        resources.release();
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(WalkOf300SmallPictures)->Unit(benchmark::kMillisecond);

// A game frame's worth of sprites: 120 in three groups, 60 of them animated
// (steps of 50 ms, so some change every frame).
void FrameOf120SpritesIn3Groups60Animated(benchmark::State& state)
{
    bench::HeadlessEngine run;
    Engine* engine = Singleton<Engine>::instance();
    const std::string tree = run.folder() + "/anims/";
    std::filesystem::create_directories(tree);
    std::string frames, steps;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "f" + std::to_string(i);
        // Each step adds 0x10 to red, green and blue without a carry between them: the fourth
        // frame is 0xFF5070B0.
        writeTga(tree + name + ".tga", 24, 0xFF204080u + static_cast<unsigned>(i) * 0x101010u);
        frames += "<f name=\"" + name + "\" file=\"" + name + ".tga\"/>";
        steps += "<s name=\"" + name + "\" delay=\"50\"/>";
    }
    writeTga(tree + "gem.tga", 32, 0xFFC03030u);
    std::ofstream(tree + "coin.anim.xml")
        << "<a><animation name=\"coin\"><frames>" << frames << "</frames><sequences><q name=\"idle\" atend=\"loop\">"
        << steps << "</q></sequences></animation></a>";
    // Loaded through the engine's own manager, which Engine::init gave its animation handler, and
    // before the sprites that name gem.tga and coin are made.
    Singleton<ResourceManager>::instance()->load(tree, false);

    SpriteManager* sprites = Singleton<SpriteManager>::instance();
    for (int i = 0; i < 120; ++i) {
        const Vector2 position(static_cast<float>((i * 41) % 760), static_cast<float>((i * 29) % 560));
        // Even numbers are still and odd ones animated. As the group goes by i % 3, each group of
        // 40 gets 20 of either kind.
        Sprite* s = i % 2 == 0 ? new Sprite("gem.tga", i % 3, position) : new AnimatedSprite("coin", 5, position);
        s->init();
        static const char* const groups[] = {"Gems", "Wheels", "Coins"};
        sprites->getGroup(groups[i % 3])->add(s);
    }
    // Nothing is queued by hand here: the engine's update reaches the sprites through the
    // SpriteManager.
    for (auto _ : state) {
        engine->update(engine->getTime());
        engine->render();
    }
    state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(FrameOf120SpritesIn3Groups60Animated)->Unit(benchmark::kMicrosecond);

}  // namespace
