// Jobs for the fighters: every body part as its own picture with a manifest of names, sizes and
// joints (for the skeleton files), an assembled preview, partner portraits and name plates, the
// dialogue portraits, and the textures of the effect armatures.
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Fighter.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Rng.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace assetgen {
namespace {

using namespace draw;
namespace pal = palette;

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
    return buf;
}

struct CutPart {
    std::string json;
    JobList::Output out;
};

// Cuts one part out tightly and describes it: anchor in the engine's convention (fractions of
// the picture, origin lower left), position of the joint relative to the figure's feet (y up).
CutPart cutPart(const std::string& folder, const FighterPart& p) {
    // tightPicture fills these in: the joint's place in the picture and the picture's size.
    // Dividing turns the joint into fractions, with y flipped: a joint 30 below the top of a
    // picture 40 high gives anchorY 0.25.
    double px = 0, py = 0;
    int w = 0, h = 0;
    std::string png = JobList::tightPicture(p.draw, 2, &px, &py, &w, &h);
    std::string path = folder + "/" + p.name + ".png";
    // Names and paths go into the JSON without escaping, so they must not contain quotes or
    // backslashes. p.y is negated because figures count y downward and the manifest upward.
    std::string json = "    {\"name\": \"" + p.name + "\", \"picture\": \"" + path +
                       "\", \"width\": " + std::to_string(w) + ", \"height\": " + std::to_string(h) +
                       ", \"anchorX\": " + num(px / w) + ", \"anchorY\": " + num(1.0 - py / h) +
                       ", \"x\": " + num(p.x) + ", \"y\": " + num(-p.y) + ", \"z\": " + std::to_string(p.z) +
                       "}";
    return CutPart{json, {path, png}};
}

// Turns a fighter into files: one picture for each part, a manifest.json that lists them in the
// same order, and a preview unless previewPath is empty. previewFigure replaces the fighter in the
// preview only; null means the fighter itself.
std::vector<JobList::Output> fighterOutputs(const Fighter& f, const std::string& previewPath,
                                            const Fighter* previewFigure) {
    std::vector<JobList::Output> outs;
    std::string parts;
    for (size_t i = 0; i < f.parts.size(); ++i) {
        CutPart c = cutPart(f.folder, f.parts[i]);
        parts += c.json + (i + 1 < f.parts.size() ? ",\n" : "\n");
        outs.push_back(std::move(c.out));
    }
    std::string manifest =
        "{\n  \"armature\": \"" + f.name +
        "\",\n  \"facing\": \"right\",\n  \"origin\": \"between the feet\",\n  \"parts\": [\n" + parts +
        "  ]\n}\n";
    outs.push_back({f.folder + "/manifest.json", manifest});
    if (!previewPath.empty()) {
        const Fighter& fig = previewFigure ? *previewFigure : f;
        outs.push_back({previewPath, JobList::tightPicture([&](cairo_t* cr) { paintFigure(cr, fig); }, 4,
                                                           nullptr, nullptr, nullptr, nullptr)});
    }
    return outs;
}

// Draws `paint` scaled to fit the box (x, y, w, h), centred, or bottom-aligned when asked.
void fitInto(cairo_t* cr, const std::function<void(cairo_t*)>& paint, double x, double y, double w, double h,
             bool bottom, double maxScale = 4) {
    // paint runs twice, here to find its ink and below to draw, so it has to give the same picture
    // both times.
    Canvas::Bounds b = Canvas::inkBounds(paint);
    // Nothing drawn means nothing to place, and the divisions below need sizes above zero.
    if (b.w <= 0 || b.h <= 0) return;
    // The tighter side decides: ink of 40 by 160 in a box of 80 by 80 gives min(2, 0.5, 4) = 0.5,
    // so it is drawn 20 wide and, when centred, starts 30 in from the left.
    double k = std::min({w / b.w, h / b.h, maxScale});
    cairo_save(cr);
    double ox = x + (w - b.w * k) / 2, oy = bottom ? y + h - b.h * k : y + (h - b.h * k) / 2;
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, k, k);
    // Transforms act on the drawing in reverse order: this one first moves the ink's corner to the
    // origin, then comes the scale, then the placement.
    cairo_translate(cr, -b.x, -b.y);
    paint(cr);
    cairo_restore(cr);
}

