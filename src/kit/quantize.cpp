/*
 * Reduces a picture's colours to at most kColourCount - 1 palette entries, with entry 0 kept for
 * pixels that have no colour. quantize counts each distinct colour in a sorted histogram.
 * median_cut splits boxes of those weighted colours and then moves the box means by k-means, and
 * Nearest maps each pixel to its closest chosen colour. Every box is a range of one shared vector
 * of Weighted colours, which split reorders in place. Moments carries each range's sums, so error
 * and mean need no second pass over the colours.
 */
#include "kit/quantize.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>

namespace kit {
namespace {

using pet::Colour;
using Channels = std::array<std::int64_t, 3>;

// The most k-means rounds median_cut runs; it stops sooner once a round moves no palette colour.
constexpr int kRefinements = 8;

Channels channels(const Colour& colour) { return {colour.red, colour.green, colour.blue}; }

// A distinct colour and how many pixels have it.
struct Weighted {
    Colour colour;
    std::int64_t count = 0;
};

// Sums that give a set of weighted colours' mean and squared error.
struct Moments {
    std::int64_t count = 0;
    Channels sum{};
    Channels square_sum{};

    void add(const Weighted& entry) {
        const Channels value = channels(entry.colour);
        count += entry.count;
        for (std::size_t c = 0; c < value.size(); ++c) {
            sum[c] += entry.count * value[c];
            // A channel is at most 255, so each pixel adds at most 65025 to a square sum, and
            // int64 holds that for any realistic pixel count.
            square_sum[c] += entry.count * value[c] * value[c];
        }
    }
    // Summed squared distance from the mean, times the count, in one channel.
    [[nodiscard]] std::int64_t spread(std::size_t channel) const {
        // count*Σx² − (Σx)² is count times the summed squared deviation, kept in integers. For one
        // pixel each at 0 and 10: 2*100 − 100 = 100, which is 2 times the deviations 25 + 25.
        return count * square_sum[channel] - sum[channel] * sum[channel];
    }
    [[nodiscard]] std::int64_t error() const { return spread(0) + spread(1) + spread(2); }
    [[nodiscard]] Colour mean() const {
        const auto average = [this](std::size_t c) {
            // Rounds to nearest with halves going up: a sum of 5 over a count of 2 gives 12 / 4 =
            // 3. Callers only call this with a count that is not zero.
            return static_cast<std::uint8_t>((2 * sum[c] + count) / (2 * count));
        };
        return {average(0), average(1), average(2)};
    }
};

// A half-open range [begin, end) of the shared colours vector, together with that range's moments.
struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    Moments moments;
};

Moments moments_of(const std::vector<Weighted>& colours, std::size_t begin, std::size_t end) {
    Moments moments;
    for (std::size_t i = begin; i < end; ++i) {
        moments.add(colours[i]);
    }
    return moments;
}

// Splits the box across its widest channel at the pixels' median; false if
// it holds a single colour.
bool split(std::vector<Weighted>& colours, const Box& box, Box& low, Box& high) {
    if (box.end - box.begin < 2) {
        return false;
    }
    // Widest by spread; on equal spreads the earlier channel wins, red before green before blue.
    std::size_t widest = 0;
    for (std::size_t c = 1; c < 3; ++c) {
        if (box.moments.spread(c) > box.moments.spread(widest)) {
            widest = c;
        }
    }
    const auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    // Equal values in the widest channel are ordered by the whole red, green, blue triple, so the
    // order and the split are the same on every run.
    std::sort(first, last, [widest](const Weighted& a, const Weighted& b) {
        return channels(a.colour)[widest] != channels(b.colour)[widest]
                   ? channels(a.colour)[widest] < channels(b.colour)[widest]
                   : channels(a.colour) < channels(b.colour);
    });
    std::int64_t below = 0;
    std::size_t middle = box.begin + 1;
    // Adds counts until half the pixels lie below middle. i stops before the last entry, so both
    // halves are non-empty. For counts 1, 1, 5 (total 7), 2*below never reaches 7, the loop ends
    // with middle = 2, and the heavy colour is split off alone.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        below += colours[i].count;
        middle = i + 1;
        if (2 * below >= box.moments.count) {
            break;
        }
    }
    low = {box.begin, middle, moments_of(colours, box.begin, middle)};
    high = {middle, box.end, moments_of(colours, middle, box.end)};
    return true;
}

// Finds the palette colour nearest to a colour, the first of equals. The
// entries are kept in order of red, and the search walks out both ways from
// the colour's red until the red difference alone is no nearer than the
// best so far.
class Nearest {
public:
    // by_red_ holds the palette's indices sorted by red, and by index where reds are equal.
    explicit Nearest(const std::vector<Colour>& palette) : palette_(palette) {
        for (std::size_t i = 0; i < palette.size(); ++i) {
            by_red_.push_back(i);
        }
        std::sort(by_red_.begin(), by_red_.end(), [&palette](std::size_t a, std::size_t b) {
            return palette[a].red != palette[b].red ? palette[a].red < palette[b].red : a < b;
        });
    }

