// The fighters' looks: every monster, boss and hero skin as separate body parts in one cartoon
// style (thick dark outlines, soft vertical shading, big friendly eyes), facing right.
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Fighter.h"
#include "tools/assetgen/Palette.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace assetgen {
namespace {

using namespace draw;
namespace pal = palette;

// Selects more than the ears. In drawHead, Cap and Leaves also replace the head shape, lower the
// eyes and mouth and drop the muzzle, while Bow is painted on top after the head. None, Cap,
// Leaves and Bow have nothing to draw behind the head, so they take the default case there.
enum class Ears { None, Round, Long, Pointy, Horns, Mane, Gills, Cap, Leaves, Bow, Crest, Hair };
// Beak and Grin have their own cases in drawHead and so get no muzzle. The other four share the
// default case, which paints muzzle and nose first and then picks the mouth line.
enum class Mouth { Smile, Fangs, Beak, Grin, Sad, Open };
// Paw and Bone share the default branch of drawArm, the one that can wear a sleeve. Wing and
// Branch draw their own outline and ignore the outfit.
enum class Arms { Paw, Wing, Branch, Bone };
// None is tested in biped, which then adds no tail part, so drawTail is not reached for it.
enum class Tail { None, Tuft, Puff, Long, Fin, Scaly, Stub };
// The value also reaches beyond the torso: Dress makes biped leave out both legs and ends drawBody
// early, and Stitches adds a scar to the head. Shell is painted before the torso and Wool after
// it. Plain has no case of its own and leaves a bare torso.
enum class Deco { Belly, Wool, Shell, Scales, Bark, Stitches, Dress, Feathers, Plain, Stem };

// Everything the biped drawing functions need to know about one character. The colours are roles,
// not fixed places: accent, for instance, becomes the shell, the mane, the mushroom cap, the skirt
// or the torn shirt depending on the other fields. Looks are copied into the drawing closures, so
// changing one after calling biped has no effect on that fighter.
struct Look {
    Color fur, limbs, belly, accent;
    // Sizes are in drawing units. The part functions express nearly every coordinate as a fraction
    // of these, which is why scaled can resize a whole creature by multiplying them. Absolute
    // numbers in the part functions, such as thin line widths, stay the same at any size.
    double headR = 26, bodyW = 44, bodyH = 40, armLen = 30, armW = 13, legLen = 22, legW = 15;
    // Width of the main outline. It is kept apart from the sizes because scaled lets it grow more
    // slowly than the body.
    double line = 3;
    Ears ears = Ears::Round;
    Mouth mouth = Mouth::Smile;
    Arms arms = Arms::Paw;
    Tail tail = Tail::None;
    Deco deco = Deco::Belly;
    bool patches = false; // panda eye patches
    // Adds two slanted brows above the eyes. The look helper in allFighters switches this on, so
    // gentle creatures have to switch it off again.
    bool angry = false;
    bool pale = false; // ghostly eyes
    // Tested as a yes or no value first, so 0 means undressed. Any other number puts on clothes,
    // and numbers outside 2 to 5 get the same set as 1.
    int outfit = 0;    // hero armour set 1-5
};

const Color kOut = pal::kOutline;

// Paints the current path in the house style and outlines it. y0 and y1 are the top and bottom of
// the shading in the current coordinates, lighter at y0 and darker at y1; they should roughly
// match the extent of the path but do not clip it. The true flag is what callers here pass
// whenever the same path is stroked straight after the fill.
void shape(cairo_t* cr, const Look& l, const Color& c, double y0, double y1) {
    fillVertical(cr, y0, y1, c.lighter(0.18), c.darker(0.1), true);
    stroke(cr, kOut, l.line);
}

// --- hero outfits --------------------------------------------------------------------------------

struct Outfit {
    // The order of the fields matters, because outfitOf fills them by position: four colours, then
    // the boots switch, then the coat length.
    Color coat, trim, pants, boots;
    // Decides whether drawLeg paints boots at all. The boots colour is read only when this is
    // true, so a set can carry a colour and still show bare feet.
    bool boots_ = false;
    double coatLen = 0; // how far the coat reaches below the waist
};

// Looks up the clothes of one armour set. The leg, arm, body and head functions each call it on
// their own while drawing, so the separate parts agree in colour without sharing any state. Set 1
// and every number not listed fall to the default row.
Outfit outfitOf(int set) {
    switch (set) {
    case 2:
        return {Color::hex(0x3b2f4a),
                Color::hex(0x9a86c0),
                Color::hex(0x2a2433),
                Color::hex(0x1e1a24),
                false,
                12};
    case 3:
        return {
            Color::hex(0xeaf4fb), Color::hex(0x5f9fd4), Color::hex(0x9fc3e0), Color::hex(0x6b4a2c), true, 8};
    case 4:
        return {
            Color::hex(0xb7c1cc), Color::hex(0x7e4fb0), Color::hex(0x56466e), Color::hex(0x8b96a3), true, 4};
    case 5:
        return {Color::hex(0xf07a2a), pal::kGold, Color::hex(0x9a3518), Color::hex(0x5a2a12), true, 10};
    default:
        return {
            Color::hex(0xc9392f), Color::hex(0x7a4a25), Color::hex(0x5b3a22), Color::hex(0x3b2616), false, 4};
    }
}

// --- parts of a biped ---------------------------------------------------------------------------

void drawLeg(cairo_t* cr, const Look& l, bool front) {
    // The back limb is darkened so that it reads as lying further away than the front one. The
    // clothes below get the same treatment.
    Color c = front ? l.limbs : l.limbs.darker(0.15);
    double w = l.legW, len = l.legLen;
    roundRect(cr, -w / 2, -4, w, len + 4 - w * 0.2, w * 0.45);
    shape(cr, l, c, -4, len);
    ellipse(cr, w * 0.22, len - w * 0.25, w * 0.72, w * 0.4);
    shape(cr, l, c.darker(0.05), len - w * 0.6, len);
    // Clothes go over the finished leg, trousers first and boots last, so the boots cover the
    // foot. For the hero's leg length of 20 the trouser rectangle ends at y 7 and the boot shaft
    // starts at 11.
    if (l.outfit) {
        Outfit o = outfitOf(l.outfit);
        roundRect(cr, -w / 2 - 1, -4, w + 2, len * 0.55, w * 0.4);
        shape(cr, l, front ? o.pants : o.pants.darker(0.15), -4, len * 0.5);
        if (o.boots_) {
            roundRect(cr, -w / 2 - 1, len * 0.55, w + 2, len * 0.3, 3);
            ellipse(cr, w * 0.22, len - w * 0.25, w * 0.75, w * 0.42);
            shape(cr, l, front ? o.boots : o.boots.darker(0.15), len * 0.5, len);
        }
    }
}

// Draws one arm with the shoulder at the origin, hanging down positive y before the rotation.
// Cairo's positive angles turn clockwise on screen because y grows downwards, so -0.25 swings the
// front hand forward to the right and 0.15 swings the back hand to the left.
void drawArm(cairo_t* cr, const Look& l, bool front) {
    Color c = front ? l.limbs : l.limbs.darker(0.18);
    double w = l.armW, len = l.armLen;
    cairo_save(cr);
    // heroFigure repeats the angle 0.25 to find the paw for the weapon. Change the front angle in
    // both places, or the staff will float away from the hand.
    cairo_rotate(cr, front ? -0.25 : 0.15);
    switch (l.arms) {
    case Arms::Wing: {
        cairo_move_to(cr, -w * 0.4, -4);
        cairo_curve_to(cr, -w * 1.6, len * 0.3, -w * 1.3, len * 0.9, -w * 0.2, len * 1.15);
        // Cuts the wing's lower edge into four feather tips, back to front, each a tip followed by
        // a notch. With width 13 and length 30, the first tip is at (-1.3, 34.5) with its notch at
        // (3.25, 28.5), and the last tip is at (14.3, 30.9) with its notch at (18.85, 25.5).
        for (int i = 0; i < 4; ++i) {
            // Dividing by 3.0 keeps the fraction; an integer 3 would give 0 for the first three
            // tips and stack them on each other.
            double t = i / 3.0;
            cairo_line_to(cr, -w * 0.1 + t * w * 1.2, len * (1.15 - t * 0.12));
            cairo_line_to(cr, t * w * 1.2 + w * 0.25, len * (0.95 - t * 0.1));
        }
        cairo_curve_to(cr, w * 1.4, len * 0.6, w * 1.0, len * 0.1, w * 0.4, -4);
        cairo_close_path(cr);
        shape(cr, l, c, -4, len * 1.2);
        // Three feather lines fan out from one point. They are gathered into one path and stroked
        // together after the loop, half transparent so they stay fainter than the outline.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 0, len * 0.25);
            cairo_line_to(cr, -w * 0.5 + i * w * 0.6, len * 0.9);
        }
        stroke(cr, kOut.alpha(0.5), 1.5);
        break;
    }
    case Arms::Branch: {
        cairo_move_to(cr, -w * 0.35, -3);
        cairo_line_to(cr, -w * 0.2, len);
        cairo_line_to(cr, w * 0.25, len);
        cairo_line_to(cr, w * 0.35, -3);
        cairo_close_path(cr);
        shape(cr, l, c, -3, len);
        // Each twig is stroked twice along the same line, first dark and wide, then narrower in
        // the limb colour. The dark pass is wider by l.line, which leaves a border of half that on
        // either side, 1.5 units at the default 3. This gives an outline to something that is a
        // mere line and has no area to fill.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, 0, len * 0.8);
            cairo_line_to(cr, s * w * 0.9, len * 1.15);
            stroke(cr, kOut, w * 0.35 + l.line);
            cairo_move_to(cr, 0, len * 0.8);
            cairo_line_to(cr, s * w * 0.9, len * 1.15);
            stroke(cr, c, w * 0.35);
        }
        ellipse(cr, w * 0.3, len * 0.45, w * 0.7, w * 0.45);
        shape(cr, l, l.accent, len * 0.3, len * 0.6);
        break;
    }
    // Handles Paw and Bone. The hand circle is painted after the forearm so that it covers the
    // rounded end. At width 13 and length 30 the forearm ends at 23.5 while the hand reaches from
    // about 17.4 to 33.5.
    default: {
        roundRect(cr, -w / 2, -w / 2, w, len, w / 2);
        shape(cr, l, c, -w / 2, len);
        circle(cr, 0, len - w * 0.35, w * 0.62);
        shape(cr, l, (l.arms == Arms::Bone) ? Color::hex(0xe8e2d0) : c.darker(0.05), len - w, len + w * 0.3);
        if (l.arms == Arms::Bone) { // bony fingers
            // Three finger strokes, spreading slightly because the lower x factor 0.35 is larger
            // than the upper 0.3.
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, i * w * 0.3, len);
                cairo_line_to(cr, i * w * 0.35, len + w * 0.5);
            }
            stroke(cr, kOut, 2);
        }
        // The sleeve and then its trim go over the arm, leaving the hand bare. The sleeve is wider
        // than the arm by 2 units on either side, so the fur does not show along its edges.
        if (l.outfit) {
            Outfit o = outfitOf(l.outfit);
            roundRect(cr, -w / 2 - 2, -w / 2 - 1, w + 4, len * 0.62, w / 2);
            shape(cr, l, front ? o.coat : o.coat.darker(0.15), -w / 2, len * 0.6);
            roundRect(cr, -w / 2 - 2, len * 0.45, w + 4, 5, 2);
            shape(cr, l, o.trim, len * 0.45, len * 0.5);
        }
        break;
    }
    }
    cairo_restore(cr);
}

