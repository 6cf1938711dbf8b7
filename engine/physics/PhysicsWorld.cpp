#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/render/Renderer.h"

namespace engine {

// ---- the scene's side ----

Scene* Scene::createWithPhysics() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    auto world = std::make_unique<PhysicsWorld>(scene);
    scene->_physicsWorld = world.get();
    scene->addSystem(std::move(world));
    return scene;
}

PhysicsWorld* Scene::getPhysicsWorld() const {
    return _physicsWorld;
}

namespace {

// Draws the world's boxes on top of the scene while debug drawing is on.
class PhysicsDebugNode : public Node {
public:
    static PhysicsDebugNode* create(PhysicsWorld* world) {
        auto* n = new PhysicsDebugNode();
        n->_world = world;
        n->setName("PhysicsDebugDraw");
        n->autorelease();
        return n;
    }
    void forgetWorld() { _world = nullptr; }

    void draw(Renderer& renderer, const AffineTransform&) override {
        if (!_world) return;
        const Color4B fill(255, 64, 64, 48);
        const Color4B edge(255, 64, 64, 200);
        for (const PhysicsBody* b : _world->getAllBodies()) {
            Rect r = b->getWorldBox();
            Color4B f = b->isEnabled() ? fill : Color4B(128, 128, 128, 48);
            renderer.drawSolidRect(r, AffineTransform::IDENTITY, f);
            const float t = 1.f;
            renderer.drawSolidRect({r.getMinX(), r.getMinY(), r.size.width, t}, AffineTransform::IDENTITY,
                                   edge);
            renderer.drawSolidRect({r.getMinX(), r.getMaxY() - t, r.size.width, t}, AffineTransform::IDENTITY,
                                   edge);
            renderer.drawSolidRect({r.getMinX(), r.getMinY(), t, r.size.height}, AffineTransform::IDENTITY,
                                   edge);
            renderer.drawSolidRect({r.getMaxX() - t, r.getMinY(), t, r.size.height},
                                   AffineTransform::IDENTITY, edge);
        }
    }

    // Drawn in world space whatever the scene does with its transform.
    void visit(Renderer& renderer, const AffineTransform&, bool) override {
        if (isVisible()) draw(renderer, AffineTransform::IDENTITY);
    }

private:
    PhysicsWorld* _world = nullptr;
};

// Boxes touch when they overlap or share an edge: a fighter that walks up to another until their
// boxes meet is in contact with it, and the chase stops exactly there.
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() <= b.getMaxX() && b.getMinX() <= a.getMaxX() && a.getMinY() <= b.getMaxY() &&
           b.getMinY() <= a.getMaxY();
}

} // namespace

// ---- the world ----

bool PhysicsWorld::PairLess::operator()(const Pair& a, const Pair& b) const {
    if (a.first->getId() != b.first->getId()) return a.first->getId() < b.first->getId();
    return a.second->getId() < b.second->getId();
}

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene) {}

PhysicsWorld::~PhysicsWorld() {
    // The scene is going: its bodies must not call back into a world that is gone.
    for (PhysicsBody* b : _bodies)
        b->_world = nullptr;
    _bodies.clear();
    _touching.clear();
    removeAllContactListeners();
    if (_debugNode) {
        static_cast<PhysicsDebugNode*>(_debugNode)->forgetWorld();
        _debugNode->release();
        _debugNode = nullptr;
    }
}

void PhysicsWorld::addContactListener(PhysicsContactListener* listener, int priority, Node* owner) {
    if (!listener) return;
    for (const ListenerEntry& e : _listeners) {
        if (e.listener == listener) {
            log("PhysicsWorld::addContactListener: that listener is already registered");
            return;
        }
    }
    listener->retain();
    if (owner) owner->retain();
    ListenerEntry entry{listener, owner, priority, _nextListenerOrder++};
    auto at = std::upper_bound(
        _listeners.begin(), _listeners.end(), entry,
        [](const ListenerEntry& a, const ListenerEntry& b) { return a.priority < b.priority; });
    _listeners.insert(at, entry);
}