    std::size_t operator()(const Colour& colour) const {
        // start is the first entry whose red is not below the colour's red.
        const auto start = std::lower_bound(
            by_red_.begin(), by_red_.end(), colour.red,
            [this](std::size_t entry, std::uint8_t red) { return palette_[entry].red < red; });
        Best best;
        // Walks upward from start, then downward from just below it. Each walk stops at the first
        // entry that consider rejects, because entries further out only have larger red gaps.
        for (auto up = start; up != by_red_.end() && consider(*up, colour, best); ++up) {
        }
        for (auto down = start; down != by_red_.begin() && consider(*(down - 1), colour, best);
             --down) {
        }
        return best.index;
    }

private:
    struct Best {
        std::size_t index = 0;
        int distance = std::numeric_limits<int>::max();
    };

    // Weighs one entry; false once the red difference alone rules it out,
    // and every entry further out with it.
    bool consider(std::size_t entry, const Colour& colour, Best& best) const {
        const Colour& candidate = palette_[entry];
        const int red = candidate.red - colour.red;
        // The test is strictly greater: an entry whose red gap alone equals the best distance may
        // still tie, and then win by having a lower index.
        if (red * red > best.distance) {
            return false;
        }
        const int green = candidate.green - colour.green;
        const int blue = candidate.blue - colour.blue;
        const int distance = red * red + green * green + blue * blue;
        // Ties go to the lower palette index whatever the walk order, which keeps the result the
        // same on every run.
        if (distance < best.distance || (distance == best.distance && entry < best.index)) {
            best = {entry, distance};
        }
        return true;
    }

    // Held by reference, so the palette must outlive this Nearest and must not change while it is
    // used.
    const std::vector<Colour>& palette_;
    std::vector<std::size_t> by_red_;
};

std::vector<Colour> median_cut(std::vector<Weighted> colours, std::size_t most) {
    // Starts with one box over all the colours; each pass of the loop splits one box into two.
    std::vector<Box> boxes{{0, colours.size(), moments_of(colours, 0, colours.size())}};
    while (boxes.size() < most) {
        const auto worst =
            std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
                const bool a_splits = a.end - a.begin > 1;
                const bool b_splits = b.end - b.begin > 1;
                // Boxes that can split rank above single-colour ones, so max_element, which
                // returns the first of equals, picks the splittable box with the largest error. If
                // even that box cannot split, every box holds one colour and the loop stops.
                return a_splits != b_splits ? b_splits : a.moments.error() < b.moments.error();
            });
        Box low;
        Box high;
        if (!split(colours, *worst, low, high)) {
            break;
        }
        *worst = low;
        boxes.push_back(high);
    }
    std::vector<Colour> palette;
    for (const Box& box : boxes) {
        palette.push_back(box.moments.mean());
    }

    for (int round = 0; round < kRefinements; ++round) {
        // One k-means round: each distinct colour joins its nearest palette entry, weighted by its
        // pixel count.
        std::vector<Moments> clusters(palette.size());
        const Nearest nearest(palette);
        for (const Weighted& entry : colours) {
            clusters[nearest(entry.colour)].add(entry);
        }
        bool moved = false;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // A palette colour that no distinct colour is nearest to keeps its value, which also
            // keeps mean() away from a count of zero.
            if (clusters[i].count != 0 && clusters[i].mean() != palette[i]) {
                palette[i] = clusters[i].mean();
                moved = true;
            }
        }
        if (!moved) {
            break;
        }
    }
    return palette;
}

}  // namespace

pet::Picture quantize(const std::vector<std::optional<Colour>>& pixels, const Colour& zero) {
    // std::map iterates in key order, so the Weighted list, and every tie broken later, comes out
    // the same for the same picture.
    std::map<std::array<std::uint8_t, 3>, std::int64_t> histogram;
    for (const std::optional<Colour>& colour : pixels) {
        if (colour) {
            ++histogram[{colour->red, colour->green, colour->blue}];
        }
    }
    std::vector<Weighted> colours;
    for (const auto& [key, count] : histogram) {
        colours.push_back({{key[0], key[1], key[2]}, count});
    }
    // With no coloured pixels median_cut is skipped, and no entry after 0 is chosen.
    const std::vector<Colour> chosen = colours.empty()
                                           ? std::vector<Colour>{}
                                           : median_cut(std::move(colours), pet::kColourCount - 1);

    pet::Picture picture;
    picture.palette[0] = zero;
    // The chosen colours fill the entries from 1 on; entries past them keep the values
    // pet::Picture starts them with.
    std::copy(chosen.begin(), chosen.end(), picture.palette.begin() + 1);
    const Nearest nearest(chosen);
    // Pixels beyond the picture's capacity are dropped. A coloured pixel's index is shifted by one
    // to step over entry 0.
    for (std::size_t i = 0; i < pixels.size() && i < picture.pixels.size(); ++i) {
        picture.pixels[i] = static_cast<std::uint8_t>(pixels[i] ? 1 + nearest(*pixels[i]) : 0);
    }
    return picture;
}

}  // namespace kit
