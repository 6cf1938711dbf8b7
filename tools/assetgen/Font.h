#pragma once

#include <cairo.h>
#include <string>

namespace assetgen {

// The CJK font every caption is drawn with, found through fontconfig ("sans" for Simplified
// Chinese, which is WenQuanYi Micro Hei on our systems) and opened directly with FreeType so the
// user's rendering settings cannot change the pixels. One instance for the whole run; cairo
// serialises its own use of the FreeType face, so every drawing thread may share it.
class Font {
public:
    static Font& getInstance();
    cairo_font_face_t* face() const { return face_; }
    const std::string& file() const { return file_; }
    bool ok() const { return face_ != nullptr; }

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

private:
    Font();
    void* library_ = nullptr; // FT_Library
    void* ftFace_ = nullptr;  // FT_Face
    cairo_font_face_t* face_ = nullptr;
    std::string file_;
};

} // namespace assetgen
