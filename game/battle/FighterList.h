#pragma once
// The battle keeps its fighters and drops retained; the fighters' own calls take plain pointers.
// rawList gives those, in the list's order, without retaining them; fighterNodes the hero and the
// fighters as nodes; stackByDepth sets the drawing order by height on the screen. The ...Into
// forms fill a list the caller keeps, for what runs every frame or every AI tick.

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

template <class T> std::vector<T*> rawList(const std::vector<engine::RefPtr<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& p : list)
        out.push_back(p.get());
    return out;
}

// The same into a list kept by the caller (no allocation once it is large enough).
template <class T> void rawListInto(const std::vector<engine::RefPtr<T>>& list, std::vector<T*>& out) {
    out.clear();
    for (const auto& p : list)
        out.push_back(p.get());
}

// The hero (first, even when null), then enemies, then partners.
template <class A, class B>
std::vector<engine::Node*> fighterNodes(engine::Node* hero, const std::vector<engine::RefPtr<A>>& enemies,
                                        const std::vector<engine::RefPtr<B>>& partners) {
    std::vector<engine::Node*> fighters{hero};
    for (auto& e : enemies)
        fighters.push_back(e.get());
    for (auto& p : partners)
        fighters.push_back(p.get());
    return fighters;
}

template <class A, class B>
void fighterNodesInto(engine::Node* hero, const std::vector<engine::RefPtr<A>>& enemies,
                      const std::vector<engine::RefPtr<B>>& partners, std::vector<engine::Node*>& out) {
    out.clear();
    out.push_back(hero);
    for (auto& e : enemies)
        out.push_back(e.get());
    for (auto& p : partners)
        out.push_back(p.get());
}

// Fighters lower on the screen stand in front: each one's z-order is top less its height.
template <class T> void stackByDepth(const std::vector<engine::RefPtr<T>>& list, float top) {
    for (auto& f : list)
        f->setLocalZOrder(static_cast<int>(top - f->getPositionY()));
}
