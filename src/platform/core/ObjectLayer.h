#pragma once
// A game object's layer: reads and assigns as an int. Every assignment that changes a layer is
// counted on one clock for all objects, so physics can tell that no layer changed since it last
// looked without reading every collider's object.

namespace engine {

class ObjectLayer {
public:
    ObjectLayer() = default;
    ObjectLayer(int value) : value_(value) {}  // NOLINT: an int, as it reads
    ObjectLayer(const ObjectLayer&) = default;

    operator int() const { return value_; }  // NOLINT
    int value() const { return value_; }

    ObjectLayer& operator=(int value) {
        if (value != value_) {
            value_ = value;
            ++changeCount;
        }
        return *this;
    }
    ObjectLayer& operator=(const ObjectLayer& other) { return *this = other.value_; }

    // Layer changes of any object so far (main thread, as objects are).
    static unsigned long long changes() { return changeCount; }

private:
    int value_ = 0;
    static inline unsigned long long changeCount = 0;
};

}  // namespace engine
