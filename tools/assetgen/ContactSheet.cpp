// The contact sheet: a labelled grid of pictures read back from the output folder.
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Palette.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace assetgen {
namespace {

namespace fs = std::filesystem;
using namespace draw;
namespace pal = palette;

// The representative subset; a trailing "*" takes every file of that folder in order.
const char* const kSheet[] = {
    "equip/111.png",
    "equip/112.png",
    "equip/113.png",
    "equip/114.png",
    "equip/221.png",
    "equip/322.png",
    "equip/423.png",
    "equip/524.png",
    "equip/134.png",
    "equip/243.png",
    "equip/344.png",
    "equip/444.png",
    "equip/544.png",
    "equip/922.png",
    "equip/212.png",
    "equip/313.png",
    "battle_skill1_1.png",
    "battle_skill2_1.png",
    "battle_skill3_1.png",
    "battle_dazhao_1.png",
    "battle_skill5_1.png",
    "battle_skill6_1.png",
    "partnerIcon/boss01icon.png",
    "partnerIcon/boss02icon.png",
    "partnerIcon/boss03icon.png",
    "partnerIcon/boss04icon.png",
    "partnerIcon/boss05icon.png",
    "partnerIcon/boss06icon.png",
    "partnerIcon/boss07icon.png",
    "partnerIcon/boss08icon.png",
    "partnerIcon/boss09icon.png",
    "partnerIcon/boss10icon.png",
    "partnerIcon/boss01name.png",
    "partnerIcon/boss10name.png",
    "partnerIcon/partnerquality/quality3.png",
    "partnerSkillIcon/112.png",
    "partnerSkillIcon/211.png",
    "partnerSkillIcon/321.png",
    "partnerSkillIcon/522.png",
    "title_img/1104.png",
    "title_img/2101.png",
    "Dialog/panda.png",
    "Dialog/01bosslion.png",
    "Dialog/05bossgirl.png",
    "armatures/panda/preview1.png",
    "armatures/panda/preview2.png",
    "armatures/panda/preview3.png",
    "armatures/panda/preview4.png",
    "armatures/panda/preview5.png",
    "armatures/01rabbit/preview.png",
    "armatures/02crab/preview.png",
    "armatures/03bat/preview.png",
    "armatures/04mushroom/preview.png",
    "armatures/05zombie/preview.png",
    "armatures/02bossturtle/preview.png",
    "armatures/04bosseagle/preview.png",
    "newHandGuide/1.png",
    "newHandGuide_frame6.png",
    "store/9005.png",
    "store/9006.png",
    "gold_icon.png",
    "salve_icon.png",
    "salve3_icon.png",
    "img_joystick_bg.png",
    "img_joystick.png",
    "moregame.png",
    "accept.png",
    "ui/btn_green_confirm.png",
    "ui/btn_orange_strengthen.png",
    "ui/panel_medium.png",
    "fonts/damage_normal.png",
    "fonts/damage_critical.png",
    "fonts/combat_num.png",
    "fonts/gold_num.png",
    "battleView/bg_1_1.png",
    "battleView/bg_2_1.png",
    "battleView/bg_3_1.png",
    "battleView/bg_4_1.png",
    "battleView/bg_5_1.png",
    "battleView/bg_6_1.png",
    "battleView/bg_7_1.png",
    "battleView/bg_8_1.png",
};

// Holds plain pointers and frees nothing itself; writeSheetOf owns both surfaces and destroys them
// after drawing. A null back means the picture is shown straight on the checkerboard.
struct Entry {
    std::string label;
    cairo_surface_t* surface;
    cairo_surface_t* back = nullptr;
};

// Lays the entries out row by row, ten to a row, below a title strip 40 pixels high. Each cell is
// a 150 pixel square with a 22 pixel label strip under it.
bool drawSheet(const std::vector<Entry>& entries, const std::string& file) {
    const int cell = 150, labelH = 22, cols = 10;
    // Rounds up so that a partly filled last row counts: 23 entries give (23 + 9) / 10 = 3 rows,
    // and a sheet 3 * 172 + 40 = 556 pixels high.
    int rows = int((entries.size() + cols - 1) / cols);
    Canvas canvas(cols * cell, std::max(1, rows) * (cell + labelH) + 40);
    cairo_t* cr = canvas.cr();
    setColor(cr, Color::hex(0x3b4a36));
    cairo_paint(cr);
    TextStyle title;
    title.size = 20;
    title.fill = pal::kCream;
    text(cr, "熊猫人 · asset contact sheet", 12, 20, title, Align::Left);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The column is the remainder and the row the quotient: entry 12 lands in column 2 of row
        // 1, at x 300 and y 212.
        double x = double(i % cols) * cell, y = 40 + double(i / cols) * (cell + labelH);
        // checkerboard so transparent parts show
        for (int cy = 0; cy < 14; ++cy)
            for (int cx = 0; cx < 14; ++cx) {
                // Fourteen squares of 10 pixels cover 140, which leaves a 5 pixel margin on every
                // side of the cell. The scaling below uses the same 140 and 5, so change them
                // together.
                cairo_rectangle(cr, x + 5 + cx * 10, y + 5 + cy * 10, 10, 10);
                setColor(cr, ((cx + cy) % 2) ? Color::hex(0xd8d8d8) : Color::hex(0xf4f4f4));
                cairo_fill(cr);
            }
        cairo_surface_t* s = entries[i].surface;
        if (entries[i].back) { // battle segments are shown over their backdrop
            double bw = cairo_image_surface_get_width(entries[i].back);
            // The backdrop is fitted by width alone and then centred vertically: 700 by 300 gives
            // a scale of 0.2, a height of 60 and 40 pixels free above it.
            double kb = 140.0 / bw;
            cairo_save(cr);
            cairo_translate(cr, x + 5,
                            y + 5 + (140 - cairo_image_surface_get_height(entries[i].back) * kb) / 2);
            cairo_scale(cr, kb, kb);
            cairo_set_source_surface(cr, entries[i].back, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // Fits the picture into the 140 pixel square without distortion, enlarging it at most
        // twice. A 32 by 32 icon is drawn at 64 by 64, while 280 by 100 shrinks by half to 140 by
        // 50.
        double k = std::min({2.0, 140.0 / w, 140.0 / h});
        cairo_save(cr);
        // The move has to come before the scale, because it is given in sheet pixels and would
        // otherwise be multiplied by k. The surrounding save and restore keep both from reaching
        // the next cell.
        cairo_translate(cr, x + 5 + (140 - w * k) / 2, y + 5 + (140 - h * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        TextStyle ls;
        ls.size = 11;
        ls.fill = pal::kCream;
        std::string label = entries[i].label;
        text(cr, label, x + cell / 2.0, y + cell + 6, ls);
    }
    std::string bytes = canvas.png();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // False if the file could not be opened or the write reported an error; a failed open also
    // makes the write do nothing.
    return bool(out);
}

} // namespace

// Paths in files are relative to outDir, and their order is the order on the sheet. Pictures that
// cannot be read are skipped and the later ones move up, leaving no gap. Returns false without
// writing a file when none could be loaded.
bool writeSheetOf(const std::string& outDir, const std::vector<std::string>& files, const std::string& file) {
    std::vector<Entry> entries;
    for (const std::string& f : files) {
        fs::path p = fs::path(outDir) / f;
        cairo_surface_t* s = cairo_image_surface_create_from_png(p.string().c_str());
        // On failure cairo returns a surface in an error state, not null, so the status has to be
        // asked, and that surface is still released.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            continue;
        }
        // Long paths keep their end, which tells files apart better than the folder:
        // "partnerIcon/partnerquality/quality3.png" becomes "…rtnerquality/quality3.png".
        std::string label = f.size() > 26 ? "…" + f.substr(f.size() - 25) : f;
        cairo_surface_t* back = nullptr;
        size_t cut = f.rfind('_');
        // The rfind from position 0 tests for a prefix. Cutting at the last underscore leads from
        // "battleView/bg_1_1.png" to "battleView/bg_1_back.png"; a backdrop listed by itself gets
        // no second one.
        if (f.rfind("battleView/bg_", 0) == 0 && cut != std::string::npos &&
            f.find("_back") == std::string::npos) {
            std::string b = (fs::path(outDir) / (f.substr(0, cut) + "_back.png")).string();
            back = cairo_image_surface_create_from_png(b.c_str());
            // A missing backdrop is no error: the segment stays on the sheet without it.
            if (cairo_surface_status(back) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(back);
                back = nullptr;
            }
        }
        entries.push_back(Entry{label, s, back});
    }
    bool ok = !entries.empty() && drawSheet(entries, file);
    // Runs whether or not the sheet was written, so the surfaces are released on failure as well.
    for (Entry& e : entries) {
        cairo_surface_destroy(e.surface);
        if (e.back) cairo_surface_destroy(e.back);
    }
    return ok;
}

// Call it once the pictures are in outDir, since it reads them from disk and leaves out those it
// does not find.
bool writeContactSheet(const std::string& outDir, const std::string& file) {
    return writeSheetOf(outDir, std::vector<std::string>(std::begin(kSheet), std::end(kSheet)), file);
}

} // namespace assetgen
