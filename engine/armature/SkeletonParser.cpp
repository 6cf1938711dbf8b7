/*
 * Turns skeleton XML into SkeletonData, or refuses the whole text with one message. parse loads
 * the document and hands each armature element to readArmature, which reads bones, slots and
 * animations in that order so that names can be resolved to indices in the ArmatureData filled so
 * far. The helpers report a fault through fail, which throws Fault; parse catches it, so no partly
 * read skeleton is returned. Elements with other names are skipped.
 */
#include "engine/armature/SkeletonParser.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include <pugixml.hpp>

#include "engine/armature/XmlValueReader.h"

namespace engine {

namespace {

constexpr float kMaxCoord = 100000.f;
constexpr float kMaxAngle = 36000.f;
// Used as a limit in both directions, so negative scales, which mirror a picture, are accepted.
constexpr float kMaxScale = 1000.f;

using Fault = XmlValueReader::Fault;

// The type test leaves out comments and text nodes, which children() also walks over.
bool named(const pugi::xml_node& n, const char* name) {
    return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
}

// Each missing attribute takes its value from base. Callers pass a default BoneTransform, so an
// omitted scale is 1 and an omitted position or angle is 0.
BoneTransform readTransform(const XmlValueReader& r, const pugi::xml_node& n, const BoneTransform& base) {
    BoneTransform t;
    t.x = r.number(n, "x", base.x, -kMaxCoord, kMaxCoord);
    t.y = r.number(n, "y", base.y, -kMaxCoord, kMaxCoord);
    t.rotation = r.number(n, "rotation", base.rotation, -kMaxAngle, kMaxAngle);
    t.scaleX = r.number(n, "scaleX", base.scaleX, -kMaxScale, kMaxScale);
    t.scaleY = r.number(n, "scaleY", base.scaleY, -kMaxScale, kMaxScale);
    return t;
}

bool readTween(const XmlValueReader& r, const pugi::xml_node& n) {
    std::string tween = r.text(n, "tween", false);
    if (tween.empty() || tween == "linear") return true;
    if (tween == "none") return false;
    // fail throws, so no return value is needed after it.
    r.fail("tween must be 'linear' or 'none', not '" + tween + "'");
}

// insert reports false in second when the name is already in the set. Every kind has its own set,
// so a bone and a slot may share a name.
void checkUnique(std::unordered_set<std::string>& seen, const std::string& name, const XmlValueReader& r,
                 const char* kind) {
    if (!seen.insert(name).second) r.fail(std::string("duplicate ") + kind + " '" + name + "'");
}

BoneData readBone(const pugi::xml_node& n, const ArmatureData& arm, const std::string& where) {
    // Two readers are used because the bone's name is not known until it has been read; faults
    // after that can name the bone.
    XmlValueReader r(where);
    BoneData bone;
    bone.name = r.text(n, "name", true);
    XmlValueReader br(where + " bone '" + bone.name + "'");
    std::string parent = br.text(n, "parent", false);
    if (!parent.empty()) {
        // arm holds only the bones read before this one, so a parent's index is lower than its
        // child's and cycles cannot form. The third bone, index 2, can have parent 0, 1 or -1.
        bone.parent = arm.findBone(parent);
        if (bone.parent < 0)
            br.fail("unknown parent '" + parent + "' (a parent must come before its children)");
    }
    bone.setup = readTransform(br, n, BoneTransform{});
    return bone;
}

SlotData readSlot(const pugi::xml_node& n, const ArmatureData& arm, const std::string& where) {
    XmlValueReader r(where);
    SlotData slot;
    slot.name = r.text(n, "name", true);
    XmlValueReader sr(where + " slot '" + slot.name + "'");
    std::string bone = sr.text(n, "bone", true);
    // Bones are complete by now, so a slot may name any bone of the armature wherever it stands in
    // the file.
    slot.bone = arm.findBone(bone);
    if (slot.bone < 0) sr.fail("unknown bone '" + bone + "'");
    slot.z = sr.integer(n, "z", 0, -100000, 100000);
    slot.opacity = static_cast<uint8_t>(sr.integer(n, "opacity", 255, 0, 255));
    slot.visible = sr.boolean(n, "visible", true);
    sr.color(n, "color", slot.r, slot.g, slot.b);
    for (pugi::xml_node d : n.children()) {
        if (!named(d, "display")) continue;
        // Tested before adding, so exactly kMaxDisplays displays are accepted and one more is
        // refused.
        if (slot.displays.size() >= SkeletonParser::kMaxDisplays) sr.fail("too many displays");
        DisplayData display;
        display.texture = sr.text(d, "texture", true);
        display.transform = readTransform(sr, d, BoneTransform{});
        slot.displays.push_back(std::move(display));
    }
    int last = static_cast<int>(slot.displays.size()) - 1;
    // Read after the displays because they set its range. Three displays allow -1 to 2 with
    // default 0; no displays leave only -1.
    slot.displayIndex = sr.integer(n, "displayIndex", slot.displays.empty() ? -1 : 0, -1, std::max(last, -1));
    return slot;
}

AnimationData readAnimation(const pugi::xml_node& n, const ArmatureData& arm, const std::string& where) {
    XmlValueReader r(where);
    AnimationData anim;
    anim.name = r.text(n, "name", true);
    std::string here = where + " animation '" + anim.name + "'";
    XmlValueReader ar(here);
    anim.duration = ar.integer(n, "duration", 0, 1, SkeletonParser::kMaxDuration, true);
    anim.fps = ar.number(n, "fps", 24.f, 1.f, 240.f);
    anim.loop = ar.integer(n, "loop", 1, 0, 1000000);
    anim.fadeIn = ar.integer(n, "fadeIn", 0, 0, SkeletonParser::kMaxDuration);

    // Holds resolved indices, used to refuse a second timeline for the same bone or slot within
    // this animation.
    std::unordered_set<int> boneSeen, slotSeen;
    for (pugi::xml_node c : n.children()) {
        if (named(c, "bone")) {
            std::string name = ar.text(c, "name", true);
            XmlValueReader tr(here + " bone '" + name + "'");
            BoneTimeline tl;
            tl.bone = arm.findBone(name);
            if (tl.bone < 0) tr.fail("unknown bone");
            if (!boneSeen.insert(tl.bone).second) tr.fail("two timelines for one bone");
            for (pugi::xml_node k : c.children()) {
                if (!named(k, "key")) continue;
                if (tl.keys.size() >= SkeletonParser::kMaxKeys) tr.fail("too many keys");
                BoneKeyframe key;
                // The end frame is included: with duration 30, keys may sit on frames 0 to 30.
                key.frame = tr.integer(k, "frame", 0, 0, anim.duration, true);
                // Frames must rise strictly, so a second key on frame 5 is refused. Sampling
                // depends on this: it searches the keys by frame and divides by the distance
                // between neighbours.
                if (!tl.keys.empty() && key.frame <= tl.keys.back().frame)
                    tr.fail("key frames must rise (" + std::to_string(key.frame) + " after " +
                            std::to_string(tl.keys.back().frame) + ")");
                key.offset = readTransform(tr, k, BoneTransform{});
                key.tween = readTween(tr, k);
                tl.keys.push_back(key);
            }
            if (tl.keys.empty()) tr.fail("a timeline needs at least one <key>");
            anim.bones.push_back(std::move(tl));
        } else if (named(c, "slot")) {
            std::string name = ar.text(c, "name", true);
            XmlValueReader tr(here + " slot '" + name + "'");
            SlotTimeline tl;
            tl.slot = arm.findSlot(name);
            if (tl.slot < 0) tr.fail("unknown slot");
            if (!slotSeen.insert(tl.slot).second) tr.fail("two timelines for one slot");
            // A slot key falls back on the slot's own setup values, not on those of the key before
            // it. If the slot has opacity 128, a key without an opacity attribute gets 128, even
            // after a key that set 0.
            const SlotData& slot = arm.slots[static_cast<size_t>(tl.slot)];
            int last = static_cast<int>(slot.displays.size()) - 1;
            for (pugi::xml_node k : c.children()) {
                if (!named(k, "key")) continue;
                if (tl.keys.size() >= SkeletonParser::kMaxKeys) tr.fail("too many keys");
                SlotKeyframe key;
                key.frame = tr.integer(k, "frame", 0, 0, anim.duration, true);
                if (!tl.keys.empty() && key.frame <= tl.keys.back().frame)
                    tr.fail("key frames must rise (" + std::to_string(key.frame) + " after " +
                            std::to_string(tl.keys.back().frame) + ")");
                key.opacity = static_cast<uint8_t>(tr.integer(k, "opacity", slot.opacity, 0, 255));
                // Checked against the displays of this slot, so a stored index is either -1 or a
                // valid position in slot.displays.
                key.displayIndex = tr.integer(k, "display", slot.displayIndex, -1, std::max(last, -1));
                key.visible = tr.boolean(k, "visible", slot.visible);
                key.tween = readTween(tr, k);
                tl.keys.push_back(key);
            }
            if (tl.keys.empty()) tr.fail("a timeline needs at least one <key>");
            anim.slots.push_back(std::move(tl));
        } else if (named(c, "event")) {
            if (anim.events.size() >= SkeletonParser::kMaxEvents) ar.fail("too many events");
            FrameEventData ev;
            ev.name = ar.text(c, "name", true);
            ev.frame = ar.integer(c, "frame", 0, 0, anim.duration, true);
            std::string bone = ar.text(c, "bone", false);
            // An event without a bone keeps -1; a name that cannot be found is a fault, so the two
            // cases are not confused.
            if (!bone.empty()) {
                ev.bone = arm.findBone(bone);
                if (ev.bone < 0) ar.fail("event '" + ev.name + "' names an unknown bone '" + bone + "'");
            }
            anim.events.push_back(std::move(ev));
        }
    }
    // Events may stand in any order in the file and several may share a frame. The stable sort
    // keeps file order among equals: frames 12, 5, 12 become 5, then the first 12, then the
    // second.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    return anim;
}

ArmatureData readArmature(const pugi::xml_node& n) {
    // The prefix is empty because the armature's name, which later messages carry, is still to be
    // read.
    XmlValueReader r("");
    ArmatureData arm;
    arm.name = r.text(n, "name", true);
    arm.atlas = r.text(n, "atlas", false);
    std::string where = "armature '" + arm.name + "'";
    XmlValueReader ar(where);
    std::unordered_set<std::string> bones, slots, anims;
    // Bones first, then slots, then animations, whatever their order in the file: each may only
    // refer to what the kinds before it define.
    for (pugi::xml_node c : n.children()) {
        if (!named(c, "bone")) continue;
        if (arm.bones.size() >= SkeletonParser::kMaxBones) ar.fail("too many bones");
        BoneData bone = readBone(c, arm, where);
        // Checked before the bone is appended, so findBone has one match for each name. Its
        // position in arm.bones is the index that children, slots and timelines store, so the
        // order must not change afterwards.
        checkUnique(bones, bone.name, ar, "bone");
        arm.bones.push_back(std::move(bone));
    }
    for (pugi::xml_node c : n.children()) {
        if (!named(c, "slot")) continue;
        if (arm.slots.size() >= SkeletonParser::kMaxSlots) ar.fail("too many slots");
        SlotData slot = readSlot(c, arm, where);
        checkUnique(slots, slot.name, ar, "slot");
        arm.slots.push_back(std::move(slot));
    }
    for (pugi::xml_node c : n.children()) {
        if (!named(c, "animation")) continue;
        if (arm.animations.size() >= SkeletonParser::kMaxAnimations) ar.fail("too many animations");
        // Needs the finished bones and slots: timelines store their indices, and slot keys take
        // defaults from the slot data.
        AnimationData anim = readAnimation(c, arm, where);
        checkUnique(anims, anim.name, ar, "animation");
        arm.animations.push_back(std::move(anim));
    }
    return arm;
}

} // namespace

std::optional<SkeletonData> SkeletonParser::parse(std::string_view text, std::string* error) {
    auto setError = [&](const std::string& e) {
        if (error) *error = e;
    };
    // The document owns the nodes, which are mere handles into it, so it has to outlive all the
    // reading below. The results hold their own strings and do not depend on it.
    pugi::xml_document doc;
    pugi::xml_node root =
        XmlValueReader::loadDocument(doc, text, kMaxFileBytes, "skeleton", "skeleton", error);
    // error was passed to loadDocument, so no message is set here.
    if (!root) return std::nullopt;
    try {
        SkeletonData skel;
        // A missing attribute reads as an empty string, so an unnamed skeleton is accepted.
        skel.name = root.attribute("name").value();
        std::unordered_set<std::string> names;
        XmlValueReader r("");
        for (pugi::xml_node c : root.children()) {
            if (!named(c, "armature")) continue;
            if (skel.armatures.size() >= kMaxArmatures) r.fail("too many armatures");
            ArmatureData arm = readArmature(c);
            checkUnique(names, arm.name, r, "armature");
            skel.armatures.push_back(std::move(arm));
        }
        if (skel.armatures.empty()) r.fail("no <armature> in the skeleton");
        // Reached only when every armature passed its checks.
        return skel;
    } catch (const Fault& f) {
        setError(f.what());
        return std::nullopt;
    }
}

} // namespace engine
