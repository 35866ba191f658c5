#pragma once
#include <cstddef>
#include <vector>

// A first-in first-out queue over one buffer that only grows: the pursuer pushes and pops a
// step every fixed step, and a std::deque would take and give back blocks as it goes.
template <class T>
class StepQueue {
public:
    void push_back(const T& value) {
        if (size_ == items_.size()) Grow();
        items_[(head_ + size_) % items_.size()] = value;
        ++size_;
    }
    const T& front() const { return items_[head_]; }
    void pop_front() {
        head_ = (head_ + 1) % items_.size();
        --size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        head_ = 0;
        size_ = 0;
    }

private:
    void Grow() {
        std::vector<T> bigger(items_.empty() ? 16 : items_.size() * 2);
        for (std::size_t i = 0; i < size_; ++i) bigger[i] = items_[(head_ + i) % items_.size()];
        items_.swap(bigger);
        head_ = 0;
    }
    std::vector<T> items_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};
