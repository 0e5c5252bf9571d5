#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/sprites/Sprite.h"

namespace vorl {

// An ordered list of members, not owned. The walks (drawAll and the others)
// go by index and re-read the size.
template <class T>
class Composite : public Object {
public:
    Composite() = default;
    ~Composite() override { Composite::release(); }

    // Empties the list without deleting anything.
    void release() override
    {
        if (!isInitialised()) return;
        members_.clear();
        Object::release();
    }

    // Both require the composite to be initialised; remove takes out every
    // occurrence.
    void add(T* member)
    {
        checkInit();
        members_.push_back(member);
    }
    void remove(T* member)
    {
        checkInit();
        members_.erase(std::remove(members_.begin(), members_.end(), member), members_.end());
    }

    void drawAll()
    {
        for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->draw();
    }
    void showAll()
    {
        for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->show();
    }
    void hideAll()
    {
        for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->hide();
    }
    void updateAll(int time)
    {
        for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->update(time);
    }

    const std::vector<T*>& members() const { return members_; }

protected:
    std::vector<T*> members_;
};

// A named group of sprites that owns them: deleting the group deletes its
// sprites. A sprite is in at most one group, and once in its list.
class SpriteGroup : public Composite<Sprite> {
public:
    explicit SpriteGroup(std::string name = std::string()) : name_(std::move(name)) {}
    ~SpriteGroup() override;

    // Logs "deleting sprite group.." and the name, then deletes the sprites.
    void release() override;

    // The sprite (initialised) leaves its group, if any, and is appended here.
    void add(Sprite* sprite);
    // Takes the sprite out without deleting it.
    void remove(Sprite* sprite);

    std::string getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    std::string name_;
};

// An ordered list of made objects, owned: release deletes them first to last.
template <class T>
class Factory : public Object {
public:
    Factory() = default;
    ~Factory() override { Factory::release(); }

    void release() override
    {
        if (!isInitialised()) return;
        for (T* item : items_) delete item;
        items_.clear();
        Object::release();
    }

    // A new default-made object appended to the list; requires init.
    T* create()
    {
        checkInit();
        items_.push_back(new T());
        return items_.back();
    }

    const std::vector<T*>& items() const { return items_; }

protected:
    std::vector<T*> items_;
};

}  // namespace vorl