// Draws the torso with the hip line at the origin and the body rising to about -h. The order is
// the layering: shell, torso, markings, fleece, shoulder band, then clothes. The Dress branch
// returns early, so a dressed look gets neither band nor outfit.
void drawBody(cairo_t* cr, const Look& l) {
    double w = l.bodyW, h = l.bodyH;
    // The shell is painted before the torso and shifted to the left, so the torso covers its front
    // edge and the rest shows behind a body that faces right.
    if (l.deco == Deco::Shell) { // shell on the back
        ellipse(cr, -w * 0.22, -h * 0.55, w * 0.55, h * 0.6);
        shape(cr, l, l.accent, -h * 1.15, 0);
        // Three shell plates climb up and a little forward. For a body height of 64, which is the
        // turtle after scaling, their centres lie at -19.2, -35.2 and -51.2.
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, -w * 0.35 + i * w * 0.1, -h * (0.3 + i * 0.25));
            cairo_new_path(cr);
            // Walks the six corners of a hexagon in steps of 60 degrees. The first corner starts
            // the path and the close joins the sixth back to it.
            for (int k = 0; k < 6; ++k) {
                double a = k * M_PI / 3;
                double x = w * 0.12 * std::cos(a), y = w * 0.12 * std::sin(a);
                k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            fillStroke(cr, l.accent.lighter(0.25), kOut, 2);
            cairo_restore(cr);
        }
    }
    // The skirt stands in for the whole torso. Its hem dips below the hip line, and biped adds no
    // legs for the same Deco value, so the two checks belong together.
    if (l.deco == Deco::Dress) {
        cairo_move_to(cr, -w * 0.3, -h * 0.95);
        cairo_line_to(cr, w * 0.3, -h * 0.95);
        cairo_line_to(cr, w * 0.62, h * 0.05);
        cairo_curve_to(cr, w * 0.2, h * 0.18, -w * 0.2, h * 0.18, -w * 0.62, h * 0.05);
        cairo_close_path(cr);
        shape(cr, l, l.accent, -h, h * 0.1);
        // Five lace circles from -0.5w to 0.5w, painted after the skirt so that they sit on its
        // hem.
        for (int i = 0; i < 5; ++i) {
            circle(cr, -w * 0.5 + i * w * 0.25, h * 0.06, w * 0.09);
            fillStroke(cr, pal::kCream, kOut, 1.5);
        }
        return;
    }
    // The vertical radius is 2 units more than half the height, so the ellipse runs from -h - 2 to
    // 2. The extra keeps it overlapping the legs below and the head above.
    ellipse(cr, 0, -h * 0.5, w / 2, h / 2 + 2);
    shape(cr, l, l.fur, -h, 2);
    // Markings that lie directly on the torso. Plain, Shell and Wool take the default case; Shell
    // is already done and Wool follows below.
    switch (l.deco) {
    case Deco::Belly:
        ellipse(cr, w * 0.1, -h * 0.42, w * 0.3, h * 0.34);
        shape(cr, l, l.belly, -h * 0.8, 0);
        break;
    // Nine scales in three rows. The odd row is moved by 0.1w so that the scales are staggered
    // like roof tiles; its first scale is at x -0.15w, y -0.49h.
    case Deco::Scales:
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) {
                double x = -w * 0.25 + k * w * 0.22 + (r % 2) * w * 0.1, y = -h * (0.25 + r * 0.24);
                // Starts a fresh sub-path, because cairo_arc would otherwise draw a straight line
                // from the current point to the start of the arc. The arc from 0 to pi is the
                // lower half of the circle, as y points down.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, w * 0.13, 0, M_PI);
                fillStroke(cr, l.accent, kOut, 2);
            }
        break;
    case Deco::Bark:
        // Four wavy grooves collected in one path and stroked once after the loop. Every x carries
        // the same i * w * 0.2, so the grooves are copies of one curve.
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, -w * 0.3 + i * w * 0.2, -h * 0.9);
            cairo_curve_to(cr, -w * 0.25 + i * w * 0.2, -h * 0.6, -w * 0.35 + i * w * 0.2, -h * 0.3,
                           -w * 0.3 + i * w * 0.2, -h * 0.05);
        }
        stroke(cr, l.fur.darker(0.35), 2);
        ellipse(cr, w * 0.1, -h * 0.45, w * 0.1, h * 0.12); // knot
        fillStroke(cr, l.fur.darker(0.3), kOut, 1.5);
        break;
    case Deco::Stitches:
        cairo_move_to(cr, -w * 0.3, -h * 0.75);
        cairo_line_to(cr, w * 0.3, -h * 0.3);
        stroke(cr, kOut, 2);
        // Puts four cross stitches on the seam, at 1/8, 3/8, 5/8 and 7/8 of its length. The 0.6w
        // and 0.45h are the seam's own width and height, so a moved seam needs new factors here.
        // The shirt that follows is painted over everything below -0.55h, leaving just the upper
        // part of the seam in view.
        for (int i = 0; i < 4; ++i) {
            double t = (i + 0.5) / 4;
            double x = -w * 0.3 + t * w * 0.6, y = -h * 0.75 + t * h * 0.45;
            cairo_move_to(cr, x - 3, y + 4);
            cairo_line_to(cr, x + 3, y - 4);
        }
        stroke(cr, kOut, 1.8);
        // torn shirt
        cairo_move_to(cr, -w * 0.48, -h * 0.55);
        cairo_line_to(cr, w * 0.48, -h * 0.55);
        cairo_line_to(cr, w * 0.45, -h * 0.05);
        cairo_line_to(cr, w * 0.25, -h * 0.15);
        cairo_line_to(cr, w * 0.05, 0);
        cairo_line_to(cr, -w * 0.15, -h * 0.14);
        cairo_line_to(cr, -w * 0.45, -h * 0.02);
        cairo_close_path(cr);
        shape(cr, l, l.accent, -h * 0.55, 0);
        break;
    case Deco::Feathers:
        ellipse(cr, w * 0.12, -h * 0.45, w * 0.28, h * 0.36);
        shape(cr, l, l.belly, -h * 0.8, 0);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, w * 0.0, -h * (0.25 + i * 0.18));
            cairo_curve_to(cr, w * 0.1, -h * (0.2 + i * 0.18), w * 0.2, -h * (0.2 + i * 0.18), w * 0.28,
                           -h * (0.25 + i * 0.18));
        }
        stroke(cr, l.belly.darker(0.3), 1.5);
        break;
    case Deco::Stem:
        ellipse(cr, w * 0.08, -h * 0.4, w * 0.25, h * 0.3);
        shape(cr, l, l.belly, -h * 0.7, 0);
        break;
    default:
        break;
    }
    if (l.deco == Deco::Wool) { // a fluffy fleece over the body, face of the belly left free
        // Ten puffs sit 36 degrees apart on an ellipse around the body's middle, and the larger
        // circle after the loop fills the centre. The puffs reach 0.56w sideways, beyond the
        // torso's 0.5w, which makes the fluffy edge. One shape call then shades them as a single
        // fleece.
        for (int i = 0; i < 10; ++i) {
            double a = i * 2 * M_PI / 10;
            circle(cr, w * 0.36 * std::cos(a), -h * 0.5 + h * 0.4 * std::sin(a), w * 0.2);
        }
        circle(cr, 0, -h * 0.5, w * 0.38);
        shape(cr, l, l.belly, -h * 1.05, 0);
        // Five wool curls in rows of three: i % 3 is the column and the integer division i / 3 the
        // row, so curls 0 to 2 are in the lower row and 3 and 4 in the upper. The arcs from pi to
        // 2 pi are the upper halves of their circles.
        for (int i = 0; i < 5; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, -w * 0.2 + (i % 3) * w * 0.2, -h * (0.3 + (i / 3) * 0.3), w * 0.07, M_PI, 2 * M_PI);
            stroke(cr, l.belly.darker(0.2), 1.5);
        }
    }
    // The clip keeps the oversized rectangle inside the torso ellipse, so the band follows the
    // body's curve. Clipping uses up the path and the fill covers the inner half of the torso's
    // outline, so after the restore the ellipse is built again and stroked. With an outfit the
    // band is skipped, since the coat covers the shoulders.
    if (l.patches && !l.outfit) { // the panda's black shoulder band
        cairo_save(cr);
        ellipse(cr, 0, -h * 0.5, w / 2, h / 2 + 2);
        cairo_clip(cr);
        roundRect(cr, -w, -h * 1.05, w * 2, h * 0.32, 6);
        setColor(cr, l.limbs);
        cairo_fill(cr);
        cairo_restore(cr);
        ellipse(cr, 0, -h * 0.5, w / 2, h / 2 + 2);
        stroke(cr, kOut, l.line);
    }
    // The coat is layered from bottom to top: coat, belly opening, belt, then the set's ornament.
    // The hem lies coatLen below the hip line, and the sides flare from 0.5w at the shoulder to
    // 0.56w at the hem.
    if (l.outfit) {
        Outfit o = outfitOf(l.outfit);
        double len = o.coatLen;
        cairo_move_to(cr, -w * 0.5, -h * 0.75);
        cairo_curve_to(cr, -w * 0.45, -h * 1.02, w * 0.45, -h * 1.02, w * 0.5, -h * 0.75);
        cairo_line_to(cr, w * 0.56, len);
        cairo_curve_to(cr, w * 0.2, len + 5, -w * 0.2, len + 5, -w * 0.56, len);
        cairo_close_path(cr);
        shape(cr, l, o.coat, -h, len);
        // open front showing the white belly
        cairo_move_to(cr, w * 0.02, -h * 0.95);
        cairo_line_to(cr, w * 0.34, -h * 0.95);
        cairo_line_to(cr, w * 0.3, -h * 0.1);
        cairo_line_to(cr, w * 0.06, -h * 0.1);
        cairo_close_path(cr);
        shape(cr, l, l.belly, -h, 0);
        roundRect(cr, -w * 0.55, -h * 0.2, w * 1.1, 7, 3);
        shape(cr, l, o.trim, -h * 0.2, -h * 0.1);
        // One ornament per armour set, painted last so that it lies over coat and belt. Set 1 has
        // no case of its own and gets the default badge, in step with outfitOf.
        switch (l.outfit) {
        case 2: // crow-feather shoulders
            for (int i = 0; i < 4; ++i) {
                ellipse(cr, -w * 0.4 + i * w * 0.25, -h * 0.9, 7, 4.5);
                fillStroke(cr, Color::hex(0x1e1a26), kOut, 1.5);
            }
            break;
        case 3: // padded lines
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, -w * 0.45, -h * (0.35 + i * 0.18));
                cairo_line_to(cr, 0, -h * (0.35 + i * 0.18));
            }
            stroke(cr, o.trim.alpha(0.8), 2);
            break;
        case 4: // breast plate
            roundRect(cr, -w * 0.4, -h * 0.85, w * 0.75, h * 0.45, 6);
            shape(cr, l, Color::hex(0xdfe6ee), -h * 0.85, -h * 0.4);
            circle(cr, 0, -h * 0.62, 4);
            fillStroke(cr, o.trim, kOut, 1.5);
            break;
        case 5: // golden trim and a fox-fur collar
            cairo_move_to(cr, -w * 0.5, -h * 0.8);
            cairo_curve_to(cr, -w * 0.2, -h * 1.1, w * 0.3, -h * 1.1, w * 0.5, -h * 0.8);
            // The collar is a stroke of 9 with a stroke of 6 on the same curve, which leaves a
            // dark rim of 1.5 on either side.
            stroke(cr, kOut, 9);
            cairo_move_to(cr, -w * 0.5, -h * 0.8);
            cairo_curve_to(cr, -w * 0.2, -h * 1.1, w * 0.3, -h * 1.1, w * 0.5, -h * 0.8);
            stroke(cr, Color::hex(0xfff1dc), 6);
            break;
        default: // rhino horn badge
            cairo_move_to(cr, -w * 0.22, -h * 0.45);
            cairo_curve_to(cr, -w * 0.22, -h * 0.65, -w * 0.1, -h * 0.72, -w * 0.02, -h * 0.75);
            cairo_curve_to(cr, -w * 0.08, -h * 0.6, -w * 0.06, -h * 0.5, -w * 0.04, -h * 0.45);
            cairo_close_path(cr);
            fillStroke(cr, pal::kCream, kOut, 1.5);
            break;
        }
    }
}

