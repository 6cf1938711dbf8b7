// The formation screen on the generated layout: the list and the places, the capacity, picking,
// placing, moving and removing, dragging, a stored formation beyond the rules, and the pointers of
// the first visit (tutorial step 2).
#include "game/partners/Formation.h"

#include <gtest/gtest.h>

#include "PartnerScreensFixture.h"
#include "engine/core/NotificationCenter.h"
#include "engine/host/InputRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/actors/Partner.h"
#include "game/frontend/HubScreens.h"
#include "game/partners/FormationRules.h"
#include "game/partners/PartnerScreenGuide.h"

namespace {

class FormationTest : public PartnerScreensFixture {
protected:
    void unlock(std::initializer_list<int> ids) {
        for (int id : ids)
            PartnerInfoManager::getInstance()->partnerLvUp(id);
    }
    Formation* open() {
        Formation* f = Formation::create();
        EXPECT_NE(f, nullptr);
        hub->addChild(f, Formation::kZOrder);
        frames(1);
        return f;
    }
    std::vector<int> stored() const { return PlayerInfoMgr::getInstance()->getPartnerFormation(); }
    void pick(Formation* f, int id) { tap(f->getListEntry(id)); }
    void place(Formation* f, int n) { tap(f->getPlace(n)); }
    static bool marked(Formation* f, int id) {
        engine::Node* mark = find(f->getRoot(), "formed_" + std::to_string(id));
        return mark && mark->isVisible();
    }
};

TEST_F(FormationTest, ListsTheUnlockedPartnersAndShowsTheFirstAlive) {
    unlock({21, 11});
    Formation* f = open();
    ASSERT_NE(f->getListEntry(11), nullptr);
    ASSERT_NE(f->getListEntry(21), nullptr);
    EXPECT_EQ(f->getListEntry(12), nullptr);
    // The entries stand on the first two placeholders of the list, in ascending id.
    EXPECT_GT(f->getListEntry(11)->getPositionY(), f->getListEntry(21)->getPositionY());

    ASSERT_NE(f->getShownPartner(), nullptr);
    EXPECT_EQ(f->getShownPartner()->getPartnerID(), 11);
    EXPECT_TRUE(f->getShownPartner()->getIsShowMode());
    EXPECT_EQ(f->getShownId(), "11");
    EXPECT_EQ(textOf(f->getRoot(), "BitmapFontLabel_1"), "1");
    EXPECT_EQ(textOf(f->getRoot(), "BitmapFontLabel_3"), std::to_string(11 * 850));
    EXPECT_EQ(textOf(f->getRoot(), "BitmapFontLabel_4"), "225");
    EXPECT_EQ(textOf(f->getRoot(), "BitmapFontLabel_5"), "20");
    EXPECT_TRUE(f->getSkillButton(1)->isVisible());
    EXPECT_EQ(f->getChildByTag(Formation::kQualityTag) != nullptr, true);
    // No tutorial at step 0: the tutorial panel is hidden.
    EXPECT_FALSE(find(f->getRoot(), "Panel")->isVisible());
    EXPECT_EQ(f->getGuideStep(), 0);

    // Touching the shown partner makes it flinch; its skill buttons play its skills.
    tap(find(f->getRoot(), "ShowPetBtn"));
    EXPECT_EQ(f->getShownPartner()->getState(), "beingHit");
}

TEST_F(FormationTest, WithNoPartnerUnlockedTheListAndTheInformationStayEmpty) {
    Formation* f = open();
    EXPECT_EQ(f->getShownPartner(), nullptr);
    EXPECT_EQ(textOf(f->getRoot(), "BitmapFontLabel_1"), "");
    EXPECT_FALSE(f->getSkillButton(1)->isVisible());
    EXPECT_FALSE(f->getSkillButton(2)->isVisible());
    EXPECT_EQ(textOf(f->getRoot(), "Text_11"), "0");
    // Touching an empty place with nothing picked changes nothing.
    place(f, 1);
    EXPECT_EQ(FormationRules::filled(stored()), 0);
}

TEST_F(FormationTest, CapacityAndTheNextStepFollowTheHeroLevel) {
    struct Case {
        int level;
        std::string capacity;
        bool nextShown;
        std::string nextLevel, nextCapacity;
    };
    for (const Case& c :
         {Case{1, "3", true, "3", "4"}, Case{2, "3", true, "3", "4"}, Case{3, "4", true, "20", "5"},
          Case{19, "4", true, "20", "5"}, Case{20, "5", false, "", ""}}) {
        SCOPED_TRACE(c.level);
        profile->setPlayerLV(c.level);
        profile->processPlayerInfo();
        Formation* f = open();
        EXPECT_EQ(textOf(f->getRoot(), "Text_12"), c.capacity);
        EXPECT_EQ(find(f->getRoot(), "Panel_8")->isVisible(), c.nextShown);
        if (c.nextShown) {
            EXPECT_EQ(textOf(f->getRoot(), "Text_8"), c.nextLevel);
            EXPECT_EQ(textOf(f->getRoot(), "Text_9"), c.nextCapacity);
        }
        f->removeFromParent();
    }
}

TEST_F(FormationTest, PlacingUpToTheCapacityThenMovingAndRemoving) {
    unlock({11, 12, 21, 22});
    Formation* f = open();
    EXPECT_EQ(f->getCapacity(), 3);
    const int fightBefore = profile->getPlayerFightPoint();
    pick(f, 11);
    EXPECT_EQ(f->getSelectedId(), "11");
    place(f, 1);
    EXPECT_EQ(f->getSelectedId(), ""); // placing ends the selection
    pick(f, 12);
    place(f, 2);
    pick(f, 21);
    place(f, 3);
    EXPECT_EQ(stored(), (std::vector<int>{11, 12, 21, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(textOf(f->getRoot(), "Text_11"), "3");
    EXPECT_TRUE(marked(f, 11) && marked(f, 12) && marked(f, 21));
    EXPECT_FALSE(marked(f, 22));
    EXPECT_GT(profile->getPlayerFightPoint(), fightBefore);
    EXPECT_EQ(textOf(f->getRoot(), "Combat_num"), std::to_string(profile->getPlayerFightPoint()));

    // Full: picking a fourth only shows it.
    pick(f, 22);
    EXPECT_EQ(f->getShownId(), "22");
    EXPECT_EQ(f->getSelectedId(), "");
    place(f, 4);
    EXPECT_EQ(stored()[3], 0);

    // A filled place touched with nothing picked empties.
    place(f, 2);
    EXPECT_EQ(stored(), (std::vector<int>{11, 0, 21, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(textOf(f->getRoot(), "Text_11"), "2");
    EXPECT_FALSE(marked(f, 12));
    EXPECT_EQ(f->getRoot()->getChildByName("placed_2"), nullptr);

    // A placed partner picked again moves: its old place empties.
    pick(f, 11);
    place(f, 5);
    EXPECT_EQ(stored(), (std::vector<int>{0, 0, 21, 0, 11, 0, 0, 0, 0}));
    ASSERT_NE(f->getRoot()->getChildByName("placed_5"), nullptr);
    EXPECT_EQ(f->getRoot()->getChildByName("placed_5")->getTag(), 11);
    EXPECT_EQ(f->getRoot()->getChildByName("placed_1"), nullptr);

    // A picked partner put on a filled place replaces the one there.
    pick(f, 22);
    place(f, 3);
    EXPECT_EQ(stored(), (std::vector<int>{0, 0, 22, 0, 11, 0, 0, 0, 0}));
    EXPECT_FALSE(marked(f, 21));

    // What was stored is what the next screen shows.
    f->removeFromParent();
    Formation* again = open();
    EXPECT_EQ(again->getPlaces(), (std::vector<int>{0, 0, 22, 0, 11, 0, 0, 0, 0}));
}

TEST_F(FormationTest, APartnerDraggedOntoAPlaceStandsThere) {
    unlock({11, 12, 21, 22});
    Formation* f = open();
    const engine::Vec2 from = centreOf(f->getListEntry(12));
    const engine::Vec2 to = centreOf(f->getPlace(5));
    down(from);
    move(from + engine::Vec2(30, 4));
    ASSERT_NE(f->getChildByName("dragImage"), nullptr);
    move(to);
    up(to);
    EXPECT_EQ(f->getChildByName("dragImage"), nullptr);
    EXPECT_EQ(stored()[4], 12);

    // Dropped beside every place: nothing changes.
    down(centreOf(f->getListEntry(11)));
    move(centreOf(f->getListEntry(11)) + engine::Vec2(200, 0));
    up(engine::Vec2(300, 450));
    EXPECT_EQ(FormationRules::filled(stored()), 1);

    // Up and down is the list's scroll, not a drag.
    down(from);
    move(from + engine::Vec2(2, -40));
    EXPECT_EQ(f->getChildByName("dragImage"), nullptr);
    up(from + engine::Vec2(2, -40));

    // Full, a fourth cannot be dropped on an empty place, but one may take a filled place.
    EXPECT_TRUE(f->dropPartner(11, 1));
    EXPECT_TRUE(f->dropPartner(21, 2));
    EXPECT_FALSE(f->dropPartner(22, 3));
    EXPECT_TRUE(f->dropPartner(22, 5));
    EXPECT_EQ(stored(), (std::vector<int>{11, 21, 0, 0, 22, 0, 0, 0, 0}));
    // A placed partner dragged to another place moves there even when the formation is full.
    EXPECT_TRUE(f->dropPartner(11, 9));
    EXPECT_EQ(stored(), (std::vector<int>{0, 21, 0, 0, 22, 0, 0, 0, 11}));
}

TEST_F(FormationTest, AStoredFormationBeyondTheRulesIsShownWithinThemAndRewrittenOnlyOnAChange) {
    unlock({11, 12, 21, 22});
    // Partner 31 is locked, 99 is no partner, 11 stands twice, and 22 is one over the capacity of 3.
    const std::string damaged = "11;31;99;12;11;21;22;0;0";
    store()->setStringForKey("Save1_partnerFormation", damaged);
    profile->init(1);
    logLines.clear();
    Formation* f = open();
    EXPECT_EQ(f->getPlaces(), (std::vector<int>{11, 0, 0, 12, 0, 21, 0, 0, 0}));
    EXPECT_EQ(textOf(f->getRoot(), "Text_11"), "3");
    EXPECT_TRUE(logged("Formation: stored formation place 2 holds 31: not an unlocked partner"));
    EXPECT_TRUE(logged("place 3 holds 99"));
    EXPECT_TRUE(logged("place 7 holds 22: over the capacity of 3"));
    EXPECT_EQ(f->getRoot()->getChildByName("placed_2"), nullptr);
    // Only looking keeps the save as it was.
    EXPECT_EQ(slotText("partnerFormation"), damaged);

    // The first change stores what the screen shows, with that change.
    place(f, 4); // nothing picked: partner 12 leaves
    EXPECT_EQ(slotText("partnerFormation"), "11;0;0;0;0;21;0;0;0");
    EXPECT_TRUE(logged("rewritten"));
    EXPECT_EQ(slotText("partners"), "11|1;12|1;21|1;22|1"); // the partners themselves are untouched
}

TEST_F(FormationTest, TheFirstVisitPointsThroughPickingPlacingAndClosing) {
    unlock({11});
    profile->setAllStageInfo(90000, 3);
    profile->setAllStageInfo(10300, 3);
    setStep(2);
    int notified = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, "newHandGuideForPartners",
                                                           [&](engine::Ref*) { ++notified; });
    bool stagesOpened = false;
    HubScreens::Entry stages;
    stages.name = HubScreens::kStages;
    stages.createScene = [&]() {
        stagesOpened = true;
        return engine::Scene::create();
    };
    HubScreens::add(stages);

    engine::RefPtr<Formation> f(open());
    EXPECT_EQ(f->getGuideStep(), 1);
    engine::Node* panel = find(f->getRoot(), "Panel");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getLocalZOrder(), Formation::kPanelZOrder);
    engine::Node* guide = PartnerScreenGuide::find(f.get());
    ASSERT_NE(guide, nullptr);
    EXPECT_NE(guide->getChildByName("finger"), nullptr);

    // While a pointer is shown the battle button does nothing, and the list cannot be reached.
    tap(find(f->getRoot(), "embattle_btn_battle_1"));
    EXPECT_FALSE(stagesOpened);
    tap(f->getPlace(3));
    EXPECT_EQ(FormationRules::filled(stored()), 0);

    tap(guide->getChildByTag(PartnerScreenGuide::kButtonTag));
    EXPECT_EQ(f->getGuideStep(), 2);
    EXPECT_EQ(f->getSelectedId(), "11");
    guide = PartnerScreenGuide::find(f.get());
    ASSERT_NE(guide, nullptr);
    // The second pointer sits on place 1.
    EXPECT_TRUE(f->getPlace(1)->hitTest(centreOf(guide->getChildByTag(PartnerScreenGuide::kButtonTag))));
    tap(guide->getChildByTag(PartnerScreenGuide::kButtonTag));
    EXPECT_EQ(stored()[0], 11);
    EXPECT_EQ(f->getGuideStep(), 3);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(notified, 0);

    // The third pointer closes the screen on touch down and ends the step.
    engine::Node* closeGuide = PartnerScreenGuide::find(f.get(), PartnerScreenGuide::kCloseTag);
    ASSERT_NE(closeGuide, nullptr);
    down(centreOf(closeGuide->getChildByTag(PartnerScreenGuide::kButtonTag)));
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(f->getParent(), nullptr);
    up(engine::Vec2(760, 400));
    frames(2);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);

    // The next visit has no pointers and the battle button leads to stage selection.
    engine::RefPtr<Formation> next(open());
    EXPECT_EQ(next->getGuideStep(), 0);
    EXPECT_FALSE(find(next->getRoot(), "Panel")->isVisible());
    tap(find(next->getRoot(), "embattle_btn_battle_1"));
    EXPECT_TRUE(stagesOpened);
    HubScreens::reset();
}

TEST_F(FormationTest, WithoutAMouseTheArrowsReachEveryListEntryAndThePlaces) {
    unlock({11, 12, 21, 22, 31, 32, 41});
    engine::RefPtr<Formation> f(open());
    engine::InputRouter input;
    auto key = [&](const std::string& k) {
        input.press(k);
        frames(1);
        input.release(k);
        frames(1);
    };
    auto focused = [&]() { return input.focus().getFocused(); };
    key("Down"); // the first press focuses the first entry
    EXPECT_EQ(focused(), f->getListEntry(11));
    // Down through the list: the entries past the fourth scroll in.
    auto* list = dynamic_cast<engine::ui::ScrollView*>(find(f->getRoot(), "ScrollView_2"));
    ASSERT_NE(list, nullptr);
    const float top = list->getInnerContainerPosition().y;
    for (int id : {12, 21, 22, 31, 32, 41}) {
        key("Down");
        EXPECT_EQ(focused(), f->getListEntry(id)) << id;
    }
    EXPECT_GT(list->getInnerContainerPosition().y, top);

    // Enter picks the focused partner; right to a place, Enter puts it there.
    key("Return");
    EXPECT_EQ(f->getSelectedId(), "41");
    auto isPlace = [](engine::Node* n) { return n && n->getName().rfind("hand_icon", 0) == 0; };
    for (int i = 0; i < 6 && !isPlace(focused()); ++i)
        key("Right"); // past the shown partner's buttons
    engine::Node* place = focused();
    ASSERT_TRUE(isPlace(place));
    key("Return");
    EXPECT_EQ(FormationRules::placeOf(stored(), 41), std::atoi(place->getName().c_str() + 9) - 1);

    // Back to the top of the list, then Escape closes the screen.
    for (int i = 0; i < 8; ++i)
        key("Up");
    key("Escape");
    EXPECT_EQ(f->getParent(), nullptr);
}

} // namespace
