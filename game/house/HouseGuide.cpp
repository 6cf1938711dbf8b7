// The hero house's first-visit guide: a blinking button over the next target, with the finger,
// that alone leads on while the main layout's "Panel" holds every other touch back.
//
//   1  backpack entry 0 (the tutorial armour)   selects it
//   2  the same button again                    wears it
//   3  the armour place                         selects it
//   4  the house's strengthen button            opens the strengthen panel (its close button off)
//   5  the panel's highest-level button         raises the armour to level 12 for free
//   6  the panel's close button                 closes the panels
//   7  the house's close button                 ends the guide and closes the house
// A skill touched during the guide takes the skill branch instead (14: strengthen button, 15: the
// panel's strengthen button), which joins the main line again at step 6.
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/Log.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/Sequence.h"
#include "engine/core/Sprite.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/foundation/SoundManager.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/MenuScene.h"
#include "game/house/House.h"

using engine::ui::LayoutReader;
using Phase = OverlayUI::Phase;

namespace {

constexpr int kGuideZ = 1000;
constexpr int kGuidePanelZ = 10000;
constexpr int kHubPointerZ = 490;
constexpr float kBlink = 0.4f;

// The looping finger animation, its fingertip at `at`: from below, or from above (upside down)
// for targets near the bottom edge.
engine::Node* finger(const engine::Vec2& at) {
    engine::Node* f = LayoutReader::createNode("effect/finger");
    engine::ui::ActionTimeline* tl = LayoutReader::createTimeline("effect/finger");
    f->runAction(tl);
    tl->gotoFrameAndPlay(0, true);
    f->setName("finger");
    if (at.y < 150.f) {
        f->setScaleY(-1.f);
        f->setPosition(at.x - 20.f, at.y + 100.f);
    } else {
        f->setPosition(at.x - 20.f, at.y - 100.f);
    }
    return f;
}

// A button fading out and in for ever.
void blink(engine::Node* n) {
    n->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(kBlink), engine::FadeIn::create(kBlink))));
}

} // namespace

bool House::isGuideShowing() const {
    return getChildByTag(kGuideNodeTag) != nullptr;
}

void House::startGuide() {
    if (engine::Node* panel = OverlayUI::node(_root, "Panel")) {
        _root->reorderChild(panel, kGuidePanelZ);
        panel->setVisible(true);
    }
    setGuide(1, "newHandGuide_frame5.png", 484.f, 346.f, "newHandGuide/4.png");
}

void House::setGuide(int step, const std::string& picture, float x, float y, const std::string& hint) {
    removeGuide();
    _guideStep = step;
    engine::Node* guide = engine::Node::create();
    auto* button = engine::ui::Button::create(picture);
    button->setName("newHandGuideBtn");
    button->setTag(kGuideButtonTag);
    button->setPosition(x, y);
    button->setPressedActionEnabled(false);
    button->addTouchEventListener([this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) SoundManager::getInstance()->playCommonSound(SoundManager::CLICK);
        if (p == Phase::ENDED) onClickGuide();
    });
    blink(button);
    guide->addChild(button, 0);
    if (!hint.empty()) {
        // The hint sits on the empty backpack places below the first one, clear of the finger.
        engine::Sprite* tip = engine::Sprite::create(hint);
        tip->setName("hint");
        tip->setPosition(x + 156.f, y - 160.f);
        guide->addChild(tip, 2);
    }
    guide->addChild(finger(engine::Vec2(x, y)), 1);
    // Without a mouse too, only the guide's button leads on: it is the screen, and its focus.
    engine::FocusNavigator::markScreen(guide);
    engine::FocusNavigator::setDefaultWidget(guide, button);
    addChild(guide, kGuideZ, kGuideNodeTag);
}

void House::removeGuide() {
    if (engine::Node* guide = getChildByTag(kGuideNodeTag)) guide->removeFromParent();
}

void House::onClickGuide() {
    engine::RefPtr<House> hold(this);
    switch (_guideStep) {
    case 1:
        onClickBackpack(0);
        setGuide(2, "newHandGuide_frame5.png", 484.f, 346.f); // the same place again wears it
        break;
    case 2:
        onClickBackpack(0);
        setGuide(3, "newHandGuide_frame5.png", 208.f, 361.f);
        break;
    case 3:
        onClickEquip(2);
        setGuide(4, "newHandGuide_frame6.png", 500.f, 48.f);
        break;
    case 4:
    case 14:
        onClickOpenStrengthen();
        if (_guideStep == 4) {
            if (engine::ui::Widget* close = OverlayUI::widget(_strengthenPanel, "Close_btn"))
                close->setEnabled(false);
            setGuide(5, "newHandGuide_frame8.png", 498.f, 59.f);
        }
        break;
    case 5:
        onClickStrongMax(); // continues with step 6
        break;
    case 15:
        onClickStrong(); // continues with step 6 once the skill is raised
        break;
    case 6:
        closeAllPanels();
        setGuide(7, "newHandGuide_frame7.png", 755.f, 408.f);
        break;
    case 7:
        closeHouse();
        break;
    default:
        removeGuide();
        break;
    }
}

void House::finishGuide() {
    removeGuide();
    _guideStep = 0;
    setSlotInteger("NewHandGuideStep", 1);
    if (engine::Node* panel = OverlayUI::node(_root, "Panel")) panel->setVisible(false);
    leaveFightPointer(getParent());
}

void House::leaveFightPointer(engine::Node* hub) {
    if (!hub) return;
    const engine::Vec2 at(664.f, 36.f);
    if (auto* menu = dynamic_cast<MenuScene*>(hub)) {
        // The menu's own pointer: its handler leads on to the stage selection.
        engine::RefPtr<engine::Node> spot(engine::Node::create());
        spot->setPosition(menu->convertToWorldSpace(at)); // the menu reads a parentless target as world space
        menu->setNewHandGuide(kFightPointer, spot.get());
        return;
    }
    // Any other parent (a house opened on its own) gets the same pointer from here.
    if (engine::Node* old = hub->getChildByTag(kGuideNodeTag)) old->removeFromParent();
    engine::Node* pointer = engine::Node::create();
    auto* button = engine::ui::Button::create("newHandGuide_frame6.png");
    button->setName(kFightPointer);
    button->setPosition(at);
    button->setSwallowTouches(false);
    button->addTouchEventListener([pointer](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) SoundManager::getInstance()->playCommonSound(SoundManager::CLICK);
        if (p != Phase::ENDED) return;
        engine::RefPtr<engine::Node> keep(pointer);
        pointer->removeFromParent();
        HubScreens::open(HubScreens::kStages, nullptr);
    });
    blink(button);
    pointer->addChild(button, 0);
    pointer->addChild(finger(at), 1);
    hub->addChild(pointer, kHubPointerZ, kGuideNodeTag);
}
