// Arbitrary bytes into the skeleton reader; whatever it accepts is built into armatures, played
// and drawn, so the runtime meets every shape of data the reader lets through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/SkeletonParser.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/NullRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto skel = engine::SkeletonParser::parse(text, &error);
    if (!skel) return 0;

    auto* mgr = engine::ArmatureDataManager::getInstance();
    mgr->clear();
    mgr->addSkeletonText(text, "fuzz");
    engine::NullRenderer renderer;
    for (const auto& armData : skel->armatures) {
        engine::Armature* a = engine::Armature::create(armData.name);
        engine::ArmatureAnimation* anim = a->getAnimation();
        int events = 0;
        anim->setFrameEventCallFunc([&](engine::Bone*, const std::string&, int, int) { ++events; });
        anim->setMovementEventCallFunc(
            [&](engine::Armature* arm, engine::MovementEventType t, const std::string&) {
                // Replaying from a callback is allowed; keep it bounded.
                if (t == engine::MovementEventType::COMPLETE && ++events < 50)
                    arm->getAnimation()->playWithIndex(0);
            });
        for (int i = 0; i < anim->getMovementCount() && i < 8; ++i) {
            anim->playWithIndex(i);
            for (int f = 0; f < 5; ++f)
                a->update(0.25f);
            a->visit(renderer, engine::AffineTransform::IDENTITY, true);
        }
    }
    engine::AutoreleasePool::getInstance()->clear();
    mgr->clear();
    return 0;
}
