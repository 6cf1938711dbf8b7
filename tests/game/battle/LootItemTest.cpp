// Drops on the field: gold and boxes from kills, their sides and places, pick-up by contact and
// by collection, the tutorial's missing boxes, and the result's card draws.
#include "game/battle/LootItem.h"

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "game/actors/Monster.h"
#include "game/actors/Player.h"
#include "game/battle/LootDraw.h"

using engine::Vec2;

using LootItemTest = BattleSceneFixture;

// Uses a chapter 8 field because its box chance is 100, so each kill surely leaves a box and the
// list can be checked without seeding the random numbers.
TEST_F(LootItemTest, AChapterEightKillLeavesGoldAndABoxOnTheSideByItsPlace) {
    BattleScene* b = startField(80101);
    frames(2);
    struct Case {
        float x;
        bool right;
        float boxX;
    };
    // Each row gives the monster's x, the expected side and the box's x. At 830 the box is pulled
    // back to 800, and at -30 to -10.
    const Case cases[] = {{720, false, 720}, {700, true, 700}, {-30, true, -10}, {830, false, 800}};
    for (const auto& c : cases) {
        b->addOneEnemy(1301, Vec2(c.x, 150), 0);
        // The new monster is the last in the list, so back() finds it among those of earlier
        // cases.
        Monster* m = b->getEnemys().back();
        // Drops of earlier cases stay in the list, so the new ones are found from its former size:
        // gold first, then the box.
        const size_t before = b->getLootList().size();
        b->lootItemEvent(m);
        ASSERT_EQ(b->getLootList().size(), before + 2) << c.x;
        LootItem* gold = b->getLootList()[before];
        LootItem* box = b->getLootList()[before + 1];
        EXPECT_EQ(gold->getTag(), LootItem::kGoldTag);
        EXPECT_EQ(gold->getGold(), m->getLootMoney());
        EXPECT_EQ(box->getTag(), LootItem::kItemTag);
        EXPECT_EQ(box->getBoxSide(), c.right) << c.x;
        EXPECT_FLOAT_EQ(box->getPositionX(), c.boxX) << c.x;
        // Looting twice gives nothing more.
        b->lootItemEvent(m);
        EXPECT_EQ(b->getLootList().size(), before + 2);
    }
}

// Field 90000 belongs to chapter 9, whose box chance is 0, so the gold is the only drop.
TEST_F(LootItemTest, TheTutorialLeavesGoldButNoBoxes) {
    BattleScene* b = startField(90000);
    b->addOneEnemy(9101, Vec2(400, 150), 0);
    Monster* m = b->getEnemys().back();
    b->lootItemEvent(m);
    ASSERT_EQ(b->getLootList().size(), 1u);
    EXPECT_EQ(b->getLootList()[0]->getTag(), LootItem::kGoldTag);
}

TEST_F(LootItemTest, CollectingPaysGoldAndItemsOnceAndTheDropsGo) {
    BattleScene* b = startField(80101);
    frames(2);
    b->addOneEnemy(1301, Vec2(400, 150), 0);
    Monster* m = b->getEnemys().back();
    b->lootItemEvent(m);
    ASSERT_EQ(b->getLootList().size(), 2u);
    const int gold = profile->getMoney();
    const size_t pack = profile->getBackPack().size();
    const int bottles = profile->getItemNum(LootDraw::kBottle);
    // The reference keeps the box alive after the list lets go of it and after it leaves the
    // scene, so it can still be examined at the end.
    engine::RefPtr<LootItem> box(b->getLootList()[1]);
    b->getAllLoot(0);
    // The list is emptied at once, while the box itself stays on screen until its flight is over.
    EXPECT_TRUE(b->getLootList().empty());
    EXPECT_EQ(profile->getMoney(), gold + m->getLootMoney());
    EXPECT_TRUE(box->getIsAlreadyPick());
    const bool gotEquipment = profile->getBackPack().size() == pack + 1;
    const bool gotBottle = profile->getItemNum(LootDraw::kBottle) == bottles + 1;
    // The box holds either equipment or a bottle, so exactly one of the two counts must have risen
    // by one. The id then has to agree with the count that moved.
    EXPECT_TRUE(gotEquipment != gotBottle);
    EXPECT_EQ(box->getItemID() == LootDraw::kBottle, gotBottle);
    if (gotEquipment) {
        EXPECT_EQ(box->getItemID() / 10000, 5); // chapter 8 in battle: tier 5
    }
    box->getItem(); // a picked drop gives nothing more
    // The sum of both counts covers either content: it may be one higher than before the
    // collection, but not two.
    EXPECT_EQ(profile->getBackPack().size() + profile->getItemNum(LootDraw::kBottle), pack + bottles + 1);
    frames(150);
    EXPECT_EQ(box->getParent(), nullptr); // flew to its place and went
}

// Gold moved onto the hero must be picked up by the running frames alone, without a call to
// collect it.
TEST_F(LootItemTest, TheHeroPicksUpGoldByTouchingIt) {
    BattleScene* b = startField(10300);
    frames(2);
    Player* hero = b->getPlayer();
    // The monster stands 300 to the right, so its gold starts away from the hero and is only
    // touched once it is moved.
    b->addOneEnemy(1301, hero->getPosition() + Vec2(300, 0), 0);
    Monster* m = b->getEnemys().back();
    b->lootItemEvent(m);
    // Gold is added before a possible box, so index 0 is the gold whether or not this chapter 1
    // kill also drops a box.
    LootItem* gold = b->getLootList()[0];
    const int money = profile->getMoney();
    gold->setPosition(hero->getPosition());
    frames(2);
    EXPECT_TRUE(gold->getIsAlreadyPick());
    EXPECT_EQ(profile->getMoney(), money + m->getLootMoney());
}

TEST_F(LootItemTest, ResultCardOfForcedQualityIsNeverTheBottleWhenAskedNot) {
    // The card takes its chapter from the profile, so chapter 2 has to be set before the draws and
    // yields tier 2 ids such as 21301.
    profile->setCurrentChapter(2);
    for (int i = 0; i < 200; ++i) {
        engine::RefPtr<LootItem> card(LootItem::create());
        const int id = card->setEndUIItem(3, false);
        ASSERT_NE(id, LootDraw::kBottle);
        ASSERT_EQ(id / 10000, 2);
        ASSERT_EQ(id % 1000, 301);
    }
    engine::RefPtr<LootItem> card(LootItem::create());
    // Here the bottle is allowed, so the id may be either sort. Setting the card only chooses the
    // item; getEndUIItem gives it and returns the same id, which is why the backpack is measured
    // between the two calls.
    const int id = card->setEndUIItem(2, true);
    const size_t pack = profile->getBackPack().size();
    EXPECT_EQ(card->getEndUIItem(), id);
    if (id != LootDraw::kBottle) {
        EXPECT_EQ(profile->getBackPack().size(), pack + 1);
    }
    // Chapter 9 has no cards, so setting one reports -1 instead of an item.
    profile->setCurrentChapter(9);
    engine::RefPtr<LootItem> none(LootItem::create());
    EXPECT_EQ(none->setEndUIItem(3, false), -1);
}
