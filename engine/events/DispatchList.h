#pragma once
#include <vector>

namespace vorl {

class EventListener;

// An ordered list of {listener, mask} entries. Removal zeroes the first
// matching entry's mask; zeroed entries are erased by walks. Walks may nest
// (a handler can cast on the same list) and handlers may add and remove
// entries: a walk goes by index and re-reads the size, calls an entry only if
// its mask is not 0 when its turn comes, and only the outermost walk erases.
class DispatchList {
public:
    struct Entry {
        EventListener* listener;
        int mask;
    };

    void add(EventListener* listener, int mask) { entries_.push_back({listener, mask}); }
    // Zeroes the first entry with this listener and mask; false when none.
    bool remove(EventListener* listener, int mask);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }

    // Calls deliver(listener) for every live entry whose mask shares a bit
    // with code, in registration order.
    template <class Deliver>
    void walk(int code, Deliver&& deliver)
    {
        Depth depth(*this);
        for (std::size_t i = 0; i < entries_.size();) {
            const Entry entry = entries_[i];
            if (entry.mask == 0) {
                if (depth_ == 1) {
                    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
            } else if ((entry.mask & code) != 0) {
                deliver(entry.listener);
            }
            ++i;
        }
    }

private:
    struct Depth {
        explicit Depth(DispatchList& l) : list(l) { ++list.depth_; }
        ~Depth() { --list.depth_; }
        DispatchList& list;
    };

    std::vector<Entry> entries_;
    int depth_ = 0;
};

inline bool DispatchList::remove(EventListener* listener, int mask)
{
    for (Entry& e : entries_) {
        if (e.listener == listener && e.mask == mask && mask != 0) {
            e.mask = 0;
            return true;
        }
    }
    return false;
}

}  // namespace vorl
