#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Color color{1, 1, 1, 1};
    Vector2 uv{0.0f};
};

struct Bounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

// Triangles with per-vertex colour, in the local space of the object that draws them.
class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Call after editing vertices or indices so the renderer uploads them again.
    void MarkChanged() { ++version_; RecalculateBounds(); }
    std::uint64_t version() const { return version_; }
    // Made in this order, from 1: what the renderer orders by where an address would change
    // from run to run.
    std::uint64_t id() const { return id_.value; }

private:
    // A copied mesh is a new one with a number of its own; an assigned one keeps its number.
    struct Number {
        Number() : value(Next()) {}
        Number(const Number&) : value(Next()) {}
        Number& operator=(const Number&) { return *this; }
        static std::uint64_t Next();
        std::uint64_t value;
    };

    Bounds bounds_;
    std::uint64_t version_ = 1;
    Number id_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