// Draws one eye centred on x, y with half-width r. Pupil and glint are moved to the right so that
// the fighter looks the way it faces. The pupil's right edge is at 0.3r + 0.58r = 0.88r, still
// inside the white. Apart from position and size only l.pale matters, so the hand-built creatures
// can pass an almost default Look.
void drawEye(cairo_t* cr, const Look& l, double x, double y, double r) {
    if (l.pale) {
        ellipse(cr, x, y, r * 1.05, r * 1.2);
        fillStroke(cr, Color::hex(0x1b1420), kOut, 1.5);
        circle(cr, x + r * 0.2, y - r * 0.1, r * 0.35);
        setColor(cr, Color::hex(0x9ff0ff));
        cairo_fill(cr);
        return;
    }
    ellipse(cr, x, y, r, r * 1.12);
    fillStroke(cr, pal::kWhite, kOut, 1.5);
    circle(cr, x + r * 0.3, y + r * 0.05, r * 0.58);
    setColor(cr, Color::hex(0x1b1420));
    cairo_fill(cr);
    circle(cr, x + r * 0.45, y - r * 0.2, r * 0.2);
    setColor(cr, pal::kWhite);
    cairo_fill(cr);
}

// Draws the head with the neck at the origin. The centre lies 0.95r up and the plain head has a
// vertical radius of 0.95r, so its chin touches y 0. The order is the layering: things behind the
// head, the head, cap or bow, face, and the hero's headgear over it all.
void drawHead(cairo_t* cr, const Look& l) {
    const double r = l.headR;
    const double cy = -r * 0.95; // head centre
    const double fx = r * 0.2;   // the face looks to the right
    // behind the head
    switch (l.ears) {
    case Ears::Round:
        for (int s : {-1, 1}) {
            circle(cr, s * r * 0.68 - r * 0.05, cy - r * 0.72, r * 0.32);
            shape(cr, l, l.limbs, cy - r, cy - r * 0.4);
        }
        break;
    case Ears::Long:
        // Each ear is drawn upright in its own rotated frame. The angles come out as -0.32 and
        // 0.12 radians rather than equal and opposite, so the pair leans back.
        for (int s : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, s * r * 0.35 - r * 0.1, cy - r * 0.8);
            cairo_rotate(cr, s * 0.22 - 0.1);
            ellipse(cr, 0, -r * 0.55, r * 0.24, r * 0.7);
            shape(cr, l, l.fur, -r * 1.25, 0);
            ellipse(cr, 0, -r * 0.55, r * 0.11, r * 0.5);
            setColor(cr, Color::hex(0xf4a9b8));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        break;
    case Ears::Pointy:
        for (int s : {-1, 1}) {
            double ex = s * r * 0.55 - r * 0.05;
            cairo_move_to(cr, ex - r * 0.3, cy - r * 0.5);
            cairo_line_to(cr, ex + s * r * 0.1, cy - r * 1.35);
            cairo_line_to(cr, ex + r * 0.3, cy - r * 0.55);
            cairo_close_path(cr);
            shape(cr, l, l.fur, cy - r * 1.35, cy - r * 0.5);
        }
        break;
    case Ears::Mane:
        cairo_new_path(cr);
        // Twenty-eight points make one full turn in steps of pi/14, alternating between 1.55r and
        // 1.18r, which gives fourteen spikes. An even number of points is needed for the zigzag to
        // close properly. The middle is moved 0.1r to the left, behind the face.
        for (int i = 0; i < 28; ++i) {
            double a = i * M_PI / 14;
            double rr = (i % 2 == 0) ? r * 1.55 : r * 1.18;
            double x = -r * 0.1 + rr * std::cos(a), y = cy + rr * std::sin(a) * 0.95;
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        shape(cr, l, l.accent, cy - r * 1.5, cy + r * 1.5);
        break;
    case Ears::Horns:
        // A filled disc with an open arc inside it reads as a curled horn. The arc stops at 1.7 pi
        // instead of closing, and the gap is what suggests the spiral.
        for (int s : {-1, 1}) {
            double ex = s * r * 0.72 - r * 0.05;
            cairo_new_path(cr);
            cairo_arc(cr, ex, cy - r * 0.35, r * 0.38, 0, 2 * M_PI);
            shape(cr, l, l.accent, cy - r * 0.75, cy);
            cairo_new_path(cr);
            cairo_arc(cr, ex, cy - r * 0.35, r * 0.18, 0, 1.7 * M_PI);
            stroke(cr, l.accent.darker(0.35), 2.5);
        }
        break;
    case Ears::Gills:
        for (int s : {-1, 1})
            for (int i = 0; i < 3; ++i) {
                // Gives the direction of each gill. On the right the three angles are -0.75, -0.3
                // and 0.15; on the left they are pi + 0.75, pi + 0.3 and pi - 0.15, the exact
                // mirror image. Each gill is a thin triangle opening 0.15 radians to either side,
                // with its root inside the head, which is painted over it.
                double a = (s > 0 ? -0.3 : M_PI + 0.3) + s * (i - 1) * 0.45;
                double bx = s * r * 0.85 - r * 0.05, by = cy - r * 0.1;
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + r * 0.75 * std::cos(a - 0.15 * s),
                              by + r * 0.75 * std::sin(a - 0.15 * s));
                cairo_line_to(cr, bx + r * 0.75 * std::cos(a + 0.15 * s),
                              by + r * 0.75 * std::sin(a + 0.15 * s));
                cairo_close_path(cr);
                shape(cr, l, l.accent, by - r, by + r);
            }
        break;
    case Ears::Crest:
        // Three overlapping feathers swept back to the left, the later ones lower and painted over
        // the earlier. The fur colour is darkened so that the crest stands out from the head.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -r * 0.4 - i * r * 0.15, cy - r * 0.7);
            cairo_curve_to(cr, -r * 0.9 - i * r * 0.2, cy - r * 1.1, -r * 1.2 - i * r * 0.1,
                           cy - r * 0.9 + i * r * 0.25, -r * 1.3, cy - r * 0.6 + i * r * 0.3);
            cairo_line_to(cr, -r * 0.5, cy - r * 0.3 + i * r * 0.1);
            cairo_close_path(cr);
            shape(cr, l, l.fur.darker(0.15), cy - r * 1.2, cy);
        }
        break;
    case Ears::Hair: // long hair falling down the back
        cairo_move_to(cr, r * 0.6, cy - r * 0.9);
        cairo_curve_to(cr, -r * 0.6, cy - r * 1.4, -r * 1.5, cy - r * 0.4, -r * 1.3, cy + r * 1.6);
        cairo_curve_to(cr, -r * 0.9, cy + r * 1.2, -r * 0.6, cy + r * 1.5, -r * 0.3, cy + r * 1.1);
        cairo_curve_to(cr, -r * 0.2, cy + r * 0.4, r * 0.2, cy, r * 0.6, cy - r * 0.9);
        cairo_close_path(cr);
        shape(cr, l, l.accent, cy - r * 1.2, cy + r * 1.6);
        break;
    default:
        break;
    }
    // the head itself
    if (l.ears == Ears::Cap) {
        // Under a cap the face is a narrower stalk in the belly colour, not the fur colour, and
        // its centre is lower to leave room for the cap.
        ellipse(cr, 0, cy + r * 0.15, r * 0.8, r * 0.75);
        shape(cr, l, l.belly, cy - r * 0.6, cy + r * 0.9);
    } else if (l.ears == Ears::Leaves) {
        // Seven leaf circles in steps of pi/6 from -pi to 0 cover the upper half of the head, both
        // ends included. The crown is shaded as one with the circle in the middle, and the face is
        // then painted over its lower part.
        for (int i = 0; i < 7; ++i) {
            double a = -M_PI + i * M_PI / 6;
            circle(cr, r * 0.95 * std::cos(a) - r * 0.05, cy - r * 0.1 + r * 0.8 * std::sin(a), r * 0.5);
        }
        circle(cr, 0, cy - r * 0.4, r * 0.8);
        shape(cr, l, l.accent, cy - r * 1.5, cy + r * 0.3);
        ellipse(cr, 0, cy + r * 0.1, r * 0.85, r * 0.8);
        shape(cr, l, l.fur, cy - r * 0.7, cy + r * 0.9);
    } else {
        ellipse(cr, 0, cy, r * 1.05, r * 0.95);
        shape(cr, l, l.fur, cy - r, cy + r);
    }
    // caps and hats on top
    if (l.ears == Ears::Cap) {
        // The cap follows the stalk so that its rim hangs over the face. The rim's lower edge
        // sinks to about cy in the middle, and the lowered eyes begin at about cy + 0.01r, just
        // beneath it.
        cairo_move_to(cr, -r * 1.45, cy - r * 0.15);
        cairo_curve_to(cr, -r * 1.4, cy - r * 1.6, r * 1.4, cy - r * 1.6, r * 1.45, cy - r * 0.15);
        cairo_curve_to(cr, r * 0.6, cy + r * 0.05, -r * 0.6, cy + r * 0.05, -r * 1.45, cy - r * 0.15);
        cairo_close_path(cr);
        shape(cr, l, l.accent, cy - r * 1.3, cy);
        // Cream spots given as x, y and radius in units of r. Only the first entry spells out
        // std::tuple: the list takes its element type from it, and the bare braces after it are
        // converted to that type.
        for (auto [dx, dy, rr] :
             {std::tuple{-0.6, -0.55, 0.22}, {0.25, -0.95, 0.25}, {0.85, -0.45, 0.17}, {-0.1, -0.4, 0.13}}) {
            circle(cr, r * dx, cy + r * dy, r * rr);
            fillStroke(cr, pal::kCream, kOut, 1.5);
        }
    }
    if (l.ears == Ears::Bow) {
        // Two triangles share the point where the knot goes. The knot is painted after them and
        // hides the place where they meet.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, r * 0.3, cy - r * 0.85);
            cairo_line_to(cr, r * 0.3 + s * r * 0.55, cy - r * 1.2);
            cairo_line_to(cr, r * 0.3 + s * r * 0.55, cy - r * 0.55);
            cairo_close_path(cr);
            fillStroke(cr, l.accent, kOut, 2);
        }
        circle(cr, r * 0.3, cy - r * 0.88, r * 0.14);
        fillStroke(cr, l.accent.darker(0.2), kOut, 1.5);
    }
    // face
    double eyeR = r * 0.17;
    // The patches are centred 0.36r to either side of fx, the same offsets as the ordinary eyes
    // further down, and are painted first so the eyes lie on them. Move one and the other has to
    // follow.
    if (l.patches) {
        for (int s : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, fx + s * r * 0.36, cy - r * 0.05);
            cairo_rotate(cr, s * 0.5);
            ellipse(cr, 0, 0, r * 0.22, r * 0.3);
            setColor(cr, l.limbs);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    // Cap and Leaves cover the upper face, so the eyes go below the centre there. The mouth height
    // makes the same test, and the two conditions have to stay alike.
    if (l.ears == Ears::Cap || l.ears == Ears::Leaves) {
        drawEye(cr, l, fx - r * 0.25, cy + r * 0.2, eyeR);
        drawEye(cr, l, fx + r * 0.3, cy + r * 0.2, eyeR);
    } else {
        drawEye(cr, l, fx - r * 0.36, cy - r * 0.08, eyeR);
        // The right eye is slightly larger, which helps the head look turned to that side.
        drawEye(cr, l, fx + r * 0.36, cy - r * 0.08, eyeR * 1.05);
    }
    if (l.angry) {
        // The sign s flips the slope, so both brows drop towards the nose. The left one runs from
        // cy - 0.42r to cy - 0.26r and the right one rises again by the same amount.
        for (int s : {-1, 1}) {
            double ex = fx + s * r * 0.36;
            cairo_move_to(cr, ex - r * 0.2, cy - r * 0.34 + s * r * 0.08);
            cairo_line_to(cr, ex + r * 0.2, cy - r * 0.34 - s * r * 0.08);
        }
        stroke(cr, kOut, 3);
    }
    double my = (l.ears == Ears::Cap || l.ears == Ears::Leaves) ? cy + r * 0.5 : cy + r * 0.35;
    switch (l.mouth) {
    case Mouth::Beak:
        cairo_move_to(cr, fx + r * 0.05, my - r * 0.25);
        cairo_curve_to(cr, fx + r * 0.8, my - r * 0.35, fx + r * 1.05, my - r * 0.05, fx + r * 0.85,
                       my + r * 0.2);
        cairo_curve_to(cr, fx + r * 0.6, my + r * 0.05, fx + r * 0.2, my + r * 0.15, fx + r * 0.05,
                       my - r * 0.25);
        cairo_close_path(cr);
        shape(cr, l, pal::kGold, my - r * 0.35, my + r * 0.2);
        break;
    // The teeth are six small triangles, 0.18r wide in steps of 0.22r, gathered in one path and
    // painted after the dark mouth.
    case Mouth::Grin: {
        cairo_move_to(cr, fx - r * 0.65, my - r * 0.05);
        cairo_curve_to(cr, fx - r * 0.4, my + r * 0.5, fx + r * 0.5, my + r * 0.5, fx + r * 0.75,
                       my - r * 0.05);
        cairo_close_path(cr);
        fillStroke(cr, Color::hex(0x5a1520), kOut, 2.5);
        for (int i = 0; i < 6; ++i) {
            double x = fx - r * 0.5 + i * r * 0.22;
            cairo_move_to(cr, x, my);
            cairo_line_to(cr, x + r * 0.09, my + r * 0.14);
            cairo_line_to(cr, x + r * 0.18, my);
        }
        fillStroke(cr, pal::kWhite, kOut, 1);
        break;
    }
    // Smile, Fangs, Sad and Open come here. Muzzle and nose are left out for Cap and Leaves, and
    // for pale faces.
    default: {
        // muzzle
        if (l.ears != Ears::Cap && l.ears != Ears::Leaves && !l.pale) {
            ellipse(cr, fx + r * 0.06, my - r * 0.08, r * 0.36, r * 0.24);
            // An outline with alpha 0 and width 0 makes this a plain fill, so the muzzle blends
            // into the face without a border.
            fillStroke(cr, l.belly.lighter(0.2), kOut.alpha(0.0), 0);
            ellipse(cr, fx + r * 0.08, my - r * 0.18, r * 0.12, r * 0.08);
            setColor(cr, Color::hex(0x2a1d1a));
            cairo_fill(cr);
        }
        // Fangs is the open mouth with two teeth added, so both share the dark oval.
        if (l.mouth == Mouth::Open || l.mouth == Mouth::Fangs) {
            ellipse(cr, fx + r * 0.08, my + r * 0.05, r * 0.16, r * 0.11);
            fillStroke(cr, Color::hex(0x7a1f2a), kOut, 1.8);
            if (l.mouth == Mouth::Fangs) {
                for (int s : {-1, 1}) {
                    cairo_move_to(cr, fx + r * 0.08 + s * r * 0.1, my - r * 0.04);
                    cairo_line_to(cr, fx + r * 0.08 + s * r * 0.06, my + r * 0.1);
                    cairo_line_to(cr, fx + r * 0.08 + s * r * 0.02, my - r * 0.04);
                }
                fillStroke(cr, pal::kWhite, kOut, 1);
            }
        } else if (l.mouth == Mouth::Sad) {
            cairo_move_to(cr, fx - r * 0.1, my + r * 0.1);
            cairo_curve_to(cr, fx, my - r * 0.02, fx + r * 0.15, my - r * 0.02, fx + r * 0.25, my + r * 0.1);
            stroke(cr, kOut, 2);
        } else {
            // The smile is two small bows that meet below the nose, drawn as one open line.
            cairo_move_to(cr, fx - r * 0.08, my - r * 0.02);
            cairo_curve_to(cr, fx - r * 0.02, my + r * 0.08, fx + r * 0.06, my + r * 0.06, fx + r * 0.08,
                           my - r * 0.04);
            cairo_curve_to(cr, fx + r * 0.1, my + r * 0.06, fx + r * 0.18, my + r * 0.08, fx + r * 0.24,
                           my - r * 0.02);
            stroke(cr, kOut, 2);
        }
        break;
    }
    }
    if (!l.pale) { // blush
        ellipse(cr, fx + r * 0.62, cy + r * 0.22, r * 0.14, r * 0.08);
        setColor(cr, Color::hex(0xf08aa0, 0.55));
        cairo_fill(cr);
    }
    if (l.deco == Deco::Stitches) { // a stitched scar
        cairo_move_to(cr, fx - r * 0.75, cy - r * 0.5);
        cairo_line_to(cr, fx - r * 0.35, cy - r * 0.75);
        stroke(cr, kOut, 1.8);
        for (int i = 0; i < 3; ++i) {
            double x = fx - r * 0.7 + i * r * 0.15, y = cy - r * 0.53 - i * r * 0.09;
            cairo_move_to(cr, x - 2, y - 3);
            cairo_line_to(cr, x + 2, y + 3);
        }
        stroke(cr, kOut, 1.5);
    }
    // the hero's headgear by armour set
    if (l.outfit) {
        // Headgear comes last so that it covers ears, head and face. The numbering follows
        // outfitOf: set 1 and any unlisted number take the default headband, which uses the coat
        // colour to match the clothes.
        Outfit o = outfitOf(l.outfit);
        switch (l.outfit) {
        case 2: // crow feather in a dark band
            roundRect(cr, -r * 1.0, cy - r * 0.7, r * 2.0, r * 0.24, r * 0.1);
            fillStroke(cr, Color::hex(0x2a2433), kOut, 2);
            cairo_move_to(cr, -r * 0.7, cy - r * 0.65);
            cairo_curve_to(cr, -r * 1.2, cy - r * 1.5, -r * 0.6, cy - r * 1.9, -r * 0.3, cy - r * 1.8);
            cairo_curve_to(cr, -r * 0.5, cy - r * 1.3, -r * 0.4, cy - r * 1.0, -r * 0.5, cy - r * 0.65);
            cairo_close_path(cr);
            fillStroke(cr, Color::hex(0x1e1a26), kOut, 2);
            break;
        case 3: // fur hat with an eagle feather
            cairo_move_to(cr, -r * 0.95, cy - r * 0.45);
            cairo_curve_to(cr, -r * 0.9, cy - r * 1.55, r * 0.9, cy - r * 1.55, r * 0.95, cy - r * 0.45);
            cairo_close_path(cr);
            shape(cr, l, o.trim, cy - r * 1.4, cy - r * 0.45);
            roundRect(cr, -r * 1.05, cy - r * 0.62, r * 2.1, r * 0.3, r * 0.15);
            shape(cr, l, Color::hex(0xf5efe4), cy - r * 0.62, cy - r * 0.32);
            cairo_move_to(cr, r * 0.5, cy - r * 1.1);
            cairo_curve_to(cr, r * 0.9, cy - r * 1.9, r * 1.3, cy - r * 1.8, r * 1.2, cy - r * 1.5);
            cairo_curve_to(cr, r * 1.0, cy - r * 1.4, r * 0.8, cy - r * 1.1, r * 0.6, cy - r * 0.9);
            cairo_close_path(cr);
            fillStroke(cr, pal::kWhite, kOut, 2);
            break;
        case 4: // helmet with a unicorn horn
            cairo_move_to(cr, -r * 1.0, cy - r * 0.3);
            cairo_curve_to(cr, -r * 1.0, cy - r * 1.3, r * 1.0, cy - r * 1.3, r * 1.0, cy - r * 0.3);
            cairo_line_to(cr, r * 0.75, cy - r * 0.35);
            cairo_curve_to(cr, r * 0.5, cy - r * 0.55, -r * 0.5, cy - r * 0.55, -r * 0.75, cy - r * 0.35);
            cairo_close_path(cr);
            shape(cr, l, Color::hex(0xc9d2dc), cy - r * 1.2, cy - r * 0.3);
            cairo_move_to(cr, r * 0.05, cy - r * 0.95);
            cairo_line_to(cr, r * 0.45, cy - r * 1.9);
            cairo_line_to(cr, r * 0.45, cy - r * 0.85);
            cairo_close_path(cr);
            fillStroke(cr, Color::hex(0xf1e7ff), kOut, 2);
            break;
        case 5: // golden crown with a flame
            cairo_move_to(cr, -r * 0.7, cy - r * 0.7);
            cairo_line_to(cr, -r * 0.75, cy - r * 1.25);
            cairo_line_to(cr, -r * 0.35, cy - r * 0.98);
            cairo_line_to(cr, 0, cy - r * 1.45);
            cairo_line_to(cr, r * 0.35, cy - r * 0.98);
            cairo_line_to(cr, r * 0.75, cy - r * 1.25);
            cairo_line_to(cr, r * 0.7, cy - r * 0.7);
            cairo_close_path(cr);
            shape(cr, l, pal::kGold, cy - r * 1.45, cy - r * 0.7);
            circle(cr, 0, cy - r * 0.9, r * 0.1);
            fillStroke(cr, pal::kRed, kOut, 1.5);
            break;
        default: // red headband
            roundRect(cr, -r * 1.02, cy - r * 0.62, r * 2.04, r * 0.24, r * 0.1);
            fillStroke(cr, o.coat, kOut, 2);
            cairo_move_to(cr, -r * 0.95, cy - r * 0.5);
            cairo_curve_to(cr, -r * 1.3, cy - r * 0.6, -r * 1.45, cy - r * 0.2, -r * 1.5, cy - r * 0.05);
            stroke(cr, kOut, 6);
            cairo_move_to(cr, -r * 0.95, cy - r * 0.5);
            cairo_curve_to(cr, -r * 1.3, cy - r * 0.6, -r * 1.45, cy - r * 0.2, -r * 1.5, cy - r * 0.05);
            stroke(cr, o.coat, 3);
            break;
        }
    }
}

