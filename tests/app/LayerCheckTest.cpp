// Layers only point down: no file of the tree includes from a layer above its own, and the check
// itself catches an include that does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "LayerCheck.h"

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // check reads it.
    std::ofstream(file) << text;
}

} // namespace

TEST(LayerCheck, TheTreeOnlyIncludesDownward) {
    std::ifstream in(fs::path(PANDA_SOURCE_DIR) / "docs" / "layers.txt");
    ASSERT_TRUE(in) << "docs/layers.txt is missing";
    const auto rules = layer_check::parseRules(in);
    // Stops at a rules file that parsed to little or nothing; with no layers at all, the check
    // would name every file instead of the real cause.
    ASSERT_GT(rules.layers.size(), 10u);
    const auto faults = layer_check::check(PANDA_SOURCE_DIR, rules);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(LayerCheck, AnUpwardIncludeAndAnUnplacedFileAreNamed) {
    // The process id keeps test processes running side by side out of each other's tree.
    const fs::path root = fs::temp_directory_path() / ("panda-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Ranks run from core 0 to launch 4. Launch's prefix lies inside battle's and is longer, so
    // game/battle/Launch.cpp ranks 4 while game/battle/Scene.cpp ranks 3.
    std::istringstream rulesText("core engine/core\n"
                                 "render engine/render\n"
                                 "profile game/profile\n"
                                 "battle game/battle\n"
                                 "launch game/battle/Launch\n"
                                 "allow engine/core engine/render/Renderer.h\n");
    const auto rules = layer_check::parseRules(rulesText);
    write(root / "engine/core/Node.cpp",
          "#include \"engine/render/Renderer.h\"\n#include \"engine/core/Node.h\"\n");
    write(root / "engine/core/Sprite.cpp", "// draws\n#include \"engine/render/SdlRenderer.h\"\n");
    write(root / "game/battle/Scene.cpp", "#include \"game/profile/Profile.h\"\n#include <vector>\n");
    write(root / "game/profile/Profile.cpp",
          "#include \"game/profile/Profile.h\"\n  #  include \"game/battle/Scene.h\"\n");
    // Launch 4 to battle 3 points down and is accepted; the reverse include in Scene.h below is a
    // fault.
    write(root / "game/battle/Launch.cpp", "#include \"game/battle/Scene.h\"\n");
    write(root / "game/battle/Scene.h", "#include \"game/battle/Launch.h\"\n");
    write(root / "game/house/House.cpp", "\n");

    const auto faults = layer_check::check(root, rules);
    fs::remove_all(root);
    // The whole list is compared, so order counts: engine before game, then sorted paths. There is
    // no app directory here, which the check skips.
    EXPECT_EQ(
        faults,
        (std::vector<std::string>{
            "engine/core/Sprite.cpp:2: core includes engine/render/SdlRenderer.h from render, a layer above "
            "it",
            "game/battle/Scene.h:1: battle includes game/battle/Launch.h from launch, a layer above it",
            "game/house/House.cpp: belongs to no layer (add it to docs/layers.txt)",
            "game/profile/Profile.cpp:2: profile includes game/battle/Scene.h from battle, a layer above it",
        }))
        << joined(faults);
}

TEST(LayerCheck, MalformedRuleLinesAreFaults) {
    // The first line has a name without a path and the second an allow without its target, which
    // makes two errors; the third loses its trailing remark and gives the one layer.
    std::istringstream rulesText("core\nallow engine/core\ncore engine/core # fine\n");
    const auto rules = layer_check::parseRules(rulesText);
    EXPECT_EQ(rules.layers.size(), 1u);
    EXPECT_EQ(rules.errors.size(), 2u);
}
