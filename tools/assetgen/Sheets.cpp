// Atlas sheets: the armatures' atlases cut one sheet picture into sub-textures; the sheet is
// made here from the part pictures this generator has already drawn, pasted unscaled at the
// places armatures/sheets.json gives them.
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Generators.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Larger sheets than this are a typo, not a picture a device could load.
constexpr int kMaxSheetSide = 8192;

// One picture to paste, with the place of its top left corner on the sheet in pixels.
struct Part {
    std::string picture;
    int x = 0, y = 0;
};

// The picture path serves as both output path and job key. The order of parts is the order of
// pasting, so a later part covers an earlier one where they overlap.
struct Sheet {
    std::string picture;
    int width = 0, height = 0;
    std::vector<Part> parts;
};

// A path inside the output folder: relative, not empty, with no ".." step.
bool safeRelativePath(const std::string& p) {
    // A backslash is refused anywhere, because it separates folders on some platforms and is an
    // ordinary character on others.
    if (p.empty() || p.front() == '/' || p.front() == '\\' || p.find('\\') != std::string::npos) return false;
    fs::path path(p);
    // The root name test catches paths such as "C:a.png", which name a drive without being
    // absolute.
    if (path.is_absolute() || path.has_root_name()) return false;
    // Whole steps are compared, so "a..b/c.png" passes, while "a/../b.png" is refused even though
    // it would end up inside the folder.
    for (const fs::path& step : path)
        if (step == "..") return false;
    return true;
}

// Fails on a non-object, a missing member or a number that is not a 32-bit integer (64.0 counts as
// a fraction), and then leaves *out alone. The object test comes first because FindMember requires
// an object.
bool intMember(const rapidjson::Value& v, const char* name, int* out) {
    if (!v.IsObject()) return false;
    auto it = v.FindMember(name);
    if (it == v.MemberEnd() || !it->value.IsInt()) return false;
    *out = it->value.GetInt();
    return true;
}

