/*
 * Finds the battle a node belongs to by climbing its parents with a dynamic_cast.
 */
#include "game/actors/BattleField.h"

#include "engine/core/Node.h"

BattleField* BattleField::of(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (auto* field = dynamic_cast<BattleField*>(const_cast<engine::Node*>(n))) return field;
    }
    return nullptr;
}