void PhysicsWorld::removeContactListener(PhysicsContactListener* listener) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [&](const ListenerEntry& e) { return e.listener == listener; });
    if (it == _listeners.end()) return;
    ListenerEntry e = *it;
    _listeners.erase(it);
    if (e.owner) e.owner->release();
    e.listener->release();
}

void PhysicsWorld::removeAllContactListeners() {
    std::vector<ListenerEntry> old;
    old.swap(_listeners);
    for (ListenerEntry& e : old) {
        if (e.owner) e.owner->release();
        e.listener->release();
    }
}

void PhysicsWorld::setDebugDrawMask(int mask) {
    _debugMask = mask;
    if (mask != DEBUGDRAW_NONE && !_debugNode && _scene) {
        _debugNode = PhysicsDebugNode::create(this);
        _debugNode->retain();
        _scene->addChild(_debugNode, 1 << 30);
    } else if (mask == DEBUGDRAW_NONE && _debugNode) {
        Node* n = std::exchange(_debugNode, nullptr);
        static_cast<PhysicsDebugNode*>(n)->forgetWorld();
        n->removeFromParent();
        n->release();
    }
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body || contains(body)) return;
    body->_world = this;
    ++body->_joins;
    auto at =
        std::upper_bound(_bodies.begin(), _bodies.end(), body,
                         [](const PhysicsBody* a, const PhysicsBody* b) { return a->getId() < b->getId(); });
    _bodies.insert(at, body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    auto it = std::find(_bodies.begin(), _bodies.end(), body);
    if (it == _bodies.end()) return;
    _bodies.erase(it);
    body->_world = nullptr;
    // Its contacts end here, without a report.
    _touching.erase(std::remove_if(_touching.begin(), _touching.end(),
                                   [body](const Pair& p) { return p.first == body || p.second == body; }),
                    _touching.end());
}

bool PhysicsWorld::contains(const PhysicsBody* body) const {
    return body && body->_world == this;
}