// Follows the same rules as intMember. The length is passed along, so a string with a zero
// character inside is not cut short.
bool stringMember(const rapidjson::Value& v, const char* name, std::string* out) {
    if (!v.IsObject()) return false;
    auto it = v.FindMember(name);
    if (it == v.MemberEnd() || !it->value.IsString()) return false;
    out->assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// The message ends in "skipped", so a caller has to leave the named item out after calling this.
void warn(const std::string& where, const char* what) {
    std::fprintf(stderr, "assetgen: sheets: %s: %s, skipped\n", where.c_str(), what);
}

// Reads the sheet list, keeping every well-formed sheet and part and naming every other one.
std::vector<Sheet> readSheets(const std::string& file) {
    std::vector<Sheet> sheets;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetgen: sheets: cannot read %s, no sheets made\n", file.c_str());
        return sheets;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) {
        std::fprintf(stderr, "assetgen: sheets: %s: %s at byte %zu, no sheets made\n", file.c_str(),
                     rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return sheets;
    }
    // The order matters: HasMember and the index operator may only be used once the document is
    // known to be an object.
    if (!doc.IsObject() || !doc.HasMember("sheets") || !doc["sheets"].IsArray()) {
        std::fprintf(stderr, "assetgen: sheets: %s has no \"sheets\" list, no sheets made\n", file.c_str());
        return sheets;
    }
    const rapidjson::Value& list = doc["sheets"];
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const rapidjson::Value& s = list[i];
        Sheet sheet;
        // Names the entry by its index, counted from 0, until its picture path has been read.
        std::string where = "sheet #" + std::to_string(i);
        if (!stringMember(s, "picture", &sheet.picture)) {
            warn(where, "no \"picture\" path");
            continue;
        }
        where = sheet.picture;
        if (!safeRelativePath(sheet.picture)) {
            warn(where, "the path is absolute or leaves the asset folder");
            continue;
        }
        // Five characters means at least one before ".png", and testing the size first keeps
        // size() - 4 from wrapping round. The comparison is case-sensitive, so ".PNG" is refused.
        if (sheet.picture.size() < 5 || sheet.picture.compare(sheet.picture.size() - 4, 4, ".png") != 0) {
            warn(where, "the picture is not a .png file");
            continue;
        }
        // Both limits are allowed values. The message below spells out 8192, so it has to change
        // together with kMaxSheetSide.
        if (!intMember(s, "width", &sheet.width) || !intMember(s, "height", &sheet.height) ||
            sheet.width < 1 || sheet.height < 1 || sheet.width > kMaxSheetSide ||
            sheet.height > kMaxSheetSide) {
            warn(where, "no width and height between 1 and 8192");
            continue;
        }
        auto parts = s.FindMember("parts");
        if (parts == s.MemberEnd() || !parts->value.IsArray()) {
            warn(where, "no \"parts\" list");
            continue;
        }
        // A bad part drops only itself; the sheet is kept even if no part is left.
        for (rapidjson::SizeType j = 0; j < parts->value.Size(); ++j) {
            const rapidjson::Value& p = parts->value[j];
            Part part;
            std::string partWhere = where + " part #" + std::to_string(j);
            if (!stringMember(p, "picture", &part.picture)) {
                warn(partWhere, "no \"picture\" path");
                continue;
            }
            partWhere = where + " part " + part.picture;
            if (!safeRelativePath(part.picture)) {
                warn(partWhere, "the path is absolute or leaves the asset folder");
                continue;
            }
            // Only the lower bound can be checked here. Whether the part fits depends on the size
            // of its picture, which composeSheet learns on loading it.
            if (!intMember(p, "x", &part.x) || !intMember(p, "y", &part.y) || part.x < 0 || part.y < 0) {
                warn(partWhere, "no place (x, y) on the sheet");
                continue;
            }
            sheet.parts.push_back(std::move(part));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// The PNG bytes of one sheet. A part that is missing, unreadable or does not fit is named and
// left out; the rest of the sheet is still made.
std::string composeSheet(const Sheet& sheet, const fs::path& outDir) {
    Canvas canvas(sheet.width, sheet.height);
    cairo_t* cr = canvas.cr();
    // Parts replace what is under them, exactly as pasted: no blending, no filtering.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Part& part : sheet.parts) {
        std::string where = sheet.picture + " part " + part.picture;
        // Parts are read from the output folder, so they must have been written before this job
        // runs.
        std::string file = (outDir / part.picture).string();
        // Cairo returns a surface object even on failure, with the reason in its status, so both
        // paths have to destroy it.
        cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            warn(where, cairo_status_to_string(cairo_surface_status(picture)));
            cairo_surface_destroy(picture);
            continue;
        }
        int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        // Subtracting instead of adding x and w avoids overflow for a huge x. A 64 pixel part on a
        // 256 pixel sheet fits up to x = 192; a part wider than the sheet gives a negative limit,
        // which x >= 0 always exceeds.
        if (part.x > sheet.width - w || part.y > sheet.height - h) {
            warn(where, "does not fit its place on the sheet");
        } else {
            cairo_set_source_surface(cr, picture, part.x, part.y);
            // The filter belongs to the pattern made by the call above, so it has to be set again
            // for each part.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            // The rectangle confines the change to the part's own area. With the SOURCE operator,
            // painting without it would also clear everything around the part.
            cairo_rectangle(cr, part.x, part.y, w, h);
            cairo_fill(cr);
        }
        cairo_surface_destroy(picture);
    }
    return canvas.png();
}

} // namespace

void addSheetJobs(JobList& jobs, const std::string& sheetsFile, const std::string& outDir) {
    // Compares paths as plain text, so two spellings of one file count as different sheets.
    std::set<std::string> seen;
    for (Sheet& sheet : readSheets(sheetsFile)) {
        if (!seen.insert(sheet.picture).second) {
            warn(sheet.picture, "listed again (the first listing is made)");
            continue;
        }
        // Copied first because the capture below moves the sheet away; taking the key from
        // sheet.picture in the same call would depend on the order in which arguments are
        // evaluated.
        std::string key = sheet.picture;
        // The list is read now, but pictures are loaded and pasted only when the job runs. By then
        // the loop's sheets are gone, so the job owns its sheet and folder path.
        jobs.add(key, [sheet = std::move(sheet), outDir] {
            return std::vector<JobList::Output>{{sheet.picture, composeSheet(sheet, outDir)}};
        });
    }
}

} // namespace assetgen
