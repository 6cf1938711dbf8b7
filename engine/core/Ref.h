#pragma once
// Reference counting for engine objects. An object starts with one reference owned by whoever
// created it; `create` functions hand that reference to the autorelease pool, which drops it
// after the current frame unless someone retained the object meanwhile (a parent node, a list).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Puts the creator's reference into the current autorelease pool.
    Ref* autorelease();
    [[nodiscard]] unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int _referenceCount = 1;
};

// The pool of objects whose creator's reference is dropped at the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    // Releases every pooled object; objects pooled while clearing are kept for the next clear.
    void clear();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// A retaining smart pointer for engine objects held outside the node tree.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { // NOLINT(google-explicit-constructor)
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(const RefPtr& o) {
        RefPtr tmp(o);
        std::swap(_p, tmp._p);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = std::exchange(_p, p);
        if (old) old->release();
    }
    [[nodiscard]] T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const RefPtr& o) const { return _p == o._p; }
    bool operator==(const T* o) const { return _p == o; }

private:
    T* _p = nullptr;
};

} // namespace engine