// Draws the tail with its root at the origin, reaching to the left because the fighter faces
// right. biped gives this part z 0, below the body, so the root is hidden under the torso.
void drawTail(cairo_t* cr, const Look& l) {
    switch (l.tail) {
    case Tail::Tuft:
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -l.bodyW * 0.5, l.bodyH * 0.1, -l.bodyW * 0.6, -l.bodyH * 0.5, -l.bodyW * 0.7,
                       -l.bodyH * 0.6);
        // The tail is a line, so its outline comes from a wide dark stroke under a narrower
        // coloured one; 7 under 4 leaves 1.5 on either side. These widths do not follow the body
        // scale, although the length does.
        stroke(cr, kOut, 7);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -l.bodyW * 0.5, l.bodyH * 0.1, -l.bodyW * 0.6, -l.bodyH * 0.5, -l.bodyW * 0.7,
                       -l.bodyH * 0.6);
        stroke(cr, l.fur, 4);
        circle(cr, -l.bodyW * 0.72, -l.bodyH * 0.65, l.bodyW * 0.12);
        shape(cr, l, l.accent, -l.bodyH * 0.8, -l.bodyH * 0.5);
        break;
    case Tail::Puff:
        circle(cr, -2, 0, l.bodyW * 0.18);
        shape(cr, l, l.belly, -l.bodyW * 0.2, l.bodyW * 0.2);
        break;
    case Tail::Long:
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -l.bodyW * 0.6, 0, -l.bodyW * 0.4, -l.bodyH * 0.9, -l.bodyW * 0.75,
                       -l.bodyH * 0.95);
        stroke(cr, kOut, 10);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -l.bodyW * 0.6, 0, -l.bodyW * 0.4, -l.bodyH * 0.9, -l.bodyW * 0.75,
                       -l.bodyH * 0.95);
        stroke(cr, l.fur, 6);
        break;
    case Tail::Fin:
        cairo_move_to(cr, 4, -l.bodyH * 0.15);
        cairo_curve_to(cr, -l.bodyW * 0.5, -l.bodyH * 0.4, -l.bodyW * 0.9, -l.bodyH * 0.1, -l.bodyW * 1.0,
                       l.bodyH * 0.25);
        cairo_curve_to(cr, -l.bodyW * 0.6, l.bodyH * 0.2, -l.bodyW * 0.3, l.bodyH * 0.25, 4, l.bodyH * 0.15);
        cairo_close_path(cr);
        shape(cr, l, l.fur, -l.bodyH * 0.4, l.bodyH * 0.25);
        break;
    case Tail::Scaly:
        cairo_move_to(cr, 4, -l.bodyH * 0.2);
        cairo_curve_to(cr, -l.bodyW * 0.6, -l.bodyH * 0.2, -l.bodyW * 0.9, l.bodyH * 0.1, -l.bodyW * 1.05,
                       l.bodyH * 0.4);
        cairo_curve_to(cr, -l.bodyW * 0.6, l.bodyH * 0.3, -l.bodyW * 0.3, l.bodyH * 0.2, 4, l.bodyH * 0.2);
        cairo_close_path(cr);
        shape(cr, l, l.accent, -l.bodyH * 0.3, l.bodyH * 0.4);
        // Three bands across the tail, each further out. The added i * 4 and i * 3 move them
        // downwards to follow the droop of the tail.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -l.bodyW * (0.2 + i * 0.22), -l.bodyH * 0.15 + i * 4);
            cairo_line_to(cr, -l.bodyW * (0.25 + i * 0.22), l.bodyH * 0.18 + i * 3);
        }
        stroke(cr, kOut.alpha(0.6), 2);
        break;
    case Tail::Stub:
        circle(cr, -2, 0, l.bodyW * 0.12);
        shape(cr, l, l.fur.darker(0.1), -l.bodyW * 0.12, l.bodyW * 0.12);
        break;
    default:
        break;
    }
}

