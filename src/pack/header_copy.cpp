#include "pack/header_copy.hpp"

#include <limits>
#include <string_view>

#include "files/pet_files.hpp"

namespace petpack {
namespace {

// The lead goes to the output as the scan finds it, a block at a time, so
// that its bytes pass through the process once. After a write fails, the
// scan goes on without writing: a template without a marker still says so,
// on a full disk too, and the run decides what is left of the output.
class Copy final : public pet::LeadSink {
public:
    explicit Copy(pet::OutputFile& output) : output_(output) {}

    void bytes(const unsigned char* data, std::size_t size) override {
        if (!error_) {
            error_ = output_.write({reinterpret_cast<const char*>(data), size});
        }
    }
    void zeros(std::uint64_t count) override {
        if (!error_) {
            error_ = output_.skip(count);
        }
    }
    [[nodiscard]] const std::error_code& error() const { return error_; }

private:
    pet::OutputFile& output_;
    std::error_code error_;
};

}  // namespace

std::optional<Failure> copy_header(const pet::InputFile& template_file, pet::OutputFile& output,
                                   pet::Lead& lead) {
    Copy copy(output);
    lead = pet::find_lead(template_file, std::numeric_limits<std::uint64_t>::max(), &copy);
    switch (lead.problem) {
        case pet::Lead::Problem::none:
            break;
        case pet::Lead::Problem::no_marker:
        case pet::Lead::Problem::no_terminator:
            return Failure::template_malformed;
        case pet::Lead::Problem::read_error:
            return Failure::template_unreadable;
    }
    if (copy.error()) {
        return Failure::write_failed;
    }
    return std::nullopt;
}

}  // namespace petpack
