#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback callback) {
    if (hasObserver(target, name)) return;
    _observers.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    auto it = std::remove_if(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        if (o->target == target && o->name == name) {
            o->alive = false;
            return true;
        }
        return false;
    });
    _observers.erase(it, _observers.end());
}

int NotificationCenter::removeAllObservers(const void* target) {
    int removed = 0;
    auto it = std::remove_if(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        if (o->target == target) {
            o->alive = false;
            ++removed;
            return true;
        }
        return false;
    });
    _observers.erase(it, _observers.end());
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* payload) {
    // Deliver to a snapshot; the shared flag tells us when an observer went away meanwhile.
    // Posts nest (an observer posts in turn): each depth has its own snapshot list, kept from
    // post to post, so a post allocates nothing once the lists are large enough.
    if (_depth == _snapshots.size()) _snapshots.push_back(std::make_unique<Snapshot>());
    Snapshot& snapshot = *_snapshots[_depth];
    struct Depth {
        size_t& depth;
        Snapshot& list;
        ~Depth() {
            list.clear();
            --depth;
        }
    } depth{_depth, snapshot};
    ++_depth;
    for (const auto& o : _observers)
        if (o->name == name) snapshot.push_back(o);
    for (const auto& o : snapshot)
        if (o->alive && o->callback) o->callback(payload);
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    });
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(_observers.begin(), _observers.end(),
                      [&](const std::shared_ptr<Observer>& o) { return o->name == name; }));
}

} // namespace engine