// Turns a Look into a fighter made of separately placed parts. Coordinates have the ground at y 0
// and up as negative, and each part's x and y is the joint its draw function takes as origin. With
// the default sizes the hip is at -22, the shoulder at -53.2 and the neck at -56.4. Since all
// joints derive from the Look, changing legLen or bodyH moves everything above along with it.
Fighter biped(const std::string& name, const std::string& folder, const Look& l) {
    Fighter f{name, folder, {}};
    double hipY = -l.legLen;
    double shoulderY = hipY - l.bodyH * 0.78;
    // Appends one part. The closures passed in capture l by value, which is necessary: callers
    // pass temporaries, and the drawing may happen long after biped has returned. The z values run
    // from the tail at 0 to the front arm at 7, higher ones being painted later.
    auto add = [&](const char* part, double x, double y, int z, std::function<void(cairo_t*)> draw) {
        f.parts.push_back(FighterPart{part, x, y, z, std::move(draw)});
    };
    if (l.tail != Tail::None)
        add("tail", -l.bodyW * 0.4, hipY - l.bodyH * 0.22, 0, [l](cairo_t* cr) { drawTail(cr, l); });
    add("arm_back", -l.bodyW * 0.2, shoulderY, 1, [l](cairo_t* cr) { drawArm(cr, l, false); });
    // A dress hides the legs, so neither leg part exists for such a look. Code that looks up legs
    // by name must expect a null result from findPart.
    if (l.deco != Deco::Dress)
        add("leg_back", -l.bodyW * 0.17, hipY + 2, 2, [l](cairo_t* cr) { drawLeg(cr, l, false); });
    add("body", 0, hipY, 4, [l](cairo_t* cr) { drawBody(cr, l); });
    if (l.deco != Deco::Dress)
        add("leg_front", l.bodyW * 0.17, hipY + 2, 5, [l](cairo_t* cr) { drawLeg(cr, l, true); });
    // The neck is placed below the top of the torso, so head and body overlap and no gap opens
    // when they are drawn apart. At body height 40 the torso's top is at -42 and the neck at -34.4
    // from the hip, an overlap of 7.6.
    add("head", l.bodyW * 0.05, hipY - l.bodyH * 0.86, 6, [l](cairo_t* cr) { drawHead(cr, l); });
    add("arm_front", l.bodyW * 0.24, shoulderY, 7, [l](cairo_t* cr) { drawArm(cr, l, true); });
    return f;
}

// Works on its own copy and returns it, so the caller's Look keeps its sizes. Sizes have to be set
// before this call to be scaled with the rest.
Look scaled(Look l, double k) {
    l.headR *= k;
    l.bodyW *= k;
    l.bodyH *= k;
    l.armLen *= k;
    l.armW *= k;
    l.legLen *= k;
    l.legW *= k;
    // The outline grows with the square root of the scale, so large bosses do not get clumsy lines
    // and small creatures keep visible ones. A scale of 1.5 turns 3 into about 3.67 and 0.6 gives
    // about 2.32; the floor of 2 takes over below a scale of about 0.44.
    l.line = std::max(2.0, l.line * std::sqrt(k));
    return l;
}

// The hero's base look, with the armour set passed through. With outfit 0 the clothes are skipped
// and the black shoulder band shows instead. Fields not set here, such as the round ears and the
// limb widths, keep the defaults of Look.
Look pandaLook(int outfit) {
    Look l;
    l.fur = pal::kPandaWhite;
    l.limbs = pal::kPandaBlack;
    l.belly = Color::hex(0xfffdf7);
    l.accent = pal::kPandaBlack;
    l.headR = 27;
    l.bodyW = 46;
    l.bodyH = 40;
    l.armLen = 28;
    l.legLen = 20;
    l.patches = true;
    l.outfit = outfit;
    return l;
}

// --- the hero's weapons (front and back halves of one staff, both turning about the grip) ------

void weaponHalf(cairo_t* cr, int set, bool top) {
    // Returns before cairo_save, so nothing is left to restore and nothing is painted.
    if (set <= 0) { // bare paws: nothing to show
        return;
    }
    const double ang = -0.9; // the staff points up and forward from the grip
    cairo_save(cr);
    // The staff is laid out along positive x and turned as a whole, which keeps the coordinates
    // below simple. A point 58 units out ends up at about (36, -45) from the grip.
    cairo_rotate(cr, ang);
    // Indexed directly by the set number. Entry 0 is there to keep the numbering aligned, as set 0
    // has already returned.
    Color shaftC[6] = {pal::kWood,           Color::hex(0xd8d2c4), pal::kWoodLight,
                       Color::hex(0x9fc8e6), Color::hex(0x7a2a2a), Color::hex(0x8a3b1c)};
    // The top half covers x -4 to 54 and the bottom half -30 to 4. They overlap by 8 units around
    // the grip, so the join does not show as a gap.
    double len = top ? 58 : 30;
    if (top)
        roundRect(cr, -4, -4, len, 8, 4);
    else
        roundRect(cr, -len, -4, len + 4, 8, 4);
    fillStroke(cr, shaftC[set], kOut, 2.5);
    // The bottom half ends in a knob or a cap and returns from inside this block, so it needs its
    // own cairo_restore to balance the save above.
    if (!top) {
        if (set == 1) { // bone knob
            circle(cr, -len, -5, 6);
            circle(cr, -len, 5, 6);
            fillStroke(cr, Color::hex(0xe9e4d8), kOut, 2.5);
        } else {
            roundRect(cr, -len - 3, -5, 8, 10, 3);
            fillStroke(cr, set == 5 ? pal::kGold : pal::kWoodDark, kOut, 2);
        }
        cairo_restore(cr);
        return;
    }
    // Weapon heads are placed relative to hx, the nominal end of the shaft. They start a few units
    // before it so that they overlap the wood.
    double hx = len;
    switch (set) {
    case 2: // unicorn horn
        cairo_move_to(cr, hx - 4, -8);
        cairo_line_to(cr, hx + 34, 0);
        cairo_line_to(cr, hx - 4, 8);
        cairo_close_path(cr);
        fillStroke(cr, Color::hex(0xf6e3f0), kOut, 2.5);
        // Slanted rings along the horn. Each is shorter by 1.4 at both ends, from 6 down to 1.8,
        // to follow the taper.
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, hx + i * 7, -6 + i * 1.4);
            cairo_line_to(cr, hx + 4 + i * 7, 6 - i * 1.4);
        }
        stroke(cr, Color::hex(0xc98fb7), 1.8);
        break;
    case 3: // ice crystal
        cairo_move_to(cr, hx - 2, 0);
        cairo_line_to(cr, hx + 14, -11);
        cairo_line_to(cr, hx + 34, 0);
        cairo_line_to(cr, hx + 14, 11);
        cairo_close_path(cr);
        fillVertical(cr, -11, 11, Color::hex(0xe9fbff), Color::hex(0x6cc3f0), true);
        stroke(cr, kOut, 2.5);
        // A soft glow laid over the finished crystal. It fades towards full transparency and has
        // no outline.
        circle(cr, hx + 15, 0, 16);
        fillRadial(cr, hx + 15, 0, 18, Color::hex(0xbff3ff, 0.5), Color::hex(0xbff3ff, 0));
        break;
    case 4: // dragon fang
        cairo_move_to(cr, hx - 2, -7);
        cairo_curve_to(cr, hx + 14, -14, hx + 30, -10, hx + 40, 4);
        cairo_curve_to(cr, hx + 26, -2, hx + 12, 2, hx - 2, 7);
        cairo_close_path(cr);
        fillStroke(cr, Color::hex(0xf3ecd8), kOut, 2.5);
        roundRect(cr, hx - 6, -9, 7, 18, 2);
        fillStroke(cr, pal::kGold, kOut, 2);
        break;
    case 5: // fire god's horn with a flame
        cairo_move_to(cr, hx - 2, -8);
        cairo_curve_to(cr, hx + 18, -24, hx + 34, -14, hx + 40, 0);
        cairo_curve_to(cr, hx + 30, -4, hx + 16, 2, hx - 2, 8);
        cairo_close_path(cr);
        fillStroke(cr, pal::kGold, kOut, 2.5);
        cairo_move_to(cr, hx + 18, -6);
        cairo_curve_to(cr, hx + 30, -28, hx + 44, -16, hx + 50, -30);
        cairo_curve_to(cr, hx + 52, -12, hx + 42, 0, hx + 26, 2);
        cairo_close_path(cr);
        fillVertical(cr, -30, 2, Color::hex(0xffe27a), Color::hex(0xf0561f), true);
        stroke(cr, kOut, 2);
        break;
    // Reached for set 1, because 0 and below returned at the top.
    default: // black eagle bone
        circle(cr, hx, -6, 7);
        circle(cr, hx, 6, 7);
        fillStroke(cr, Color::hex(0xe9e4d8), kOut, 2.5);
        roundRect(cr, hx - 10, -4, 10, 8, 3);
        setColor(cr, Color::hex(0xd8d2c4));
        cairo_fill(cr);
        // The dark feather hangs near the grip, not at the head, which is why its coordinates are
        // plain numbers and do not use hx.
        cairo_move_to(cr, 8, 3);
        cairo_curve_to(cr, 16, 18, 8, 26, 2, 30);
        cairo_curve_to(cr, 0, 22, 2, 12, 4, 4);
        cairo_close_path(cr);
        fillStroke(cr, Color::hex(0x3b3540), kOut, 2);
        break;
    }
    cairo_restore(cr);
}

