#pragma once
// A drawing place on a bone: its displays (sub-textures of the atlas, each with a placement
// relative to the bone), which one shows, opacity, colour, visibility and draw order. The running
// animation's slot keys set the display, opacity and visibility; a replaced texture stays until
// cleared. Slots belong to their armature.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Armature;
class Bone;

class Slot : public Ref {
public:
    // A display resolved against the atlas when the armature was built.
    struct Display {
        std::string texture; // sub-texture name
        std::string picture; // picture path; empty when the sub-texture was not found
        Rect rect;           // part of the picture, y down from its top-left
        Vec2 pivot{0.5f, 0.5f};
        AffineTransform transform; // display to bone
    };

    [[nodiscard]] const std::string& getName() const { return _name; }
    [[nodiscard]] Bone* getBone() const { return _bone; }
    [[nodiscard]] int getZOrder() const { return _z; }

    [[nodiscard]] int getDisplayIndex() const { return _displayIndex; }
    [[nodiscard]] size_t getDisplayCount() const { return _displays.size(); }
    [[nodiscard]] const Display* getDisplay(int index) const;
    // The display showing now (null for none).
    [[nodiscard]] const Display* getCurrentDisplay() const { return getDisplay(_displayIndex); }
    // -1 shows nothing; other values outside the displays are refused (false).
    bool changeDisplayWithIndex(int index);
    // Shows the display using that sub-texture; false when the slot has none.
    bool changeDisplayWithName(const std::string& subTexture);
    // Makes display `index` show sub-texture `subTexture` from the armature's atlases.
    bool replaceDisplayTexture(int index, const std::string& subTexture);

    // Draws a whole picture (centred on the display's place) instead of the slot's sub-texture;
    // an empty path goes back to the sub-texture. False (and nothing changes) for a picture that
    // cannot be read.
    bool setTexture(const std::string& picturePath);
    [[nodiscard]] const std::string& getTexture() const { return _overridePicture; }

    [[nodiscard]] uint8_t getOpacity() const { return _opacity; }
    void setOpacity(uint8_t opacity) { _opacity = opacity; }
    [[nodiscard]] const Color3B& getColor() const { return _color; }
    void setColor(const Color3B& color) { _color = color; }
    [[nodiscard]] bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }

private:
    friend class Armature;
    Slot() = default;

    std::string _name;
    int _index = 0;
    int _z = 0;
    Bone* _bone = nullptr;         // not retained (same armature)
    Armature* _armature = nullptr; // not retained; cleared when the armature goes
    std::vector<Display> _displays;
    int _displayIndex = -1;
    uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _visible = true;
    std::string _overridePicture;
    Size _overrideSize;
};

} // namespace engine