struct Boss {
    const char* armature;
    const char* nickname;
    Color tint;
};
// The position gives the number in the file names, 01 to 10, so reordering the rows would give
// icons to other bosses.
const Boss kBosses[10] = {
    {"01bosslion", "狮王", Color::hex(0x7fbf4a)},       {"01bosssheep", "羊咩", Color::hex(0x7fbf4a)},
    {"02bosssnake", "海蛇妹子", Color::hex(0x4aa8d8)},  {"02bossturtle", "龟爷", Color::hex(0x4aa8d8)},
    {"03bosspangolin", "川三甲", Color::hex(0xb08a5a)}, {"03bosssixfish", "阿螈", Color::hex(0xb08a5a)},
    {"04bosseagle", "小鹰", Color::hex(0x9ccbe8)},      {"04bossbear", "熊杯", Color::hex(0x9ccbe8)},
    {"05bossbigface", "暴食", Color::hex(0x8a6ab0)},    {"05bossgirl", "小女骸", Color::hex(0x8a6ab0)},
};

void portrait(cairo_t* cr, const Fighter& f, const Color& tint, int size) {
    double s = size;
    roundRect(cr, 2, 2, s - 4, s - 4, s * 0.18);
    fillRadial(cr, s * 0.45, s * 0.35, s * 0.75, tint.lighter(0.55), tint.darker(0.1), true);
    stroke(cr, pal::kOutline, 3);
    cairo_save(cr);
    roundRect(cr, 4, 4, s - 8, s - 8, s * 0.16);
    // Keeps the head inside the frame; the restore after it lifts the clip so the rim can be
    // painted in full.
    cairo_clip(cr);
    const FighterPart* head = findPart(f, "head");
    // A figure without a part called head gives just the tinted frame.
    if (head) fitInto(cr, head->draw, s * 0.08, s * 0.1, s * 0.84, s * 0.84, true);
    cairo_restore(cr);
    roundRect(cr, 2, 2, s - 4, s - 4, s * 0.18);
    stroke(cr, pal::kWoodLight, 1.5);
}

void namePlate(cairo_t* cr, const std::string& name, int w, int h) {
    roundRect(cr, 2, 2, w - 4, h - 4, h / 2.0 - 2);
    fillVertical(cr, 0, h, pal::kWoodLight, pal::kWood, true);
    stroke(cr, pal::kOutline, 2.5);
    TextStyle ts;
    // For a plate of 150 by 44 the size starts at 27.28 and drops by 1 until the name is at most
    // 126 wide. Outline and bold strokes are not part of that measure; the margin of 24 leaves
    // room for them.
    ts.size = fitSize(cr, name, h * 0.62, w - 24);
    ts.fill = pal::kCream;
    ts.outlineWidth = 2;
    ts.bold = true;
    text(cr, name, w / 2.0, h / 2.0, ts);
}

void qualityBadge(cairo_t* cr, int grade) {
    static const char* kGrade[6] = {"", "普", "优", "精", "传", "神"};
    // Grade 5 has a colour of its own, since the palette's quality table is used only up to 4.
    Color c = grade <= 4 ? pal::kQuality[grade] : pal::kRed;
    double w = 120, h = 44;
    roundRect(cr, 2, 2, w - 4, h - 4, 10);
    fillVertical(cr, 0, h, c.lighter(0.3), c.darker(0.2), true);
    stroke(cr, pal::kOutline, 2.5);
    circle(cr, 22, h / 2, 15);
    fillStroke(cr, pal::kCream, pal::kOutline, 2);
    TextStyle g;
    g.size = 18;
    g.fill = c.darker(0.3);
    g.bold = true;
    text(cr, kGrade[grade], 22, h / 2, g);
    for (int i = 0; i < grade; ++i) {
        // Five stars at grade 5 are centred from x 48 to 108, so with radius 7 the last ends at
        // 115, inside the plate's edge at 118.
        star(cr, 48 + i * 15, h / 2, 7, 3);
        fillStroke(cr, pal::kGold, pal::kOutline, 1.2);
    }
}

