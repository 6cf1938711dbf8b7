/*
 * Counts references and deletes an object when the last one is released. autorelease() stores the
 * bare pointer in a single shared pool without retaining it, so clear() later drops the creator's
 * own reference.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (_referenceCount == 0) {
        log("Ref::release on an object already freed (%p)", static_cast<void*>(this));
        return;
    }
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // Swapped out first because a release can run destructors that pool more objects, and growing
    // the vector being walked would invalidate the loop.
    std::vector<Ref*> objects;
    objects.swap(_objects);
    for (Ref* o : objects) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine
