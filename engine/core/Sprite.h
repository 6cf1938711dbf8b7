#pragma once
// A node that draws a picture (or a rectangle of one). Its content size is the picture's (or the
// rectangle's) pixel size; the anchor is the centre. A missing picture leaves an empty sprite of
// size 0 that draws nothing, with one warning in the log per path.

#include <string>

#include "engine/core/Node.h"

namespace engine {

class Sprite : public Node {
public:
    [[nodiscard]] static Sprite* create();
    // An asset path such as "equip/111.png".
    [[nodiscard]] static Sprite* create(const std::string& picturePath);
    // Part of a picture: srcRect in picture pixels, origin at the picture's top-left.
    [[nodiscard]] static Sprite* create(const std::string& picturePath, const Rect& srcRect);

    bool init() override;
    virtual bool initWithFile(const std::string& picturePath);
    virtual bool initWithFile(const std::string& picturePath, const Rect& srcRect);

    // Changes the picture; the sprite takes the new picture's whole size. False when missing.
    bool setTexture(const std::string& picturePath);
    [[nodiscard]] const std::string& getTexturePath() const { return _path; }
    // True when a picture is set and was found.
    [[nodiscard]] bool hasTexture() const { return _found; }
    // Shows that rectangle of the picture; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const Rect& getTextureRect() const { return _rect; }

    void setFlippedX(bool flip) { _flipX = flip; }
    void setFlippedY(bool flip) { _flipY = flip; }
    [[nodiscard]] bool isFlippedX() const { return _flipX; }
    [[nodiscard]] bool isFlippedY() const { return _flipY; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] std::string getDescription() const override;

protected:
    Sprite() = default;

    std::string _path;
    Rect _rect; // part of the picture shown (the whole picture when none was given)
    bool _found = false;
    bool _flipX = false;
    bool _flipY = false;
};

} // namespace engine
