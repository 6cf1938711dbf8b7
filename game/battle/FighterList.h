#pragma once
// The battle keeps its fighters and drops retained; the fighters' own calls take plain pointers.
// rawList gives those, in the list's order, without retaining them.

#include <vector>

#include "engine/core/Ref.h"

template <class T> std::vector<T*> rawList(const std::vector<engine::RefPtr<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& p : list)
        out.push_back(p.get());
    return out;
}
