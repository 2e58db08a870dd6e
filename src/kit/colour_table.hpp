// Colours gathered into a table in the order they first come, each with its
// index: the palette the PNG, APNG and GIF writers store a picture's pixels
// by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "format/frame.hpp"

namespace kit {

class ColourTable {
public:
    // Adds the colour if it is new.
    void add(const pet::Colour& colour);
    // The index of a colour added before.
    [[nodiscard]] std::size_t index(const pet::Colour& colour) const;
    [[nodiscard]] const std::vector<pet::Colour>& colours() const { return colours_; }
    [[nodiscard]] std::size_t size() const { return colours_.size(); }

private:
    static std::uint32_t key(const pet::Colour& colour) {
        return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
    }
    std::unordered_map<std::uint32_t, std::size_t> index_;
    std::vector<pet::Colour> colours_;
};

}  // namespace kit