void dialogPortrait(cairo_t* cr, const Fighter& f, int w, int h) {
    // a soft ground shadow, then the figure standing on it
    ellipse(cr, w / 2.0, h - 10, w * 0.35, 9);
    setColor(cr, Color{0, 0, 0, 0.25});
    cairo_fill(cr);
    fitInto(
        cr, [&](cairo_t* c) { paintFigure(c, f); }, 10, 6, w - 20, h - 14, true);
}

// --- effect textures ----------------------------------------------------------------------------

using Paint = std::function<void(cairo_t*)>;

Paint spark(Color c) {
    return [c](cairo_t* cr) {
        star(cr, 0, 0, 30, 8, 8);
        fillRadial(cr, 0, 0, 30, pal::kWhite, c);
        star(cr, 0, 0, 14, 5, 4, 0.4);
        setColor(cr, pal::kWhite);
        cairo_fill(cr);
    };
}

// Returns a painter for a crescent that opens to the left. sweep is half the arc's angle in
// radians, so larger values wrap further around the origin.
Paint slash(double sweep, Color c) {
    return [=](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 60, -sweep, sweep);
        // The way back follows a smaller circle shifted 12 left, so the blade is 22 thick in the
        // middle, from x 38 to 60, and thins toward its ends.
        cairo_arc_negative(cr, -12, 0, 50, sweep * 0.9, -sweep * 0.9);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(-20, 0, 60, 0);
        // Only the red, green and blue of c are used: the inner side starts fully transparent and
        // the gradient reaches nearly opaque white at the outer edge.
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.95);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
}

