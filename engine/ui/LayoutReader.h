#pragma once
// Builds node trees and their timelines from our layout files: one JSON file per layout at
// assets/<name>.json ("SceneUI/BattleScene" is assets/SceneUI/BattleScene.json). The format is
// in docs/formats.md ("UI layouts", "Timelines").
//
// Nothing here fails loudly: a missing, over-large, malformed or over-deep file gives a log line
// naming the layout and an empty Node (or an empty timeline, whose play ends at once); a node of
// an unknown type becomes a plain Node; a bad property keeps its default. Parsed files are kept
// by name, so building the same layout again (a damage number on every hit) reads no file.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Node;
}

namespace engine::ui {

class ActionTimeline;

class LayoutReader {
public:
    static constexpr size_t kMaxLayoutBytes = 4u * 1024u * 1024u;
    static constexpr int kMaxJsonDepth = 128;
    // Levels of nodes below the root; deeper children are left out (logged).
    static constexpr int kMaxNodeDepth = 48;
    // Nodes one layout may build, embedded layouts included.
    static constexpr size_t kMaxNodes = 20000;
    // Layouts embedded in layouts (ProjectNode) this deep at most; a cycle is refused.
    static constexpr int kMaxEmbedDepth = 8;

    // "SceneUI/BattleScene" -> "SceneUI/BattleScene.json"; a name ending in ".json" is kept.
    [[nodiscard]] static std::string fileNameFor(const std::string& layoutName);

    // The layout's root, autoreleased; never null.
    [[nodiscard]] static Node* createNode(const std::string& layoutName);
    // The same from a file's text (for tests and the fuzzer); nameForLog names it in log lines.
    [[nodiscard]] static Node* createNodeFromText(std::string_view text, const std::string& nameForLog);

    // The layout's timeline, autoreleased, not yet running: run it on the layout's root and play
    // it. Never null (empty when the layout has none).
    [[nodiscard]] static ActionTimeline* createTimeline(const std::string& layoutName);
    [[nodiscard]] static ActionTimeline* createTimelineFromText(std::string_view text,
                                                                const std::string& nameForLog);

    // Forgets the parsed files (after the assets changed on disk).
    static void clearCache();
    [[nodiscard]] static size_t getCachedCount();
};

} // namespace engine::ui
