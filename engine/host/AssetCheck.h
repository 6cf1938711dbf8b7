#pragma once
// --check-assets: goes through the assets folder the way the game reads it and lists what is
// missing or broken, so a gap shows up before a player meets it:
// - every UI layout (a .json file with a "root") is built with the layout reader, and every
//   picture, font, particle file or embedded layout it names must exist;
// - every armature folder's skeleton.xml and texture atlases (the other .xml files) are
//   registered, and each atlas's picture must exist;
// - every bitmap font (fonts/*.json) is read and its picture must exist.
// Log lines written while loading count as problems of the file being loaded.

#include <string>
#include <vector>

namespace engine {

class AssetCheck {
public:
    struct Report {
        int layouts = 0;
        int armatures = 0;
        int atlases = 0;
        int fonts = 0;
        std::vector<std::string> problems; // "UI/house/HouseScene.json: picture 'x.png' is missing"
        [[nodiscard]] bool ok() const { return problems.empty(); }
    };

    // Checks the assets under FileUtils' assets root.
    [[nodiscard]] static Report run();
    // The report as printed: a summary line, then one problem a line.
    [[nodiscard]] static std::string describe(const Report& report);
};

} // namespace engine
