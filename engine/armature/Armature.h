#pragma once
// A skeletal figure on screen: a node built from an armature registered with the
// ArmatureDataManager, with its bones, its slots and its animation player.
//
// Drawing: each visible slot with a display draws its sub-texture through Renderer::drawImage,
// placed by its bone's pose, in slot z order (equal z in the file's order), tinted by the slot's
// colour and the armature's displayed colour, with opacity = slot opacity x displayed opacity.
// The armature's origin is its position (content size zero); flip it with a negative scale.
//
// The animation advances in the armature's own per-frame update while it is in the running scene
// and not paused (so the engine's pause stops it too).

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/SkeletonData.h"
#include "engine/core/Node.h"

namespace engine {

class Bone;
class Slot;

class Armature : public Node {
public:
    // Built from the armature registered under that name. An unknown name is logged and gives an
    // empty armature that draws and plays nothing (never null, so callers need no check).
    [[nodiscard]] static Armature* create(const std::string& name);
    // An empty armature.
    [[nodiscard]] static Armature* create();

    bool init() override;
    virtual bool init(const std::string& name);
    ~Armature() override;

    // The armature name it was built from (empty for an empty one).
    [[nodiscard]] const std::string& getArmatureName() const { return _armatureName; }
    // False when it was built from nothing.
    [[nodiscard]] bool hasData() const { return _data != nullptr; }
    [[nodiscard]] ArmatureAnimation* getAnimation() const { return _animation.get(); }

    [[nodiscard]] Bone* getBone(const std::string& name) const;
    [[nodiscard]] const std::vector<Bone*>& getBones() const { return _bones; }
    [[nodiscard]] Slot* getSlot(const std::string& name) const;
    [[nodiscard]] const std::vector<Slot*>& getSlots() const { return _slots; }

    // Shows the picture at picturePath in the slot instead of its sub-texture (empty path: back
    // to the sub-texture). False, with a log line, for an unknown slot or an unreadable picture.
    bool replaceSlotTexture(const std::string& slotName, const std::string& picturePath);
    // Makes the slot's current display show another sub-texture of the registered atlases.
    bool replaceSlotSubTexture(const std::string& slotName, const std::string& subTexture);

    // Brings bone and slot poses up to date with the animation (drawing and the bone accessors do
    // it themselves).
    void refreshPose() const;
    // The box around what the armature draws now, in its own node space (Rect::ZERO when nothing).
    [[nodiscard]] Rect getDrawnBox() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] std::string getDescription() const override;

    // ---- for the animation player and slots ----
    void markPoseDirty() { _poseDirty = true; }
    [[nodiscard]] Bone* getBoneAt(int index) const;
    // Resolves a sub-texture name against this armature's atlases into a slot display.
    bool resolveDisplay(const std::string& subTexture, Slot* slot, int index) const;

protected:
    Armature();

private:
    void build();

    std::string _armatureName;
    std::string _atlasName;
    std::shared_ptr<const ArmatureData> _data;
    std::unique_ptr<ArmatureAnimation> _animation;
    std::vector<Bone*> _bones; // retained; parents before children
    std::vector<Slot*> _slots; // retained; file order
    std::vector<Slot*> _drawOrder;
    mutable bool _poseDirty = true;
};

} // namespace engine
