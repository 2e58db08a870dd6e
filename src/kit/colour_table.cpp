/*
 * Gives each distinct red, green and blue its first-come index.
 */
#include "kit/colour_table.hpp"

namespace kit {

void ColourTable::add(const pet::Colour& colour) {
    if (index_.emplace(key(colour), colours_.size()).second) {
        colours_.push_back(colour);
    }
}

// A colour never added throws std::out_of_range from at.
std::size_t ColourTable::index(const pet::Colour& colour) const { return index_.at(key(colour)); }

}  // namespace kit
