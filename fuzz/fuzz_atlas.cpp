// Arbitrary bytes into the texture-atlas reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/armature/TextureAtlasParser.h"

// Text that yields no atlas simply ends the run; otherwise each parsed name is looked up again,
// with the results ignored because only crashes matter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto atlas = engine::TextureAtlasParser::parse(text, "armatures/fuzz", &error);
    if (atlas) {
        for (const auto& sub : atlas->subTextures)
            (void)atlas->find(sub.name);
    }
    return 0;
}