// --- creatures that are not built like the biped ------------------------------------------------

Fighter jellyfish() {
    Fighter f{"02jellyfish", "armatures/02jellyfish/parts", {}};
    Color bell = Color::hex(0xf29ad0), dark = Color::hex(0xb7589a);
    Look l;
    l.line = 3;
    l.fur = bell;
    l.belly = Color::hex(0xffd8ef);
    // Returns a drawing closure for the front or back row. Everything is captured by value, since
    // the closure is stored in the fighter and outlives the local colours of this function.
    auto tentacles = [=](bool front) {
        return [=](cairo_t* cr) {
            for (int i = 0; i < 3; ++i) {
                // The rows are offset by 4 units in opposite directions, so the back tentacles at
                // -16, -4 and 8 show between the front ones at -8, 4 and 16.
                double x = (i - 1) * 12 + (front ? 4 : -4);
                cairo_move_to(cr, x, 0);
                cairo_curve_to(cr, x + 8, 14, x - 8, 26, x + 2, 40 + i * 3);
                stroke(cr, kOut, 7);
                cairo_move_to(cr, x, 0);
                cairo_curve_to(cr, x + 8, 14, x - 8, 26, x + 2, 40 + i * 3);
                stroke(cr, front ? bell.lighter(0.2) : dark, 4);
            }
        };
    };
    f.parts.push_back({"leg_back", 0, -46, 1, tentacles(false)});
    f.parts.push_back(
        {"body", 0, -46, 4, [=](cairo_t* cr) {
             cairo_move_to(cr, -34, 0);
             cairo_curve_to(cr, -36, -52, 36, -52, 34, 0);
             // Closes the bell with six scallops from right to left. Each is 68/6, or about 11.3,
             // wide: the first runs from 34 to 22.7 and the last ends at -34, where the path
             // started.
             for (int i = 0; i < 6; ++i) {
                 double x0 = 34 - i * 68.0 / 6, x1 = x0 - 68.0 / 6;
                 cairo_curve_to(cr, x0 - 3, 7, x1 + 3, 7, x1, 0);
             }
             cairo_close_path(cr);
             fillVertical(cr, -40, 6, Color::hex(0xffd0ee, 0.95), bell.alpha(0.95), true);
             stroke(cr, kOut, 3);
             // Highlights as x, y and radius. The first entry fixes the element type, so its
             // numbers need their decimal points; written as integers they would make a tuple of
             // int.
             for (auto [x, y, r] : {std::tuple{-16.0, -26.0, 5.0}, {6.0, -32.0, 4.0}, {-2.0, -18.0, 3.0}}) {
                 circle(cr, x, y, r);
                 setColor(cr, Color::hex(0xffffff, 0.6));
                 cairo_fill(cr);
             }
         }});
    // There is no separate head shape here: this part is only a face, lying over the bell and
    // moved to the right.
    f.parts.push_back({"head", 0, -46, 6, [=](cairo_t* cr) {
                           drawEye(cr, l, 2, -14, 5.5);
                           drawEye(cr, l, 18, -14, 6);
                           cairo_move_to(cr, 6, -4);
                           cairo_curve_to(cr, 9, 0, 13, 0, 16, -4);
                           stroke(cr, kOut, 2);
                       }});
    // Added after the head, yet painted before it: paintFigure goes by z, and 5 is below 6.
    f.parts.push_back({"leg_front", 0, -46, 5, tentacles(true)});
    return f;
}

// A hand-built creature with its own shell, legs and claws. The Look is left at its defaults and
// serves as the argument for drawEye.
Fighter crab() {
    Fighter f{"02crab", "armatures/02crab/parts", {}};
    Color shell = Color::hex(0xe0533a);
    Look l;
    auto legs = [=](bool front) {
        return [=](cairo_t* cr) {
            for (int i = 0; i < 3; ++i) {
                // Front legs reach to the right and back legs to the left from one shared joint.
                // The distances are 8, 17 and 26, so the feet land 12, 25.5 and 39 units out.
                double x = (front ? 1 : -1) * (8 + i * 9);
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, x * 1.2, 8);
                cairo_line_to(cr, x * 1.5, 22);
                stroke(cr, kOut, 7);
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, x * 1.2, 8);
                cairo_line_to(cr, x * 1.5, 22);
                stroke(cr, front ? shell : shell.darker(0.2), 4);
            }
        };
    };
    // Both claws use the same outline and open to the right; the back one differs in shade alone.
    // The pincer is painted after the short arm so that it covers the arm's end.
    auto claw = [=](bool front) {
        return [=](cairo_t* cr) {
            Color c = front ? shell : shell.darker(0.2);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 10, -14);
            stroke(cr, kOut, 10);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 10, -14);
            stroke(cr, c, 6);
            cairo_move_to(cr, 6, -14);
            cairo_curve_to(cr, 4, -36, 26, -40, 30, -28);
            cairo_line_to(cr, 18, -24);
            cairo_line_to(cr, 28, -18);
            cairo_curve_to(cr, 24, -6, 10, -6, 6, -14);
            cairo_close_path(cr);
            fillVertical(cr, -40, -6, c.lighter(0.2), c.darker(0.1), true);
            stroke(cr, kOut, 3);
        };
    };
    f.parts.push_back({"leg_back", -6, -20, 1, legs(false)});
    f.parts.push_back({"arm_back", -22, -30, 2, claw(false)});
    f.parts.push_back({"body", 0, -20, 4, [=](cairo_t* cr) {
                           ellipse(cr, 0, -10, 34, 20);
                           fillVertical(cr, -30, 10, shell.lighter(0.2), shell.darker(0.1), true);
                           stroke(cr, kOut, 3);
                           for (int i = 0; i < 3; ++i) {
                               circle(cr, -14 + i * 12, -18 + (i % 2) * 4, 2.5);
                               setColor(cr, shell.lighter(0.45));
                               cairo_fill(cr);
                           }
                       }});
    f.parts.push_back({"leg_front", 6, -20, 5, legs(true)});
    f.parts.push_back({"head", 6, -36, 6, [=](cairo_t* cr) {
                           // Each stalk is stroked before its eye, so the eye sits on top of the
                           // stalk's upper end.
                           for (int s : {-1, 1}) {
                               cairo_move_to(cr, s * 8, 4);
                               cairo_line_to(cr, s * 9, -8);
                               stroke(cr, kOut, 4);
                               drawEye(cr, l, s * 9, -12, 6);
                           }
                           cairo_move_to(cr, -4, 10);
                           cairo_curve_to(cr, -1, 14, 3, 14, 6, 10);
                           stroke(cr, kOut, 2);
                       }});
    f.parts.push_back({"arm_front", 22, -30, 7, claw(true)});
    return f;
}

Fighter scorpion() {
    Fighter f{"03scorpion", "armatures/03scorpion/parts", {}};
    Color c = Color::hex(0xc7783a);
    Look l;
    auto legs = [=](bool front) {
        return [=](cairo_t* cr) {
            for (int i = 0; i < 3; ++i) {
                // The leg rows are shifted by 4 units in opposite directions, giving roots at -10,
                // 4 and 18 in front and at -18, -4 and 10 behind.
                double x = -14 + i * 14 + (front ? 4 : -4);
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x + (front ? 6 : -6), 10);
                cairo_line_to(cr, x + (front ? 4 : -8), 20);
                stroke(cr, kOut, 6);
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x + (front ? 6 : -6), 10);
                cairo_line_to(cr, x + (front ? 4 : -8), 20);
                stroke(cr, front ? c : c.darker(0.25), 3);
            }
        };
    };
    auto claw = [=](bool front) {
        return [=](cairo_t* cr) {
            Color k = front ? c : c.darker(0.2);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 18, -6);
            stroke(cr, kOut, 9);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 18, -6);
            stroke(cr, k, 5);
            cairo_move_to(cr, 16, -6);
            cairo_curve_to(cr, 20, -24, 40, -22, 40, -10);
            cairo_line_to(cr, 30, -10);
            cairo_line_to(cr, 38, -4);
            cairo_curve_to(cr, 34, 4, 20, 4, 16, -6);
            cairo_close_path(cr);
            fillStroke(cr, k, kOut, 3);
        };
    };
    f.parts.push_back({"tail", -26, -24, 0, [=](cairo_t* cr) {
                           // Each row is x, y and radius of one tail segment, from the root to the
                           // tip. Neighbouring centres are about 14 to 16 units apart, slightly
                           // less than the sum of their radii, so the discs overlap without gaps.
                           // Painting in this order puts each segment over the one before, and the
                           // sting comes last.
                           const double seg[5][3] = {
                               {0, 0, 9}, {-10, -12, 8.5}, {-13, -27, 8}, {-7, -41, 7.5}, {4, -50, 7}};
                           for (const auto& q : seg) {
                               circle(cr, q[0], q[1], q[2]);
                               fillStroke(cr, c.lighter(0.08), kOut, 3);
                           }
                           cairo_move_to(cr, 8, -56);
                           cairo_curve_to(cr, 18, -60, 26, -52, 24, -42);
                           cairo_line_to(cr, 12, -46);
                           cairo_close_path(cr);
                           fillStroke(cr, Color::hex(0x6b2a6a), kOut, 3);
                       }});
    f.parts.push_back({"leg_back", 0, -18, 1, legs(false)});
    f.parts.push_back({"arm_back", 8, -26, 2, claw(false)});
    f.parts.push_back({"body", 0, -18, 4, [=](cairo_t* cr) {
                           ellipse(cr, -4, -8, 30, 15);
                           fillVertical(cr, -23, 7, c.lighter(0.2), c.darker(0.1), true);
                           stroke(cr, kOut, 3);
                           for (int i = 0; i < 3; ++i) {
                               cairo_move_to(cr, -20 + i * 12, -20);
                               cairo_line_to(cr, -22 + i * 12, 4);
                           }
                           stroke(cr, kOut.alpha(0.5), 2);
                       }});
    f.parts.push_back({"leg_front", 0, -18, 5, legs(true)});
    // Unlike the crab and the jellyfish, this creature has a head disc of its own, overlapping the
    // front of the body.
    f.parts.push_back({"head", 22, -24, 6, [=](cairo_t* cr) {
                           ellipse(cr, 0, 0, 14, 12);
                           fillStroke(cr, c.lighter(0.1), kOut, 3);
                           drawEye(cr, l, -2, -3, 4.5);
                           drawEye(cr, l, 7, -3, 4.5);
                           cairo_move_to(cr, 0, 6);
                           cairo_line_to(cr, 8, 5);
                           stroke(cr, kOut, 2);
                       }});
    f.parts.push_back({"arm_front", 16, -22, 7, claw(true)});
    return f;
}

