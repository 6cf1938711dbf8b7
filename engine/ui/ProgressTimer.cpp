/*
 * Shows part of a sprite's picture by building triangles that cover just that part. buildTriangles
 * works out the shape in local space from the content size and percentage, and vertexAt gives each
 * corner its texture coordinate and colour. draw passes the result to the renderer under the
 * sprite's picture path; the sprite itself is never drawn.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

namespace engine::ui {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->init();
    p->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    p->setSprite(sprite);
    p->autorelease();
    return p;
}

ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

// The new sprite is retained before the old one is released. The size is copied only here, and
// setting the same sprite again returns early, so a later change of the sprite's size is not
// picked up that way.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percent) {
    // NaN is caught first because std::clamp would return it unchanged.
    _percent = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
}

Vertex ProgressTimer::vertexAt(const Vec2& p) const {
    const Size& s = getContentSize();
    float fx = s.width > 0.f ? p.x / s.width : 0.f;
    float fy = s.height > 0.f ? 1.f - p.y / s.height : 0.f; // picture rows run downwards
    Rect src = _sprite ? _sprite->getTextureRect() : Rect::ZERO;
    Size pic =
        _sprite ? TextureCache::getInstance()->getPictureSize(_sprite->getTexturePath()).value_or(Size::ZERO)
                : Size::ZERO;
    Vertex v;
    v.pos = p;
    if (pic.width > 0.f && pic.height > 0.f && src.size.width > 0.f && src.size.height > 0.f) {
        // Maps the point into the sprite's part of the picture. In a 256 x 256 picture with a 64 x
        // 64 rectangle at (64, 0), the middle point gives u = 96 / 256 = 0.375 and v = 32 / 256 =
        // 0.125.
        v.uv = Vec2((src.origin.x + fx * src.size.width) / pic.width,
                    (src.origin.y + fy * src.size.height) / pic.height);
    } else {
        v.uv = Vec2(fx, fy);
    }
    v.color = getDisplayedColor4B();
    return v;
}

std::vector<Vertex> ProgressTimer::buildTriangles() const {
    std::vector<Vertex> out;
    const Size& s = getContentSize();
    if (_percent <= 0.f || s.width <= 0.f || s.height <= 0.f) return out;
    float w = s.width;
    float h = s.height;
    if (_type == Type::BAR) {
        // A width of 200 at 25% ends the bar at x = 50; two triangles cover the rectangle up to
        // there.
        float x = w * _percent / 100.f;
        for (Vec2 p : {Vec2(0, 0), Vec2(x, 0), Vec2(x, h), Vec2(0, 0), Vec2(x, h), Vec2(0, h)})
            out.push_back(vertexAt(p));
        return out;
    }
    // Radial: a fan about the centre through the outline from 12 o'clock to the sweep's end.
    constexpr float kTurn = 2.f * std::numbers::pi_v<float>;
    float sweep = kTurn * _percent / 100.f;
    float side = _reverse ? -1.f : 1.f; // clockwise turns towards +x from the top
    Vec2 c(w / 2, h / 2);
    float cornerAngle = std::atan2(w / 2, h / 2); // from 12 o'clock to the top-right corner
    std::vector<Vec2> outline{Vec2(w / 2, h)};
    // Angles from 12 o'clock at which a clockwise sweep meets each corner, in the same order as
    // cornerPoints. For a square they are 45, 135, 225 and 315 degrees.
    const float corners[4] = {cornerAngle, std::numbers::pi_v<float> - cornerAngle,
                              std::numbers::pi_v<float> + cornerAngle, kTurn - cornerAngle};
    const Vec2 cornerPoints[4] = {Vec2(w, h), Vec2(w, 0), Vec2(0, 0), Vec2(0, h)};
    for (int i = 0; i < 4; ++i) {
        // A corner exactly at the sweep's end is left to the end point below, which avoids a
        // triangle with no area. At 50% of a square, the corners at 45 and 135 degrees are added
        // and the ray ends at the bottom middle, giving three triangles.
        if (corners[i] >= sweep) break;
        Vec2 p = cornerPoints[i];
        // The corner angles are symmetric about the vertical axis, so a reversed sweep needs only
        // mirrored points.
        if (_reverse) p.x = w - p.x;
        outline.push_back(p);
    }
    // Where the sweep's ray leaves the rectangle.
    Vec2 d(side * std::sin(sweep), std::cos(sweep));
    // The ray leaves through whichever side it reaches first. A component near zero never reaches
    // its side, so infinity lets the other one win without dividing by zero.
    float tx = std::fabs(d.x) > 1e-6f ? (w / 2) / std::fabs(d.x) : INFINITY;
    float ty = std::fabs(d.y) > 1e-6f ? (h / 2) / std::fabs(d.y) : INFINITY;
    Vec2 end = c + d * std::min(tx, ty);
    // Rounding can put the point slightly outside, which would sample beyond the sprite's part of
    // the picture.
    end.x = std::clamp(end.x, 0.f, w);
    end.y = std::clamp(end.y, 0.f, h);
    outline.push_back(end);
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        out.push_back(vertexAt(c));
        out.push_back(vertexAt(outline[i]));
        out.push_back(vertexAt(outline[i + 1]));
    }
    return out;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_sprite || !_sprite->hasTexture()) return;
    std::vector<Vertex> tris = buildTriangles();
    if (tris.empty()) return;
    renderer.drawTriangles(_sprite->getTexturePath(), tris, nodeToWorld);
}

std::string ProgressTimer::getDescription() const {
    return "ProgressTimer " + std::to_string(static_cast<int>(_percent)) + "% " + Node::getDescription();
}

} // namespace engine::ui
