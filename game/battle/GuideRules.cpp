/*
 * Works out, from the numbers passed in, where a battle pointer stands, how it is drawn, what a
 * tapped pointer opens and what a stage teaches. It keeps no state: the guide step comes in as an
 * argument, and a true nextPointer from afterPointer calls for tutorialPointer with step + 1.
 * Steps and stages that are not handled give a default result instead of an error.
 */
#include "game/battle/GuideRules.h"
#include "game/foundation/StageId.h"

GuideRules::Pointer GuideRules::tutorialPointer(int step) {
    switch (step) {
    case 1:
        return {1, 200, 240, 250, 20, 0, 0, 0.f, 0.f};
    case 2:
        return {2, 600, 135, 700, -40, 676, 5, 0.f, 0.f};
    case 3:
        return {3, 500, 100, 620, -70, 610, 3, 0.f, 0.f};
    default:
        // Picture 0 means there is no pointer; every step other than 1 to 3 ends here.
        return {};
    }
}

std::string GuideRules::fingerLayout(int step) {
    return (step == 1 || step == 5) ? "effect/finger2" : "effect/finger";
}

float GuideRules::fingerScale(int step) {
    return (step == 4 || step == 6) ? 0.5f : 1.f;
}

std::string GuideRules::framePicture(int step) {
    switch (step) {
    case 1:
        return "newHandGuide_frame.png";
    case 2:
        return "newHandGuide_frame2.png";
    case 5:
    case 6:
        return "newHandGuide_frame5.png";
    default:
        return "newHandGuide_frame3.png";
    }
}

// The controls open in stages: attack after step 1, skill 1 after step 2, the joystick and all
// three skills after step 3. For other steps act stays false and nothing is to change.
GuideRules::Controls GuideRules::afterPointer(int step) {
    Controls c;
    switch (step) {
    case 1:
        c.act = true;
        c.attack = true;
        c.nextPointer = true;
        break;
    case 2:
        c.act = true;
        c.skills[0] = true;
        c.nextPointer = true;
        break;
    case 3:
        c.act = true;
        c.joystick = c.attack = true;
        c.skills[0] = c.skills[1] = c.skills[2] = true;
        c.startFight = true;
        break;
    default:
        break;
    }
    return c;
}

GuideRules::Lesson GuideRules::stageLesson(int maxStageWon, int stageId) {
    Lesson l;
    // The tutorial's id lies above the story's, so as the highest win it would hide every lesson:
    // 90000 >= 10100 would return early below. Read as 0, it lets the lesson through.
    const int a = StageId(maxStageWon).isTutorial() ? 0 : maxStageWon;
    if (StageId(stageId).isTutorial() || a >= stageId) return l;
    if (stageId == 10100) {
        l.any = true;
        l.locked[0] = l.locked[1] = l.locked[2] = true;
        l.guideActive = true;
        l.newSkill = "battle_skill1_1.png";
        l.skill = 1;
        l.skillX = 620;
        l.skillY = 14;
    } else if (stageId >= 10101 && stageId <= 10300) {
        l.any = true;
        // The skill a stage hands out still counts as locked here: 10300 sets skill to 2 and also
        // locked[1].
        l.locked[1] = l.locked[2] = true;
        if (stageId == 10300) {
            l.guideActive = true;
            l.newSkill = "battle_skill2_1.png";
            l.skill = 2;
            l.skillX = 621;
            l.skillY = 80;
        } else if (stageId == 10200) {
            l.guideActive = true;
            l.sliderPointer = true;
        }
    } else if (stageId >= 10301 && stageId <= 10500) {
        l.any = true;
        l.locked[2] = true;
        if (stageId == 10500) {
            l.guideActive = true;
            l.newSkill = "battle_skill3_1.png";
            l.skill = 3;
            l.skillX = 671;
            l.skillY = 133;
        }
    }
    return l;
}

GuideRules::Pointer GuideRules::sliderPointer() {
    return {10, 200, 280, 100, 320, 610, 3, 0.f, 0.f};
}

bool GuideRules::wantsHeroHealPointer(bool resultShown, int stageId, int health, int maxHealth,
                                      int firstBlood, int bottles) {
    return !resultShown && stageId <= 89999 && health < maxHealth && firstBlood == 0 && bottles > 0;
}

GuideRules::Pointer GuideRules::heroHealPointer() {
    return {6, 450, 60, 560, -20, 530, 0, 0.f, 0.f};
}

bool GuideRules::wantsPartnerHealPointer(bool resultShown, int stageId, int health, int maxHealth,
                                         int partnerFirstBlood, int bottles) {
    return !resultShown && stageId < StageId::kTutorial && health != maxHealth && partnerFirstBlood == 0 &&
           bottles > 0;
}

GuideRules::Pointer GuideRules::partnerHealPointer(int position, float frameX, float frameY) {
    // The target's shift depends on the place in the list. For position 2 and a frame at (300,
    // 200) the hint lands at (240, 270), the finger at (265, 180) and the target at (280, 240).
    const int d = position == 1 ? -30 : position == 2 ? -20 : position == 3 ? -8 : 8;
    Pointer p;
    p.picture = 9;
    p.hintX = static_cast<int>(frameX - 60);
    p.hintY = static_cast<int>(frameY + 70);
    p.fingerX = static_cast<int>(frameX - 35);
    p.fingerY = static_cast<int>(frameY - 20);
    p.targetX = static_cast<int>(frameX + static_cast<float>(d));
    p.targetY = static_cast<int>(frameY + 40);
    p.scaleX = p.scaleY = 1.3f;
    return p;
}

engine::Vec2 GuideRules::hintInside(const engine::Vec2& at, const engine::Size& size,
                                    const engine::Rect& screen) {
    auto fit = [](float from, float length, float low, float high) {
        // The upper edge is fitted first and the lower last, so the lower wins when both fail. On
        // a screen from 0 to 800, from 700 with length 200 gives 600; with length 900 it gives
        // -100, then 0.
        if (from + length > high) from = high - length;
        return from < low ? low : from;
    };
    return {fit(at.x, size.width, screen.getMinX(), screen.getMaxX()),
            fit(at.y, size.height, screen.getMinY(), screen.getMaxY())};
}
