// What touching boxes mean: a monster touching the hero may attack and is in the hero's reach; a
// partner and a monster reach each other; other pairs and non-fighters mean nothing; parting
// undoes it, whichever order the pair comes in.
#include "game/battle/FighterContacts.h"

#include <gtest/gtest.h>

#include "game/actors/ActorsTestSupport.h"

using namespace actors_test;

class FighterContactsTest : public ActorsTest {};

TEST_F(FighterContactsTest, PairsOfFightersTouchAndPart) {
    Player* hero = battle->addHero(testProfile(), {300, 150});
    Partner* partner = battle->addPartner(21, 1000, 100, 0, {250, 150});
    Monster* a =
        battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(1000, 100, 0), {350, 150});
    Monster* b =
        battle->addMonster(1102, monsterRow("1", "01monster"), strengthRow(1000, 100, 0), {360, 150});
    engine::RefPtr<engine::Node> stone(engine::Node::create());

    FighterContacts::touch(a, hero, true); // either order
    EXPECT_TRUE(a->getIsCanAttack());
    EXPECT_TRUE(hero->isInRange(a));
    EXPECT_FALSE(a->isInRange(hero));

    FighterContacts::touch(partner, b, true);
    EXPECT_TRUE(partner->isInRange(b));
    EXPECT_TRUE(b->isInRange(partner));
    EXPECT_FALSE(b->getIsCanAttack());

    FighterContacts::touch(a, b, true);
    FighterContacts::touch(hero, partner, true);
    FighterContacts::touch(stone.get(), a, true);
    EXPECT_FALSE(a->isInRange(b));
    EXPECT_FALSE(hero->isInRange(partner));

    FighterContacts::touch(hero, a, false);
    FighterContacts::touch(b, partner, false);
    EXPECT_FALSE(a->getIsCanAttack());
    EXPECT_FALSE(hero->isInRange(a));
    EXPECT_FALSE(partner->isInRange(b));
    EXPECT_FALSE(b->isInRange(partner));
}