// Lists the pictures of each effect armature as pairs of part name and painter, drawn around the
// joint at the origin. The order inside a list counts, since addFighterJobs turns it into z, back
// to front.
std::map<std::string, std::vector<std::pair<std::string, Paint>>> effectParts() {
    std::map<std::string, std::vector<std::pair<std::string, Paint>>> fx;
    fx["effect_hit"] = {{"spark", spark(pal::kOrange)}, {"ring", [](cairo_t* cr) {
                                                             circle(cr, 0, 0, 30);
                                                             stroke(cr, Color::hex(0xfff0b0, 0.9), 6);
                                                         }}};
    fx["effect_Giddy"] = {{"star", [](cairo_t* cr) {
                               star(cr, 0, 0, 12, 5);
                               fillStroke(cr, pal::kGold, pal::kOutline, 2);
                           }}};
    fx["panda_shadow"] = {{"shadow", [](cairo_t* cr) {
                               ellipse(cr, 0, 0, 34, 9);
                               // The gradient is a circle of radius 34 while the ellipse reaches
                               // only 9 up and down, so the shadow fades out sideways but still
                               // has about 0.33 alpha at its top and bottom.
                               fillRadial(cr, 0, 0, 34, Color{0, 0, 0, 0.45}, Color{0, 0, 0, 0.0});
                           }}};
    fx["panda_effect"] = {{"slash_1", slash(0.9, pal::kBambooLight)},
                          {"slash_2", slash(1.2, Color::hex(0x9fe8ff))},
                          {"slash_3", slash(1.5, pal::kGold)},
                          {"dust",
                           [](cairo_t* cr) {
                               // Five puffs in a shallow arc: the middle one has radius 10 at y 0,
                               // the outermost radius 6 at y -8. Each is filled by itself, so the
                               // overlaps come out denser.
                               for (int i = 0; i < 5; ++i) {
                                   circle(cr, -24 + i * 12, -std::abs(2 - i) * 4.0,
                                          10 - std::abs(2 - i) * 2.0);
                                   setColor(cr, Color::hex(0xd9c7a0, 0.8));
                                   cairo_fill(cr);
                               }
                           }},
                          {"glow",
                           [](cairo_t* cr) {
                               circle(cr, 0, 0, 40);
                               fillRadial(cr, 0, 0, 40, Color::hex(0xfff6c0, 0.95), Color::hex(0xffd040, 0));
                           }},
                          {"quake", [](cairo_t* cr) {
                               cairo_move_to(cr, -60, 0);
                               cairo_line_to(cr, -30, -6);
                               cairo_line_to(cr, -10, 4);
                               cairo_line_to(cr, 12, -5);
                               cairo_line_to(cr, 34, 3);
                               cairo_line_to(cr, 60, -2);
                               stroke(cr, pal::kOutline, 6);
                               ellipse(cr, 0, 0, 64, 14);
                               stroke(cr, Color::hex(0xc9a070, 0.7), 3);
                           }}};
    fx["other_effect"] = {
        {"lightning_ball",
         [](cairo_t* cr) {
             circle(cr, 0, 0, 26);
             fillRadial(cr, -6, -6, 30, pal::kWhite, Color::hex(0x3fa0ff, 0.6));
             // Built inside the painter from a fixed string, so each call starts over and does not
             // depend on earlier drawing.
             Rng rng("lightning");
             for (int i = 0; i < 6; ++i) {
                 double a = i * M_PI / 3 + rng.range(-0.3, 0.3);
                 cairo_move_to(cr, 10 * std::cos(a), 10 * std::sin(a));
                 cairo_line_to(cr, 22 * std::cos(a + 0.2), 22 * std::sin(a + 0.2));
                 cairo_line_to(cr, 32 * std::cos(a - 0.1), 32 * std::sin(a - 0.1));
             }
             stroke(cr, Color::hex(0xe0f4ff), 2.5);
         }},
        {"thunder",
         [](cairo_t* cr) {
             cairo_move_to(cr, 6, -80);
             cairo_line_to(cr, -10, -20);
             cairo_line_to(cr, 6, -24);
             cairo_line_to(cr, -8, 40);
             cairo_line_to(cr, 18, -30);
             cairo_line_to(cr, 2, -26);
             cairo_line_to(cr, 18, -80);
             cairo_close_path(cr);
             fillStroke(cr, Color::hex(0xfff6a0), Color::hex(0x3f7fff), 3);
         }},
        {"fireball",
         [](cairo_t* cr) {
             cairo_move_to(cr, 24, 0);
             cairo_curve_to(cr, 24, 24, -10, 26, -40, 6);
             cairo_curve_to(cr, -24, 2, -24, -2, -40, -6);
             cairo_curve_to(cr, -10, -26, 24, -24, 24, 0);
             fillRadial(cr, 8, 0, 40, Color::hex(0xfff4a0), Color::hex(0xf04a1a, 0.9), true);
             stroke(cr, Color::hex(0x9a2a10), 2);
         }},
        {"tornado",
         [](cairo_t* cr) {
             for (int i = 0; i < 6; ++i) {
                 // The rings shrink from half-width 40 at y -70 to 10 at y 0, and odd ones move 4
                 // to the right to give a swaying column.
                 double y = -70 + i * 14, w = 40 - i * 6;
                 ellipse(cr, (i % 2) * 4.0, y, w, 7);
                 stroke(cr, Color::hex(0xd8f0f0, 0.9), 4);
             }
         }},
        {"thorns",
         [](cairo_t* cr) {
             for (int i = 0; i < 4; ++i) {
                 double x = -30 + i * 20;
                 cairo_move_to(cr, x - 8, 0);
                 cairo_line_to(cr, x + 2, -40 - (i % 2) * 12);
                 cairo_line_to(cr, x + 8, 0);
                 cairo_close_path(cr);
                 fillStroke(cr, Color::hex(0x6a9a3a), pal::kOutline, 2.5);
             }
         }},
        {"rock",
         [](cairo_t* cr) {
             cairo_move_to(cr, -20, 10);
             cairo_line_to(cr, -24, -8);
             cairo_line_to(cr, -6, -20);
             cairo_line_to(cr, 18, -14);
             cairo_line_to(cr, 22, 8);
             cairo_line_to(cr, 4, 18);
             cairo_close_path(cr);
             fillVertical(cr, -20, 18, Color::hex(0xb8a890), Color::hex(0x6a5a48), true);
             stroke(cr, pal::kOutline, 3);
         }},
        {"beam",
         [](cairo_t* cr) {
             roundRect(cr, 0, -12, 240, 24, 12);
             fillVertical(cr, -12, 12, Color::hex(0xff7af0, 0.3), Color::hex(0xff7af0, 0.3), true);
             roundRect(cr, 0, -6, 240, 12, 6);
             setColor(cr, Color::hex(0xfff0ff, 0.95));
             cairo_fill(cr);
         }},
        {"heal",
         [](cairo_t* cr) {
             roundRect(cr, -8, -24, 16, 48, 5);
             roundRect(cr, -24, -8, 48, 16, 5);
             fillStroke(cr, pal::kHpGreen, pal::kOutline, 2.5);
         }},
        {"shield",
         [](cairo_t* cr) {
             circle(cr, 0, 0, 44);
             fillRadial(cr, 0, 0, 44, Color::hex(0x9fd8ff, 0.05), Color::hex(0x9fd8ff, 0.6), true);
             stroke(cr, Color::hex(0xe0f4ff, 0.9), 3);
         }},
        {"soundwave",
         [](cairo_t* cr) {
             for (int i = 0; i < 3; ++i) {
                 cairo_new_path(cr);
                 cairo_arc(cr, 0, 0, 20 + i * 14, -0.7, 0.7);
                 stroke(cr, Color::hex(0xfff0c0, 0.9 - i * 0.2), 5);
             }
         }},
        {"claw", [](cairo_t* cr) {
             for (int i = 0; i < 3; ++i) {
                 cairo_move_to(cr, -30 + i * 12, -30);
                 cairo_curve_to(cr, -10 + i * 12, -10, -10 + i * 12, 10, -26 + i * 12, 32);
             }
             stroke(cr, Color::hex(0xffffff, 0.95), 5);
         }}};
    fx["pandafire"] = {{"flame", [](cairo_t* cr) {
                            cairo_move_to(cr, 0, 40);
                            cairo_curve_to(cr, -40, 36, -34, -10, -10, -50);
                            cairo_curve_to(cr, -6, -20, 4, -20, 8, -34);
                            cairo_curve_to(cr, 36, -10, 40, 36, 0, 40);
                            cairo_close_path(cr);
                            fillVertical(cr, -50, 40, Color::hex(0xfff2a0), Color::hex(0xf0401a), true);
                            stroke(cr, Color::hex(0x8a2010), 3);
                        }}};
    fx["cri"] = {{"cri", [](cairo_t* cr) {
                      star(cr, 0, 0, 56, 30, 12);
                      fillRadial(cr, 0, 0, 56, Color::hex(0xfff4a0), Color::hex(0xf05a1a), true);
                      stroke(cr, pal::kOutline, 3);
                      TextStyle ts;
                      ts.size = 30;
                      ts.fill = pal::kWhite;
                      ts.outlineWidth = 3;
                      ts.outline = pal::kRedDark;
                      ts.bold = true;
                      text(cr, "暴击", 0, 0, ts);
                  }}};
    return fx;
}

} // namespace