void PhysicsWorld::step(Scene&, float) {
    // Boxes of the bodies taking part now, swept along x: only boxes whose x ranges meet are
    // compared (a side-scroller's fighters spread along x, so few are). The buffers are kept from
    // step to step.
    const size_t n = _bodies.size();
    _boxes.resize(n);
    _order.clear();
    for (size_t i = 0; i < n; ++i) {
        PhysicsBody* b = _bodies[i];
        if (!b->isEnabled() || !b->getNode()) continue;
        _boxes[i] = b->getWorldBox();
        _order.push_back(i);
    }
    std::sort(_order.begin(), _order.end(), [this](size_t a, size_t b) {
        const float ax = _boxes[a].getMinX(), bx = _boxes[b].getMinX();
        return ax != bx ? ax < bx : a < b;
    });
    // The sweep keeps one list of open boxes per kind of body (category and contact-test masks),
    // and a box is compared only with the open boxes of the kinds it can touch: monsters are
    // never compared with monsters.
    _now.clear();
    for (SweepGroup& g : _groups)
        g.open.clear();
    for (size_t k : _order) {
        const PhysicsBody* body = _bodies[k];
        const auto category = static_cast<uint32_t>(body->getCategoryBitmask());
        const auto test = static_cast<uint32_t>(body->getContactTestBitmask());
        const float minX = _boxes[k].getMinX();
        SweepGroup* own = nullptr;
        for (SweepGroup& g : _groups) {
            if (g.category == category && g.test == test) own = &g;
            if ((g.category & test) == 0 || (category & g.test) == 0) continue;
            g.open.erase(std::remove_if(g.open.begin(), g.open.end(),
                                        [&](size_t s) { return _boxes[s].getMaxX() < minX; }),
                         g.open.end());
            for (size_t s : g.open) {
                const size_t a = std::min(s, k), b = std::max(s, k); // creation order
                if (overlaps(_boxes[a], _boxes[b])) _now.emplace_back(_bodies[a], _bodies[b]);
            }
        }
        if (!own) {
            _groups.push_back(SweepGroup{category, test, {}});
            own = &_groups.back();
        }
        own->open.push_back(k);
    }
    std::sort(_now.begin(), _now.end(), PairLess{});

    // Every body named in a report is held until the reports are out: a listener may remove any
    // node, and a later report must still be able to ask whether its bodies are in the world.
    // Both lists are sorted: one walk over the two finds the pairs that parted (separates, in the
    // old list's order) and the pairs that met (begins, in the new list's order, after them).
    _reports.clear();
    _begins.clear();
    const PairLess less;
    size_t was = 0, is = 0;
    while (was < _touching.size() || is < _now.size()) {
        if (is == _now.size() || (was < _touching.size() && less(_touching[was], _now[is]))) {
            const Pair& p = _touching[was++];
            _reports.push_back({p.first, p.second, p.first->_joins, p.second->_joins, false});
        } else if (was == _touching.size() || less(_now[is], _touching[was])) {
            const Pair& p = _now[is++];
            _begins.push_back({p.first, p.second, p.first->_joins, p.second->_joins, true});
        } else {
            ++was;
            ++is;
        }
    }
    for (Report& r : _begins)
        _reports.push_back(std::move(r));
    _begins.clear();
    std::swap(_touching, _now);
    if (_reports.empty()) return;

    // (Moved out: a listener's own world calls must not see the list being walked.)
    std::vector<Report> reports;
    std::swap(reports, _reports);
    for (const Report& r : reports) {
        // A body that left the world since (even if it came back) has nothing more to hear.
        PhysicsBody* a = r.a.get();
        PhysicsBody* b = r.b.get();
        if (!contains(a) || !contains(b) || a->_joins != r.joinsA || b->_joins != r.joinsB) continue;
        deliver(a, b, r.begin);
    }
    reports.clear();
    if (_reports.empty()) std::swap(reports, _reports); // the buffer back for the next step
}

void PhysicsWorld::deliver(PhysicsBody* a, PhysicsBody* b, bool begin) {
    // Everything a listener can reach stays alive for the call.
    RefPtr<PhysicsBody> holdA(a), holdB(b);
    RefPtr<Node> nodeA(a->getNode()), nodeB(b->getNode());
    // The listeners held for the call, in a list kept from report to report (a report within a
    // report, which no listener makes today, holds its own).
    std::vector<RefPtr<PhysicsContactListener>> nested;
    const bool outer = !_delivering;
    std::vector<RefPtr<PhysicsContactListener>>& listeners = outer ? _deliverListeners : nested;
    _delivering = true;
    listeners.clear();
    for (const ListenerEntry& e : _listeners)
        listeners.emplace_back(e.listener);
    struct Done {
        std::vector<RefPtr<PhysicsContactListener>>& list;
        bool& flag;
        bool outer;
        ~Done() {
            list.clear();
            if (outer) flag = false;
        }
    } done{listeners, _delivering, outer};

    PhysicsContact contact(a->getShape(), b->getShape(),
                           begin ? PhysicsContact::EventCode::BEGIN : PhysicsContact::EventCode::SEPARATE);
    for (const RefPtr<PhysicsContactListener>& l : listeners) {
        if (!contains(a) || !contains(b)) return; // an earlier listener removed one of them
        auto it = std::find_if(_listeners.begin(), _listeners.end(),
                               [&](const ListenerEntry& e) { return e.listener == l.get(); });
        if (it == _listeners.end() || !l->isEnabled()) continue;
        if (it->owner && !it->owner->isRunning()) continue;
        if (begin) {
            if (l->onContactBegin) {
                auto cb = l->onContactBegin;
                (void)cb(contact);
            }
        } else if (l->onContactSeparate) {
            auto cb = l->onContactSeparate;
            cb(contact);
        }
    }
}

} // namespace engine
