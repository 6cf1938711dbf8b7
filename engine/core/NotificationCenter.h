#pragma once
// Named notifications, delivered synchronously to every observer registered under the name.
// Observers may add or remove observers (themselves included) while a notification is being
// delivered: a removed observer is not called again, one added during delivery waits for the
// next post.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* payload)>;

    static NotificationCenter* getInstance();

    // target identifies the observer for removal (usually `this` of the screen or fighter).
    void addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    // Removes every observer of target; returns how many were removed.
    int removeAllObservers(const void* target);
    void postNotification(const std::string& name, Ref* payload = nullptr);
    [[nodiscard]] bool hasObserver(const void* target, const std::string& name) const;
    [[nodiscard]] size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
    using Snapshot = std::vector<std::shared_ptr<Observer>>;
    std::vector<std::unique_ptr<Snapshot>> _snapshots; // one per depth of nested posts
    size_t _depth = 0;
};

} // namespace engine
