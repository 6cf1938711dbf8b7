#pragma once

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// One body part of a fighter: drawn around its own pivot (the joint it turns about), and placed
// with that pivot at (x, y) in the figure's frame: origin between the feet, y pointing down,
// the figure facing right. z orders the parts from back (low) to front (high).
struct FighterPart {
    std::string name;
    double x = 0, y = 0;
    int z = 0;
    std::function<void(cairo_t*)> draw;
};

// A fighter's look: the parts of one armature skin (a monster, a boss, or one armour or weapon
// set of the hero). `folder` is where its parts go under armatures/.
struct Fighter {
    std::string name;   // armature name
    std::string folder; // e.g. "armatures/01rabbit/parts" or "armatures/panda/parts/set3"
    std::vector<FighterPart> parts;
};

// Every fighter skin of the game, in a fixed order.
std::vector<Fighter> allFighters();
// The hero dressed in armour set `armour` (1-5) holding weapon set `weapon` (0-5), for previews.
Fighter heroFigure(int armour, int weapon);
// Paints all parts at their places, back to front.
void paintFigure(cairo_t* cr, const Fighter& f);
// The head of a fighter alone (for portraits), drawn around its neck pivot.
const FighterPart* findPart(const Fighter& f, const std::string& name);

} // namespace assetgen
