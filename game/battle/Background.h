#pragma once
// The battle field's scrolling picture: the layout "battleView/<field id>", made of map segments
// (children tagged 1 to n, 800 points each) and a far layer "back" that scrolls one extra point
// a step. Between two levels the hero's walk scrolls it one level width, 550 points, in steps of
// 6.1875 points; traps stand on it and move with it.
//
// Between scroll steps its layers do not move against each other, so on a renderer that keeps
// its targets the part of the picture on screen (with a margin for the screen's shakes) is
// composed into one picture whenever it has moved, and drawn from it: one copy a frame instead of
// the far layer and the segments blended over it. Drawn first on the frame, it is composed over
// the frame's clear colour and copied without a blend (its see-through top included).

#include <string>
#include <vector>

#include "engine/core/Layer.h"

class Partner;
class Monster;
class Player;

class Background : public engine::Layer {
public:
    static constexpr float kLevelWidth = 550.f;
    static constexpr float kStep = 6.1875f;

    // The background of field `fieldId`. `levels` is the number of levels of the field being
    // fought: a picture narrower than that (or missing) still scrolls through every level.
    [[nodiscard]] static Background* create(int fieldId, int levels);
    bool initWithField(int fieldId, int levels);

    // One scroll step ("left"; any other direction does nothing).
    void move(const char* direction, Player* hero, int levelIndex, const std::vector<Partner*>& partners,
              const std::vector<Monster*>& traps);

    [[nodiscard]] int getSegmentCount() const { return _segmentCount; }
    [[nodiscard]] engine::Node* getFarLayer() const { return _farLayer; }
    [[nodiscard]] engine::Node* getView() const { return _view; }
    [[nodiscard]] const std::vector<engine::Node*>& getSegments() const { return _segments; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld,
               bool parentDirty) override;

protected:
    Background() = default;

    std::vector<engine::Node*> _segments; // children of the view
    int _segmentCount = 0;
    engine::Node* _farLayer = nullptr; // child of the view, may be null
    engine::Node* _view = nullptr;     // the loaded layout, child

    // The composed picture: its target, and where it was composed from (none yet: NaN).
    static constexpr float kComposeMargin = 32.f;
    int _composeTarget = 0;
    std::string _composePicture; // the target's picture path
    float _composedFrom = -1.f;
    float _composedFarX = 0.f;
    engine::Color4B _composedGround{0, 0, 0, 0}; // what it was composed over (transparent: nothing)
    bool _composed = false;
};