// Registers the jobs in three steps: skins from allFighters, then portraits, plates and dialogue
// figures, then effect textures. The first loop also fills byName, which the second step reads, so
// it has to run first. Jobs hold copies of the figures they draw.
void addFighterJobs(JobList& jobs) {
    std::vector<Fighter> fighters = allFighters();
    std::map<std::string, Fighter> byName;
    for (const Fighter& f : fighters) {
        if (f.name == "panda") {
            // The set number is read from the last character of the folder, so a folder such as
            // armatures/panda/parts/set3 must end in one digit.
            int set = f.folder.back() - '0';
            Fighter hero = heroFigure(set, set);
            // The preview shows the hero dressed and armed with the same set, while the cut parts
            // come from f alone. The pointer refers to the closure's own copy of hero, which lives
            // as long as the call needs it.
            jobs.add(f.folder, [f, hero, set] {
                return fighterOutputs(f, "armatures/panda/preview" + std::to_string(set) + ".png", &hero);
            });
            if (set == 1) byName["panda"] = hero;
            continue;
        }
        // Weapon skins get no preview of their own and no entry in byName.
        if (f.name == "panda_weapon") {
            jobs.add(f.folder, [f] { return fighterOutputs(f, "", nullptr); });
            continue;
        }
        byName[f.name] = f;
        std::string preview = "armatures/" + f.name + "/preview.png";
        jobs.add(f.folder, [f, preview] { return fighterOutputs(f, preview, nullptr); });
    }
    for (int i = 0; i < 10; ++i) {
        const Boss& b = kBosses[i];
        char id[8];
        std::snprintf(id, sizeof id, "%02d", i + 1);
        // Subscripting the map adds an empty Fighter for an unknown name, which would give a bare
        // frame here, so the table and allFighters must agree.
        Fighter f = byName[b.armature];
        Color tint = b.tint;
        std::string nick = b.nickname;
        jobs.picture(std::string("partnerIcon/boss") + id + "icon.png", 96, 96,
                     [f, tint](cairo_t* cr) { portrait(cr, f, tint, 96); });
        jobs.picture(std::string("partnerIcon/boss") + id + "name.png", 150, 44,
                     [nick](cairo_t* cr) { namePlate(cr, nick, 150, 44); });
        jobs.picture(std::string("Dialog/") + b.armature + ".png", 260, 300,
                     [f](cairo_t* cr) { dialogPortrait(cr, f, 260, 300); });
    }
    for (int q = 1; q <= 5; ++q)
        jobs.picture("partnerIcon/partnerquality/quality" + std::to_string(q) + ".png", 120, 44,
                     [q](cairo_t* cr) { qualityBadge(cr, q); });
    Fighter panda = byName["panda"], small = byName["smallpanda"];
    jobs.picture("Dialog/panda.png", 260, 300, [panda](cairo_t* cr) { dialogPortrait(cr, panda, 260, 300); });
    jobs.picture("Dialog/smallpanda.png", 260, 300,
                 [small](cairo_t* cr) { dialogPortrait(cr, small, 260, 300); });
    jobs.picture("battle/hero_head.png", 96, 96,
                 [panda](cairo_t* cr) { portrait(cr, panda, pal::kBamboo, 96); });

    for (auto& [name, parts] : effectParts()) {
        std::string folder = "armatures/" + name + "/parts";
        // Structured bindings cannot be captured by a lambda in C++17, so plain copies are made
        // for the job.
        std::string armature = name;
        auto list = parts;
        jobs.add(folder, [folder, armature, list] {
            // Each effect becomes a Fighter whose parts share the origin as place, with z counting
            // up from 0, so that fighterOutputs can cut it and write its manifest like those of
            // the figures. No preview is made.
            Fighter f{armature, folder, {}};
            int z = 0;
            for (auto& [n, paint] : list)
                f.parts.push_back({n, 0, 0, z++, paint});
            return fighterOutputs(f, "", nullptr);
        });
    }
}

} // namespace assetgen
