/*
 * Gives names to fixed colours, all compile-time constants, so including this costs no start-up
 * work and needs no separate definitions. Dark and light shades are written out by hand rather
 * than computed, so changing a base colour leaves its shades as they were. The quality table at
 * the end has white in slot 0, which lets qualities 1 to 4 index it directly.
 */
#pragma once

#include "tools/assetgen/Color.h"

// The one place where the game's look is tuned: a bamboo-forest palette of greens, warm wood,
// cream panels and dark outlines.
namespace assetgen::palette {

inline constexpr Color kOutline = Color::hex(0x2b2118);
inline constexpr Color kInk = Color::hex(0x3a2a1c);
inline constexpr Color kCream = Color::hex(0xf7eed5);
inline constexpr Color kCreamDark = Color::hex(0xe6d3a6);
inline constexpr Color kParchment = Color::hex(0xeedcb3);
inline constexpr Color kWood = Color::hex(0xa8733f);
inline constexpr Color kWoodDark = Color::hex(0x6f4622);
inline constexpr Color kWoodLight = Color::hex(0xcf9f62);
inline constexpr Color kBamboo = Color::hex(0x6fae3e);
inline constexpr Color kBambooDark = Color::hex(0x3d7526);
inline constexpr Color kBambooLight = Color::hex(0xb3dc73);
inline constexpr Color kLeaf = Color::hex(0x4f9b3a);
inline constexpr Color kGold = Color::hex(0xf4c430);
inline constexpr Color kGoldDark = Color::hex(0xb9851a);
inline constexpr Color kOrange = Color::hex(0xf08a2b);
inline constexpr Color kRed = Color::hex(0xd9443a);
inline constexpr Color kRedDark = Color::hex(0x9a2a22);
inline constexpr Color kBlue = Color::hex(0x3f86c9);
inline constexpr Color kBlueDark = Color::hex(0x285a8c);
inline constexpr Color kPurple = Color::hex(0x8a56c2);
inline constexpr Color kWhite = Color::hex(0xffffff);
inline constexpr Color kBlack = Color::hex(0x000000);
// The same colour as kQuality[1], (142, 139, 131), but stored separately: a change here does not
// reach the table.
inline constexpr Color kGrey = Color::hex(0x8e8b83);
// Close to kRed but a value of its own, so either can be tuned alone.
inline constexpr Color kHpRed = Color::hex(0xe5473c);
inline constexpr Color kHpGreen = Color::hex(0x62c23a);
inline constexpr Color kExpBlue = Color::hex(0x49a6e8);
// Slightly off pure white and black, unlike kWhite and kBlack above.
inline constexpr Color kPandaWhite = Color::hex(0xfbf8f0);
inline constexpr Color kPandaBlack = Color::hex(0x2d2a2e);

// Equipment quality colours 1 to 4 (grey, green, blue, gold), as the equipment catalogue gives them.
inline constexpr Color kQuality[5] = {Color::rgb(255, 255, 255), Color::rgb(142, 139, 131),
                                      Color::rgb(107, 156, 47), Color::rgb(83, 137, 185),
                                      Color::rgb(206, 146, 0)};

} // namespace assetgen::palette
