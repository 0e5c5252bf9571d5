#pragma once
#include <map>
#include <string>

#include "engine/core/Object.h"

namespace vorl {

// A sorted map from name to element that owns its elements: release deletes
// every one of them. Names are ordered byte-wise (std::string comparison).
template <class T>
class MapFactory : public Object {
public:
    using Map = std::map<std::string, T*>;

    MapFactory() = default;
    ~MapFactory() override { MapFactory::release(); }
    MapFactory(const MapFactory&) = delete;
    MapFactory& operator=(const MapFactory&) = delete;

    // Deletes every element and empties the map; nothing when not initialised.
    void release() override
    {
        if (!isInitialised()) return;
        deleteAll();
        Object::release();
    }

protected:
    // The element of that name, or null.
    T* find(const std::string& name) const
    {
        const auto it = elements_.find(name);
        return it == elements_.end() ? nullptr : it->second;
    }
    // Stores element under name and returns the element it displaced (null
    // when the name was free); the caller decides what becomes of that one.
    T* put(const std::string& name, T* element)
    {
        T*& slot = elements_[name];
        T* old = slot;
        slot = element;
        return old;
    }
    // Takes the element of that name out of the map without deleting it.
    T* take(const std::string& name)
    {
        const auto it = elements_.find(name);
        if (it == elements_.end()) return nullptr;
        T* element = it->second;
        elements_.erase(it);
        return element;
    }
    void deleteAll()
    {
        Map doomed;
        doomed.swap(elements_);
        for (auto& entry : doomed) delete entry.second;
    }

    const Map& elements() const { return elements_; }

private:
    Map elements_;
};

}  // namespace vorl
