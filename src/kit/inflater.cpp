/*
 * Inflates a zlib stream held in several pieces into buffers the caller gives. read fills a buffer
 * and calls feed to point zlib at the next non-empty piece whenever its input runs out. end,
 * called after the wanted bytes are read, asks for one more byte to tell an exact end from
 * trailing data or damage.
 */
#include "kit/inflater.hpp"

#include <utility>

namespace kit {

Inflater::Inflater(std::vector<std::string_view> pieces) : pieces_(std::move(pieces)) {
    // If init fails, open_ stays false, so read returns false and the destructor skips inflateEnd.
    open_ = inflateInit(&z_) == Z_OK;
}

Inflater::~Inflater() {
    if (open_) {
        inflateEnd(&z_);
    }
}

bool Inflater::read(unsigned char* buffer, std::size_t size) {
    z_.next_out = buffer;
    z_.avail_out = static_cast<uInt>(size);
    while (open_ && z_.avail_out != 0) {
        if (ended_ || (z_.avail_in == 0 && !feed())) {
            return false;
        }
        const int status = inflate(&z_, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            ended_ = true;
            // Ending just as the buffer fills still counts as a full read.
            return z_.avail_out == 0;
        }
        // No progress with input left is damage too.
        if (status != Z_OK && !(status == Z_BUF_ERROR && z_.avail_in == 0)) {
            return false;
        }
    }
    return open_;
}

Inflater::End Inflater::end() {
    if (ended_) {
        return End::exact;
    }
    unsigned char extra = 0;
    if (read(&extra, 1)) {
        return End::more;
    }
    return ended_ ? End::exact : End::damaged;
}

bool Inflater::feed() {
    while (next_ < pieces_.size() && pieces_[next_].empty()) {
        ++next_;
    }
    if (next_ == pieces_.size()) {
        return false;
    }
    const std::string_view piece = pieces_[next_++];
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z_.avail_in = static_cast<uInt>(piece.size());
    return true;
}

}  // namespace kit