// A mixture of both ways of building: body, tail and arms are drawn by hand, while the head goes
// through drawHead and therefore needs a properly filled Look. The neck's top is at -20 - 110 =
// -130 and the head's origin at -128, so the two meet.
Fighter snakeBoss() {
    Fighter f{"02bosssnake", "armatures/02bosssnake/parts", {}};
    Color c = Color::hex(0x3fb6a8), belly = Color::hex(0xf2e7b0), hair = Color::hex(0x2c5fa8);
    Look l;
    l.fur = c;
    l.belly = belly;
    l.accent = hair;
    l.headR = 32;
    l.ears = Ears::Hair;
    l.mouth = Mouth::Smile;
    l.line = 3.5;
    f.parts.push_back({"tail", -30, -20, 0, [=](cairo_t* cr) {
                           cairo_move_to(cr, 10, -14);
                           cairo_curve_to(cr, -30, -20, -60, 0, -70, -30);
                           cairo_curve_to(cr, -72, -10, -40, 20, 10, 14);
                           cairo_close_path(cr);
                           fillVertical(cr, -30, 20, c.lighter(0.2), c.darker(0.15), true);
                           stroke(cr, kOut, 3.5);
                       }});
    f.parts.push_back({"body", 0, -20, 4, [=](cairo_t* cr) {
                           // a coil on the ground and the upright neck
                           ellipse(cr, -4, 6, 50, 18);
                           fillVertical(cr, -12, 24, c.lighter(0.2), c.darker(0.15), true);
                           stroke(cr, kOut, 3.5);
                           cairo_move_to(cr, -16, 0);
                           cairo_curve_to(cr, -20, -50, 20, -60, 10, -110);
                           cairo_line_to(cr, 40, -110);
                           cairo_curve_to(cr, 44, -60, 20, -40, 24, 0);
                           cairo_close_path(cr);
                           fillVertical(cr, -110, 0, c.lighter(0.2), c.darker(0.1), true);
                           stroke(cr, kOut, 3.5);
                           // The belly stripe is a thick stroke up the middle of the neck, painted
                           // after the neck so that it lies on top.
                           cairo_move_to(cr, 4, -4);
                           cairo_curve_to(cr, 0, -50, 30, -60, 26, -106);
                           stroke(cr, belly, 10);
                           for (int i = 0; i < 6; ++i) {
                               cairo_move_to(cr, -34 + i * 14, -2);
                               cairo_line_to(cr, -30 + i * 14, 12);
                           }
                           stroke(cr, c.darker(0.3), 2);
                       }});
    f.parts.push_back({"arm_back", 4, -100, 1, [=](cairo_t* cr) {
                           roundRect(cr, -5, -3, 10, 30, 5);
                           fillStroke(cr, c.darker(0.15), kOut, 3);
                       }});
    f.parts.push_back({"head", 24, -128, 6, [=](cairo_t* cr) {
                           // The shared head goes first and the extras on top of it. Their
                           // coordinates are fixed numbers that suit headR 32: the pearl at y -58
                           // is near the head's top at about -60.8, and the red line starts a
                           // little below the mouth. A different head size means moving them by
                           // hand.
                           drawHead(cr, l);
                           // a pearl hairpin
                           circle(cr, -12, -58, 7);
                           fillRadial(cr, -14, -60, 8, pal::kWhite, Color::hex(0xd7c6f0), true);
                           stroke(cr, kOut, 2);
                           cairo_move_to(cr, 8, -14);
                           cairo_line_to(cr, 10, -6);
                           cairo_line_to(cr, 6, -2);
                           stroke(cr, pal::kRed, 2);
                       }});
    f.parts.push_back({"arm_front", 34, -100, 7, [=](cairo_t* cr) {
                           // Turns the canvas without saving it first. This relies on the caller
                           // to wrap the draw call in save and restore, as paintFigure does.
                           cairo_rotate(cr, -0.4);
                           roundRect(cr, -5, -3, 10, 30, 5);
                           fillStroke(cr, c, kOut, 3);
                       }});
    return f;
}

// Builds one of the five traps, with the ground at y 0. Numbers outside 1 to 4 give the tombstone.
// The name puts a literal 0 before the number, so it suits single digits.
Fighter trap(int n) {
    std::string name = "trap0" + std::to_string(n);
    Fighter f{name, "armatures/" + name + "/parts", {}};
    Look l;
    switch (n) {
    case 1: // sharpened bamboo spikes
        f.parts.push_back({"body", 0, 0, 4, [](cairo_t* cr) {
                               // Five canes from x -40 to 40, alternately 40 and 54 high. The
                               // wooden bar is painted after them and covers their cut lower ends.
                               for (int i = 0; i < 5; ++i) {
                                   double x = -40 + i * 20, h = 40 + (i % 2) * 14;
                                   cairo_move_to(cr, x - 7, 0);
                                   cairo_line_to(cr, x - 6, -h + 10);
                                   cairo_line_to(cr, x + 2, -h);
                                   cairo_line_to(cr, x + 7, 0);
                                   cairo_close_path(cr);
                                   fillVertical(cr, -h, 0, pal::kBambooLight, pal::kBambooDark, true);
                                   stroke(cr, kOut, 3);
                               }
                               roundRect(cr, -52, -10, 104, 12, 4);
                               fillStroke(cr, pal::kWood, kOut, 3);
                           }});
        break;
    case 2: // sea urchin
        f.parts.push_back({"body", 0, -20, 4, [](cairo_t* cr) {
                               // Sixteen spines cover the upper half circle; dividing by 15
                               // includes both ends, pi and 2 pi. The first pass is dark and wide,
                               // the second thinner and 2 units shorter, so a dark edge remains
                               // around the tip as well. The body comes last and hides the roots.
                               for (int i = 0; i < 16; ++i) {
                                   double a = M_PI + i * M_PI / 15;
                                   cairo_move_to(cr, 14 * std::cos(a), 14 * std::sin(a));
                                   cairo_line_to(cr, 36 * std::cos(a), 34 * std::sin(a));
                               }
                               stroke(cr, kOut, 5);
                               for (int i = 0; i < 16; ++i) {
                                   double a = M_PI + i * M_PI / 15;
                                   cairo_move_to(cr, 14 * std::cos(a), 14 * std::sin(a));
                                   cairo_line_to(cr, 34 * std::cos(a), 32 * std::sin(a));
                               }
                               stroke(cr, Color::hex(0x6a3a8a), 2.5);
                               ellipse(cr, 0, 4, 24, 18);
                               fillStroke(cr, Color::hex(0x4a2a6a), kOut, 3);
                           }});
        break;
    case 3: // crystal spikes
        f.parts.push_back(
            {"body", 0, 0, 4, [](cairo_t* cr) {
                 // Each entry is the x of the foot, the height and the lean. Rotation is about the
                 // foot on the ground line, so a negative angle tips the crystal to the left
                 // without lifting it.
                 for (auto [x, h, a] : {std::tuple{-26.0, 40.0, -0.3}, {0.0, 60.0, 0.0}, {24.0, 44.0, 0.3}}) {
                     cairo_save(cr);
                     cairo_translate(cr, x, 0);
                     cairo_rotate(cr, a);
                     cairo_move_to(cr, -10, 0);
                     cairo_line_to(cr, -8, -h + 12);
                     cairo_line_to(cr, 0, -h);
                     cairo_line_to(cr, 8, -h + 12);
                     cairo_line_to(cr, 10, 0);
                     cairo_close_path(cr);
                     fillVertical(cr, -h, 0, Color::hex(0xf0c8ff), Color::hex(0x8a4fc2), true);
                     stroke(cr, kOut, 3);
                     cairo_restore(cr);
                 }
             }});
        break;
    case 4: // poison mushroom patch
        f.parts.push_back(
            {"body", 0, 0, 4, [](cairo_t* cr) {
                 // Each entry is a position and a scale. The cap's rim at -22s lies below the
                 // stalk's top at -26s, so the cap covers the joint.
                 for (auto [x, s] : {std::pair{-20.0, 0.8}, {16.0, 1.0}}) {
                     roundRect(cr, x - 6 * s, -26 * s, 12 * s, 26 * s, 4);
                     fillStroke(cr, pal::kCream, kOut, 3);
                     cairo_move_to(cr, x - 24 * s, -22 * s);
                     cairo_curve_to(cr, x - 24 * s, -50 * s, x + 24 * s, -50 * s, x + 24 * s, -22 * s);
                     cairo_close_path(cr);
                     fillVertical(cr, -50 * s, -22 * s, Color::hex(0xb86ad8), Color::hex(0x6a2a9a), true);
                     stroke(cr, kOut, 3);
                     circle(cr, x - 6 * s, -36 * s, 4 * s);
                     circle(cr, x + 9 * s, -32 * s, 3 * s);
                     setColor(cr, Color::hex(0xc8ff8a));
                     cairo_fill(cr);
                 }
             }});
        break;
    default: // ghost fire over a tombstone
        // Stone and flame are separate parts, the flame under the name head with a higher z, so it
        // is painted over the top of the stone.
        f.parts.push_back({"body", 0, 0, 4, [](cairo_t* cr) {
                               cairo_move_to(cr, -22, 0);
                               cairo_line_to(cr, -22, -38);
                               cairo_curve_to(cr, -22, -60, 22, -60, 22, -38);
                               cairo_line_to(cr, 22, 0);
                               cairo_close_path(cr);
                               fillVertical(cr, -60, 0, Color::hex(0xa7a9b5), Color::hex(0x5d5f6c), true);
                               stroke(cr, kOut, 3);
                               cairo_move_to(cr, -8, -36);
                               cairo_line_to(cr, 8, -36);
                               cairo_move_to(cr, 0, -44);
                               cairo_line_to(cr, 0, -24);
                               stroke(cr, kOut, 3);
                           }});
        f.parts.push_back({"head", 10, -64, 6, [](cairo_t* cr) {
                               cairo_move_to(cr, 0, 12);
                               cairo_curve_to(cr, -16, 10, -12, -8, 0, -24);
                               cairo_curve_to(cr, 4, -10, 14, -6, 12, 4);
                               cairo_curve_to(cr, 10, 12, 4, 12, 0, 12);
                               cairo_close_path(cr);
                               fillVertical(cr, -24, 12, Color::hex(0xd0fff8), Color::hex(0x3fd0c0), true);
                               stroke(cr, kOut, 2.5);
                           }});
        break;
    }
    (void)l;
    return f;
}

} // namespace

// Returns the first part with that name, or null if there is none. The pointer refers into
// f.parts, so it stops being valid when parts are added or the fighter goes away.
const FighterPart* findPart(const Fighter& f, const std::string& name) {
    for (const FighterPart& p : f.parts)
        if (p.name == name) return &p;
    return nullptr;
}

// Paints the whole figure from back to front. It sorts pointers, which leaves the fighter
// untouched and avoids copying the draw closures.
void paintFigure(cairo_t* cr, const Fighter& f) {
    std::vector<const FighterPart*> order;
    for (const FighterPart& p : f.parts)
        order.push_back(&p);
    // The stable sort keeps parts of equal z in the order they were added, so the result does not
    // vary for ties.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->z < b->z; });
    for (const FighterPart* p : order) {
        // Each part is drawn with its joint as origin. The restore afterwards undoes the shift and
        // also whatever rotation the part's own code has left behind.
        cairo_save(cr);
        cairo_translate(cr, p->x, p->y);
        p->draw(cr);
        cairo_restore(cr);
    }
}

// Assembles the hero with a weapon in the front paw. An armour of 0 shows the undressed panda, and
// a weapon of 0 adds two parts that paint nothing.
Fighter heroFigure(int armour, int weapon) {
    Look l = pandaLook(armour);
    Fighter f = biped("panda", "", l);
    // biped adds arm_front for every look, so the result is not null here. The pointer has to be
    // used before the push_back calls below, which can move the vector's storage and leave it
    // dangling.
    const FighterPart* arm = findPart(f, "arm_front");
    // Finds the grip by applying the front arm's rotation of 0.25 to a point near the end of the
    // arm. With arm length 28 the shift is about 6.9 to the right and 23.3 down, which puts the
    // grip near (18, -28).
    double gx = arm->x + std::sin(0.25) * l.armLen, gy = arm->y + std::cos(0.25) * (l.armLen - 4);
    // A z of -1 puts the lower half behind every body part, and 8 puts the upper half in front of
    // them, so the staff seems to pass through the hand.
    f.parts.push_back(
        {"weapon_bottom", gx, gy, -1, [weapon](cairo_t* cr) { weaponHalf(cr, weapon, false); }});
    f.parts.push_back({"weapon_top", gx, gy, 8, [weapon](cairo_t* cr) { weaponHalf(cr, weapon, true); }});
    return f;
}

