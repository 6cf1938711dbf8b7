/*
 * Turns registered armature data into a node that poses and draws a jointed figure. init() looks
 * the data up, creates the animation player and lets build() make the bones and slots, which the
 * armature holds by reference count. Each frame update() only advances the player; the bone
 * matrices are worked out later by refreshPose(), when draw() or getDrawnBox() needs them and
 * _poseDirty is set. Slots are kept in two lists, _slots in data order for lookups by index and
 * _drawOrder sorted by z for drawing.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Slot.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// translate * rotate (clockwise degrees) * scale, the same placement rule as for nodes.
AffineTransform toMatrix(const BoneTransform& t) {
    // An unrotated part keeps cosine 1 and sine 0 exactly and skips the trigonometry. The angle is
    // negated because degrees count clockwise: at 90 with scale 1 the sine is -1, so the x axis
    // (1, 0) turns to (0, -1).
    float cs = 1.f, sn = 0.f;
    if (t.rotation != 0.f) {
        float rad = -t.rotation * std::numbers::pi_v<float> / 180.f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    return {cs * t.scaleX, sn * t.scaleX, -sn * t.scaleY, cs * t.scaleY, t.x, t.y};
}

// Multiplies two channels where 255 stands for 1, rounding by adding 127 before the division. 255
// leaves the other value unchanged, and 128 with 128 gives 16511 / 255 = 64. The product is formed
// as unsigned, since it does not fit in 8 bits.
uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

} // namespace

Armature::Armature() = default;

// Bones and slots are reference counted, so someone else may still hold one after the armature is
// gone. Their pointers back to the armature and to each other are therefore cleared before the
// release. The player is detached first, and is null if init() never ran.
Armature::~Armature() {
    if (_animation) _animation->detach();
    for (Slot* s : _slots) {
        s->_armature = nullptr;
        s->_bone = nullptr;
        s->release();
    }
    for (Bone* b : _bones) {
        b->_armature = nullptr;
        b->_parent = nullptr;
        // The slots were released in the loop above, so these pointers may already dangle.
        b->_slots.clear();
        b->release();
    }
}

// Returns an armature even for an unknown name; it is then empty and draws nothing. The result is
// autoreleased, so a caller who keeps it must retain it or add it to a parent.
Armature* Armature::create(const std::string& name) {
    auto* a = new Armature();
    a->init(name);
    a->autorelease();
    return a;
}

Armature* Armature::create() {
    auto* a = new Armature();
    a->init();
    a->autorelease();
    return a;
}

bool Armature::init() {
    return init("");
}

// Returns true even when the name is not registered: that case is logged and leaves _data null. An
// empty name gives the same empty armature without the log line.
bool Armature::init(const std::string& name) {
    Node::init();
    setName(name);
    _armatureName.clear();
    _data.reset();
    ArmatureDataManager* mgr = ArmatureDataManager::getInstance();
    if (!name.empty()) {
        _data = mgr->getArmatureData(name);
        if (!_data)
            log("Armature::create: no armature named '%s' is registered; it stays empty", name.c_str());
    }
    if (_data) {
        _armatureName = name;
        // An atlas named in the data wins; otherwise the name of the skeleton the armature was
        // registered with is used. This must be set before build(), which resolves the pictures
        // through it.
        _atlasName = !_data->atlas.empty() ? _data->atlas : mgr->getSkeletonNameOf(name);
    }
    // Created even without data, because update() calls the player without a null check.
    _animation = std::make_unique<ArmatureAnimation>(this, _data);
    build();
    scheduleUpdate();
    return true;
}

// Bones come before slots, because each slot looks its bone up by index. A parent must stand
// before its children in the data, since it is fetched from the bones made so far.
void Armature::build() {
    if (!_data) return;
    for (size_t i = 0; i < _data->bones.size(); ++i) {
        const BoneData& bd = _data->bones[i];
        auto* b = new Bone();
        b->_name = bd.name;
        b->_index = static_cast<int>(i);
        b->_armature = this;
        // _setup keeps the rest pose, while _local is recomputed from it at each refresh.
        b->_setup = bd.setup;
        b->_local = bd.setup;
        if (bd.parent >= 0) b->_parent = _bones[static_cast<size_t>(bd.parent)];
        _bones.push_back(b);
    }
    for (size_t i = 0; i < _data->slots.size(); ++i) {
        const SlotData& sd = _data->slots[i];
        auto* s = new Slot();
        s->_name = sd.name;
        s->_index = static_cast<int>(i);
        s->_z = sd.z;
        s->_armature = this;
        s->_bone = _bones[static_cast<size_t>(sd.bone)];
        s->_bone->_slots.push_back(s);
        s->_opacity = sd.opacity;
        s->_color = Color3B(sd.r, sd.g, sd.b);
        s->_visible = sd.visible;
        s->_displayIndex = sd.displayIndex;
        // Sized before the loop, because resolveDisplay() rejects an index beyond the list. A
        // display whose picture is not found keeps its place, so the display indices still match
        // the data.
        s->_displays.resize(sd.displays.size());
        for (size_t d = 0; d < sd.displays.size(); ++d) {
            s->_displays[d].transform = toMatrix(sd.displays[d].transform);
            resolveDisplay(sd.displays[d].texture, s, static_cast<int>(d));
        }
        _slots.push_back(s);
    }
    _drawOrder = _slots;
    // The sort is stable, so slots of equal z keep their data order: z values 2, 0, 2 for slots A,
    // B, C draw as B, A, C. Only the copy is sorted, as _slots has to stay in index order.
    std::stable_sort(_drawOrder.begin(), _drawOrder.end(),
                     [](const Slot* a, const Slot* b) { return a->_z < b->_z; });
    _poseDirty = true;
}

// Fills in picture, rectangle and pivot of one display, and returns false for a null slot, a bad
// index or an unknown sub-texture.
bool Armature::resolveDisplay(const std::string& subTexture, Slot* slot, int index) const {
    if (!slot || index < 0 || static_cast<size_t>(index) >= slot->_displays.size()) return false;
    Slot::Display& d = slot->_displays[static_cast<size_t>(index)];
    const TextureAtlasData* atlas = nullptr;
    const SubTexture* sub =
        ArmatureDataManager::getInstance()->findSubTexture(_atlasName, subTexture, &atlas);
    d.texture = subTexture;
    if (!sub) {
        log("Armature '%s': slot '%s' shows sub-texture '%s', which no registered atlas has (atlas '%s' "
            "first)",
            _armatureName.c_str(), slot->_name.c_str(), subTexture.c_str(), _atlasName.c_str());
        // Emptied so that an earlier picture does not stay on show; draw() skips an empty picture
        // and getDrawnBox() a rectangle without size.
        d.picture.clear();
        d.rect = Rect::ZERO;
        return false;
    }
    d.picture = atlas->picture;
    d.rect = sub->rect;
    d.pivot = sub->pivot;
    return true;
}

// Returns the first bone of that name in data order, or null.
Bone* Armature::getBone(const std::string& name) const {
    for (Bone* b : _bones) {
        if (b->_name == name) return b;
    }
    return nullptr;
}

Bone* Armature::getBoneAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _bones.size()) return nullptr;
    return _bones[static_cast<size_t>(index)];
}

Slot* Armature::getSlot(const std::string& name) const {
    for (Slot* s : _slots) {
        if (s->_name == name) return s;
    }
    return nullptr;
}

bool Armature::replaceSlotTexture(const std::string& slotName, const std::string& picturePath) {
    Slot* s = getSlot(slotName);
    if (!s) {
        log("Armature '%s': replaceSlotTexture: no slot '%s'", _armatureName.c_str(), slotName.c_str());
        return false;
    }
    return s->setTexture(picturePath);
}

// Passes on the slot's current display index, so the request concerns that one display and not the
// slot's others.
bool Armature::replaceSlotSubTexture(const std::string& slotName, const std::string& subTexture) {
    Slot* s = getSlot(slotName);
    if (!s) {
        log("Armature '%s': replaceSlotSubTexture: no slot '%s'", _armatureName.c_str(), slotName.c_str());
        return false;
    }
    return s->replaceDisplayTexture(s->_displayIndex, subTexture);
}

// Does nothing while the pose is up to date, so several calls in one frame cost one computation.
// Bones are walked in data order, which puts a parent's new matrix in place before its children
// use it.
void Armature::refreshPose() const {
    if (!_poseDirty) return;
    _poseDirty = false;
    for (Bone* b : _bones) {
        // The offset is applied to the rest pose and not to the last local pose, so nothing
        // accumulates from frame to frame.
        b->_local = _animation->boneOffset(b->_index).appliedTo(b->_setup);
        AffineTransform local = toMatrix(b->_local);
        // A child at (10, 5) under an unturned, unscaled parent at (100, 0) ends up at (110, 5) in
        // the armature's space.
        b->_matrix = b->_parent ? b->_parent->_matrix * local : local;
    }
    for (Slot* s : _slots) {
        SlotKeyframe state;
        if (_animation->slotState(s->_index, state)) {
            s->_opacity = state.opacity;
            s->_visible = state.visible;
            // An index past the slot's displays is ignored and the previous one stays. The cast
            // keeps the comparison signed, so a negative index is stored too; callers of
            // getCurrentDisplay() check for null.
            if (state.displayIndex < static_cast<int>(s->_displays.size()))
                s->_displayIndex = state.displayIndex;
        }
    }
}

// The box is in the armature's own space, without the node's transform. Hidden slots are left out,
// but a visible slot with opacity 0 still counts, although draw() skips it.
Rect Armature::getDrawnBox() const {
    refreshPose();
    bool any = false;
    Rect box;
    for (const Slot* s : _slots) {
        if (!s->_visible) continue;
        const Slot::Display* d = s->getCurrentDisplay();
        if (!d) continue;
        Size size = s->_overridePicture.empty() ? d->rect.size : s->_overrideSize;
        Vec2 pivot = s->_overridePicture.empty() ? d->pivot : Vec2(0.5f, 0.5f);
        if (size.width <= 0.f || size.height <= 0.f) continue;
        // The last factor moves the pivot onto the display's origin: a 40x20 picture with pivot
        // (0.5, 0.5) is shifted by (-20, -10).
        AffineTransform m = s->_bone->_matrix * d->transform *
                            AffineTransform::translation(-pivot.x * size.width, -pivot.y * size.height);
        Rect r = m.applyToRect(Rect(Vec2::ZERO, size));
        // The first rectangle replaces the initial box, so that the default value does not take
        // part in the union.
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return any ? box : Rect::ZERO;
}

void Armature::onEnter() {
    Node::onEnter();
    // A cleanup (removal with cleanup) drops the per-frame update; a later re-entry needs it back.
    if (!getScheduler()->isUpdateScheduled(this)) scheduleUpdate();
}

void Armature::update(float dt) {
    // The player keeps us alive while it reports; it may be the last to hold us, so nothing
    // here may touch the armature after this call.
    _animation->update(dt);
}

// Slots are drawn from the lowest z to the highest, so later ones cover earlier ones. A
// replacement picture still needs a current display, whose transform places it, but it uses its
// own size and a centred pivot.
void Armature::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_drawOrder.empty()) return;
    refreshPose();
    const uint8_t opacity = getDisplayedOpacity();
    const Color3B& color = getDisplayedColor();
    for (const Slot* s : _drawOrder) {
        if (!s->_visible) continue;
        const Slot::Display* d = s->getCurrentDisplay();
        if (!d) continue;
        const bool whole = !s->_overridePicture.empty();
        const std::string& picture = whole ? s->_overridePicture : d->picture;
        if (picture.empty()) continue;
        // Slot and node opacity multiply, so 128 on both gives 64; a result of 0 saves the draw
        // call.
        uint8_t alpha = mul8(s->_opacity, opacity);
        if (alpha == 0) continue;
        Size size = whole ? s->_overrideSize : d->rect.size;
        Rect src = whole ? Rect::ZERO : d->rect;
        Vec2 pivot = whole ? Vec2(0.5f, 0.5f) : d->pivot;
        // Applied from right to left: pivot shift, display, bone, then the node's place in the
        // world.
        AffineTransform m = nodeToWorld * s->_bone->_matrix * d->transform *
                            AffineTransform::translation(-pivot.x * size.width, -pivot.y * size.height);
        Color4B tint(mul8(s->_color.r, color.r), mul8(s->_color.g, color.g), mul8(s->_color.b, color.b),
                     alpha);
        renderer.drawImage(picture, src, size, m, tint, false, false);
    }
}

// The name is empty between the quotes when no data was found, since init() sets it only for
// registered armatures.
std::string Armature::getDescription() const {
    return "Armature '" + _armatureName + "' " + Node::getDescription();
}

} // namespace engine
