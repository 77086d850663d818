#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

/// A sequence of `T` held in chunks of `ChunkSize` elements: appending never moves the elements
/// already held, where a vector of large elements moves every one of them each time it grows.
/// Indexing costs a division by a power of two. Chunks are made full of default elements;
/// elements removed from the end are reset to default ones (their memory is freed at once) and
/// chunks left empty are dropped.
template <typename T, std::size_t ChunkSize = 4096> class CChunkedVector {
    static_assert(ChunkSize > 0 && (ChunkSize & (ChunkSize - 1)) == 0, "a power of two");

public:
    /// Number of elements.
    std::size_t size() const { return m_size; }
    /// True without elements.
    bool empty() const { return m_size == 0; }
    /// Element `i`, which must exist.
    T& operator[](std::size_t i) { return (*m_chunks[i / ChunkSize])[i % ChunkSize]; }
    /// Element `i`, which must exist.
    const T& operator[](std::size_t i) const { return (*m_chunks[i / ChunkSize])[i % ChunkSize]; }
    /// Element `i`; std::out_of_range when there is none.
    const T& at(std::size_t i) const {
        if (i >= m_size)
            throw std::out_of_range("CChunkedVector::at");
        return (*this)[i];
    }
    /// The last element, which must exist.
    T& back() { return (*this)[m_size - 1]; }

    /// Appends `value`.
    void push_back(T&& value) {
        if (m_size == m_chunks.size() * ChunkSize)
            m_chunks.push_back(std::make_unique<Chunk>());
        (*this)[m_size] = std::move(value);
        ++m_size;
    }
    /// Removes elements [first, last) (within the sequence); those behind move up.
    void erase(std::size_t first, std::size_t last) {
        if (first == last)
            return; // nothing to move (and no element moved onto itself)
        for (std::size_t from = last, to = first; from < m_size; ++from, ++to)
            (*this)[to] = std::move((*this)[from]);
        resize(m_size - (last - first));
    }
    /// Removes the elements from `count` on (a count at or above the size does nothing).
    void resize(std::size_t count) {
        for (std::size_t i = count; i < m_size; ++i)
            (*this)[i] = T();
        if (count < m_size)
            m_size = count;
        m_chunks.resize((m_size + ChunkSize - 1) / ChunkSize);
    }
    /// Exchanges the contents with `other`.
    void swap(CChunkedVector& other) noexcept {
        m_chunks.swap(other.m_chunks);
        std::swap(m_size, other.m_size);
    }

private:
    using Chunk = std::array<T, ChunkSize>;

    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::size_t m_size = 0;
};