// Collects everything to be drawn, with hero skins and weapons first, then the creatures by
// chapter and finally the traps. Several entries share a name and differ in their folder, so the
// name alone does not identify an entry.
std::vector<Fighter> allFighters() {
    std::vector<Fighter> out;
    for (int set = 1; set <= 5; ++set)
        out.push_back(biped("panda", "armatures/panda/parts/set" + std::to_string(set), pandaLook(set)));
    // Weapons are fighters of their own with both halves at the origin, so the grip is at (0, 0).
    // The count starts at 0, unlike the skins, because bare paws need their pictures as well.
    for (int set = 0; set <= 5; ++set) {
        Fighter w{"panda_weapon", "armatures/panda_weapon/parts/set" + std::to_string(set), {}};
        w.parts.push_back({"weapon_top", 0, 0, 8, [set](cairo_t* cr) {
                               if (set == 0) { // an invisible dot keeps the picture valid
                                   cairo_rectangle(cr, 0, 0, 1, 1);
                                   // An alpha of 0.004 is about 1.02 out of 255, roughly the
                                   // smallest step an 8-bit channel can hold. A much smaller value
                                   // would round to nothing. The dot is needed because weaponHalf
                                   // returns at once for set 0.
                                   setColor(cr, Color{0, 0, 0, 0.004});
                                   cairo_fill(cr);
                               }
                               weaponHalf(cr, set, true);
                           }});
        w.parts.push_back({"weapon_bottom", 0, 0, -1, [set](cairo_t* cr) {
                               if (set == 0) {
                                   cairo_rectangle(cr, 0, 0, 1, 1);
                                   setColor(cr, Color{0, 0, 0, 0.004});
                                   cairo_fill(cr);
                               }
                               weaponHalf(cr, set, false);
                           }});
        out.push_back(w);
    }
    {
        // The undressed panda at 0.6 of its size: a head radius of 16.2 and an outline of about
        // 2.3.
        Look l = scaled(pandaLook(0), 0.6);
        l.patches = true;
        out.push_back(biped("smallpanda", "armatures/smallpanda/parts", l));
    }
    // Starts a Look from its four colours, in the order fur, limbs, belly, accent, and makes it
    // angry by default. Everything else keeps the defaults of Look until the lines after the call
    // change it.
    auto look = [](Color fur, Color limbs, Color belly, Color accent) {
        Look l;
        l.fur = fur;
        l.limbs = limbs;
        l.belly = belly;
        l.accent = accent;
        l.angry = true;
        return l;
    };
    { // chapter 1: the bamboo forest
        Look s = look(Color::hex(0x9a7a5a), Color::hex(0x8a6a4a), Color::hex(0xd9c2a0), Color::hex(0x5a4030));
        s.ears = Ears::None;
        s.armLen = 40;
        // Does two things for the sloth: the eye patches in drawHead and, since it wears no
        // outfit, the shoulder band in drawBody. Both use the limbs colour.
        s.patches = true;
        s.limbs = Color::hex(0x7f6246);
        s.angry = false;
        s.mouth = Mouth::Smile;
        out.push_back(biped("01sloth", "armatures/01sloth/parts", s));
        Look r = look(Color::hex(0xf1ece4), Color::hex(0xe2dbd0), Color::hex(0xffffff), Color::hex(0xf4a9b8));
        r.ears = Ears::Long;
        r.tail = Tail::Puff;
        r.mouth = Mouth::Fangs;
        // Scaled in place before biped sees it. The other creatures mostly do this within the
        // call, with the same result.
        r = scaled(r, 0.85);
        out.push_back(biped("01rabbit", "armatures/01rabbit/parts", r));
        Look li =
            look(Color::hex(0xf2b84a), Color::hex(0xe3a53a), Color::hex(0xfde3a8), Color::hex(0xb5611f));
        li.ears = Ears::Mane;
        li.tail = Tail::Tuft;
        li.mouth = Mouth::Fangs;
        // At 1.55 the head radius becomes 40.3 and the legs 34.1, while the outline grows only to
        // about 3.7.
        out.push_back(biped("01bosslion", "armatures/01bosslion/parts", scaled(li, 1.55)));
        Look sh =
            look(Color::hex(0xf3e6d8), Color::hex(0x5a4a44), Color::hex(0xfffaf0), Color::hex(0xc99a62));
        sh.ears = Ears::Horns;
        sh.deco = Deco::Wool;
        sh.mouth = Mouth::Smile;
        out.push_back(biped("01bosssheep", "armatures/01bosssheep/parts", scaled(sh, 1.5)));
    }
    { // chapter 2: the sea shore
        out.push_back(jellyfish());
        out.push_back(crab());
        Look t = look(Color::hex(0x8fbf5a), Color::hex(0x7aa84a), Color::hex(0xe9e0a0), Color::hex(0x5b7a36));
        t.ears = Ears::None;
        t.deco = Deco::Shell;
        t.mouth = Mouth::Smile;
        t.legW = 18;
        out.push_back(biped("02bossturtle", "armatures/02bossturtle/parts", scaled(t, 1.6)));
        out.push_back(snakeBoss());
    }
    { // chapter 3: the caves
        Look b = look(Color::hex(0x6a4f8a), Color::hex(0x55407a), Color::hex(0xb9a2d6), Color::hex(0x3a2a5a));
        b.ears = Ears::Pointy;
        b.arms = Arms::Wing;
        b.mouth = Mouth::Fangs;
        // Short legs put the hip low: after scaling by 0.9 it is 10.8 above the ground. Shoulders
        // and head come down with it, as biped derives them from the hip.
        b.legLen = 12;
        b.legW = 10;
        b.bodyH = 30;
        out.push_back(biped("03bat", "armatures/03bat/parts", scaled(b, 0.9)));
        out.push_back(scorpion());
        Look p = look(Color::hex(0xb08a5a), Color::hex(0x8f6e46), Color::hex(0xe2c9a2), Color::hex(0x8a6a40));
        p.ears = Ears::None;
        p.deco = Deco::Scales;
        p.tail = Tail::Scaly;
        out.push_back(biped("03bosspangolin", "armatures/03bosspangolin/parts", scaled(p, 1.5)));
        Look a = look(Color::hex(0xf6a8c0), Color::hex(0xee98b2), Color::hex(0xffd9e4), Color::hex(0xe0507a));
        a.ears = Ears::Gills;
        a.tail = Tail::Fin;
        a.mouth = Mouth::Smile;
        a.angry = false;
        out.push_back(biped("03bosssixfish", "armatures/03bosssixfish/parts", scaled(a, 1.45)));
    }
    { // chapter 4: the frosty mushroom woods
        Look m = look(Color::hex(0xf2e4c8), Color::hex(0xe8d6b0), Color::hex(0xfff4dc), Color::hex(0xd8403a));
        m.ears = Ears::Cap;
        m.deco = Deco::Stem;
        m.armLen = 20;
        m.legLen = 14;
        m.mouth = Mouth::Open;
        out.push_back(biped("04mushroom", "armatures/04mushroom/parts", scaled(m, 0.95)));
        Look t = look(Color::hex(0x8a6038), Color::hex(0x7a5230), Color::hex(0xa87a4a), Color::hex(0x5fa04a));
        t.ears = Ears::Leaves;
        t.deco = Deco::Bark;
        t.arms = Arms::Branch;
        t.mouth = Mouth::Open;
        // A taller trunk also lifts the shoulders and the leafy head, because biped measures both
        // from bodyH.
        t.bodyH = 52;
        out.push_back(biped("04tree", "armatures/04tree/parts", scaled(t, 1.05)));
        Look be =
            look(Color::hex(0x8a5a34), Color::hex(0x7a4e2c), Color::hex(0xd8b48a), Color::hex(0x5a3a1f));
        be.tail = Tail::Stub;
        be.mouth = Mouth::Fangs;
        be.bodyW = 54;
        out.push_back(biped("04bossbear", "armatures/04bossbear/parts", scaled(be, 1.65)));
        Look e = look(Color::hex(0x7a5a3a), Color::hex(0x6a4a2e), Color::hex(0xfaf4ea), Color::hex(0xf2c232));
        e.ears = Ears::Crest;
        e.arms = Arms::Wing;
        e.mouth = Mouth::Beak;
        e.deco = Deco::Feathers;
        e.limbs = Color::hex(0x6a4a2e);
        out.push_back(biped("04bosseagle", "armatures/04bosseagle/parts", scaled(e, 1.5)));
    }
    { // chapter 5: the haunted hills
        Look c = look(Color::hex(0x3a3548), Color::hex(0x2e2a3a), Color::hex(0x6a6280), Color::hex(0xf2c232));
        c.ears = Ears::Pointy;
        c.tail = Tail::Long;
        c.mouth = Mouth::Fangs;
        out.push_back(biped("05cat", "armatures/05cat/parts", scaled(c, 0.9)));
        Look z = look(Color::hex(0x9ac07a), Color::hex(0x88ae6a), Color::hex(0xb8d69a), Color::hex(0x6a5a8a));
        z.ears = Ears::None;
        z.deco = Deco::Stitches;
        z.mouth = Mouth::Sad;
        z.armLen = 34;
        out.push_back(biped("05zombie", "armatures/05zombie/parts", z));
        Look bf =
            look(Color::hex(0xd8a060), Color::hex(0xa8703a), Color::hex(0xf2d2a0), Color::hex(0x8a5a2a));
        bf.ears = Ears::None;
        bf.mouth = Mouth::Grin;
        // The oversized head is the point of this creature: a radius of 60 after scaling, against
        // a body only 51 high.
        bf.headR = 40;
        bf.bodyH = 34;
        bf.deco = Deco::Plain;
        Fighter big = biped("05bossbigface", "armatures/05bossbigface/parts", scaled(bf, 1.5));
        // An extra part on top of the ordinary biped. Its z of 8 puts it in front of the front arm
        // at 7. Position and outline are fixed numbers that do not go through scaled, so a new
        // scale for this boss means adjusting them by hand.
        big.parts.push_back({"shield", 58, -90, 8, [](cairo_t* cr) {
                                 cairo_move_to(cr, -26, -36);
                                 cairo_line_to(cr, 26, -36);
                                 cairo_curve_to(cr, 28, 10, 10, 34, 0, 42);
                                 cairo_curve_to(cr, -10, 34, -28, 10, -26, -36);
                                 cairo_close_path(cr);
                                 fillVertical(cr, -36, 42, Color::hex(0xc9d2dc), Color::hex(0x6f7c8a), true);
                                 stroke(cr, kOut, 4);
                                 star(cr, 0, 0, 14, 6);
                                 fillStroke(cr, pal::kGold, kOut, 2);
                             }});
        out.push_back(big);
        Look g = look(Color::hex(0xf2f0f4), Color::hex(0xe6e2ea), Color::hex(0xffffff), Color::hex(0x6a3a8a));
        g.ears = Ears::Bow;
        g.deco = Deco::Dress;
        g.arms = Arms::Bone;
        g.pale = true;
        g.mouth = Mouth::Sad;
        // No legs are drawn for a dress, but legLen still sets the height of the hip. After
        // scaling it is 43.5, so the skirt ends well above the ground and the figure appears to
        // float.
        g.legLen = 30;
        out.push_back(biped("05bossgirl", "armatures/05bossgirl/parts", scaled(g, 1.45)));
    }
    for (int n = 1; n <= 5; ++n)
        out.push_back(trap(n));
    return out;
}

} // namespace assetgen
