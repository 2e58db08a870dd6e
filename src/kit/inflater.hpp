// A zlib stream, inflated a piece at a time into buffers the caller sizes,
// so that no more is ever made than the caller has judged it may be: a
// small stream could otherwise ask for gigabytes. The stream may lie in
// several pieces (a PNG's image data chunks), read in turn.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace kit {

class Inflater {
public:
    explicit Inflater(std::vector<std::string_view> pieces);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Fills the buffer; false where the stream ends sooner or is damaged.
    bool read(unsigned char* buffer, std::size_t size);

    // After all that was wanted: whether the stream ends there, holds more,
    // or is damaged.
    enum class End { exact, more, damaged };
    End end();

private:
    bool feed();

    std::vector<std::string_view> pieces_;
    std::size_t next_ = 0;
    z_stream z_{};
    bool open_ = false;
    bool ended_ = false;
};

}  // namespace kit
