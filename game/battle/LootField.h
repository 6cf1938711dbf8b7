#pragma once
// The drops of one battle field: a dead monster's gold and its item box. The hero picks one up by
// touching it; a cleared level gathers what is left all at once. Owned by the battle scene: the
// drops are the scene's children, retained here until they are gathered.

#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Node;
}
class LootItem;
class Monster;

class LootField {
public:
    explicit LootField(engine::Node* field);
    ~LootField();
    LootField(const LootField&) = delete;
    LootField& operator=(const LootField&) = delete;

    // The monster's gold where it fell (when it carries any) and, when boxes fall, its item box.
    void drop(const Monster& monster, bool boxes);
    // The hero touched drop (a node of a drop's tag): its gold is counted or its item taken.
    static void pickUp(engine::Node* drop);
    // A level was cleared: gather runs on the field 2 s later (once, however often it is asked
    // before then).
    void gatherLater(std::function<void(float)> gather);
    // Every drop not yet picked up is taken now; the field is empty afterwards.
    void gatherAll();

    [[nodiscard]] bool empty() const { return _list.empty(); }
    [[nodiscard]] std::vector<LootItem*> items() const;
    // Item boxes that fell in this field.
    [[nodiscard]] int getItemDropCount() const { return _itemDrops; }

private:
    engine::Node* _field; // the battle scene, which owns this
    std::vector<engine::RefPtr<LootItem>> _list;
    int _itemDrops = 0;
    bool _gatherPending = false;
};
