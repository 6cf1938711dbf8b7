#pragma once
// The game's asset check (`panda-hero --check-assets`): everything the game reads by name is
// loaded through the engine's own readers and each missing or malformed thing is listed, one line
// a problem, so a gap shows up before a player meets it.
//
// What is checked:
// - every layout of asset_manifest.json is built; each widget name, child path and node tag the
//   code looks up must be there (typed lookups must succeed), tagged widgets must carry their
//   tag, timelines must last as long as the code relies on and field backgrounds be wide enough;
// - every skeleton of the manifest is registered with its atlases and each armature is built;
//   its animations and their frame events must be there;
// - every picture of the manifest, every equipment icon ("equip/" + the id's first three digits),
//   every partner portrait, name plate and skill icon: present and a readable PNG;
// - every sound the SoundManager plays: present and a whole Ogg stream (no truncated page, ending
//   with its last page);
// - the coin particle file "Coin_01.plist" and its picture;
// - finally the engine's scan of the assets folder (every layout, armature and bitmap font found
//   there), for what no list names.
// The equipment and partner catalogues are loaded first when nobody has yet. The check leaves
// the armature registry as it found it.

#include <iosfwd>
#include <string>
#include <vector>

class AssetCheck {
public:
    // Runs every check under FileUtils' assets root and writes each problem on a line of its own,
    // then a summary line. Returns the number of problems (0 when the assets are whole).
    static int run(std::ostream& out);
    // The problems alone, in the order run() prints them.
    [[nodiscard]] static std::vector<std::string> collectProblems();

    // Writes the name path of every node of the layout, root first, depth first in drawing order,
    // one a line ("StartScene/startNode/startBtn"). False, with a log line, when the layout is
    // missing or is not a layout file.
    static bool listWidgets(const std::string& layout, std::ostream& out);

    // The few files without which the game cannot start at all (the manifest, the message box, the
    // battle's layout, the hero's skeleton) that the assets root lacks; empty when all are there.
    [[nodiscard]] static std::vector<std::string> missingGameFiles();
};
