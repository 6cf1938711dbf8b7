#pragma once
// What fighters and detached attacks may ask of the battle that owns them: the hero, the living
// partners, the monsters, and dropping a dead monster's loot. The battle scene implements it;
// tests implement it with a small scene of their own.

#include <vector>

namespace engine {
class Node;
}
class Monster;
class Partner;
class Player;

class BattleField {
public:
    virtual ~BattleField() = default;

    // The hero (null before it is built).
    [[nodiscard]] virtual Player* getPlayer() const = 0;
    // The partners alive in the battle, in formation order.
    [[nodiscard]] virtual std::vector<Partner*> getpartners() const = 0;
    // The monsters and bosses alive in the battle.
    [[nodiscard]] virtual std::vector<Monster*> getEnemys() const = 0;
    // A monster has just died: drop its loot where it stands.
    virtual void lootItemEvent(Monster* monster) = 0;

    // The battle a node stands in: the node itself or its nearest ancestor that is one; null when
    // it stands in none (a partner shown on a menu screen).
    [[nodiscard]] static BattleField* of(const engine::Node* node);
};
