// Arbitrary bytes as a layout file: the reader builds a tree or an empty node, its timeline runs
// over the tree and the tree draws, and nothing crashes. The same bytes are also tried as a
// particle file and a bitmap font.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        engine::Node* root = engine::ui::LayoutReader::createNodeFromText(text, "fuzz");
        engine::ui::ActionTimeline* tl = engine::ui::LayoutReader::createTimelineFromText(text, "fuzz");
        if (!root || !tl) __builtin_trap();
        root->runAction(tl);
        tl->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 3; ++i)
            tl->step(1.f / 60.f);
        engine::NullRenderer renderer;
        root->visit(renderer, engine::AffineTransform::IDENTITY, true);
        root->cleanup();
    }
    (void)engine::ui::ParticleSystem::parseConfig(text, "fuzz");
    (void)engine::BitmapFont::fromText(text, "fuzz");
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
