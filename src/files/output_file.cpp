// What the output file does the same on every system: a whole file at once,
// and a set of files committed together.
#include "files/output_file.hpp"

namespace pet {

std::error_code write_whole_file(const Folder& folder, std::string_view name,
                                 std::string_view bytes, const OutputOptions& options) {
    OutputFile output;
    if (auto error = output.open(folder, name, options)) {
        return error;
    }
    if (auto error = output.write(bytes)) {
        return error;
    }
    return output.commit();
}

std::error_code write_whole_file(const std::filesystem::path& path, std::string_view bytes,
                                 const OutputOptions& options) {
    std::error_code error;
    const Folder folder = Folder::open(
        path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), error);
    if (error) {
        return error;
    }
    const auto name = path.filename().u8string();
    return write_whole_file(folder, {name.data(), name.size()}, bytes, options);
}

std::error_code OutputSet::open(const Folder& folder, std::string_view name,
                                const OutputOptions& options) {
    auto output = std::make_unique<OutputFile>();
    if (auto error = output->open(folder, name, options)) {
        return error;
    }
    outputs_.push_back(std::move(output));
    return {};
}

OutputSet::Outcome OutputSet::commit_all() {
    Outcome outcome;
    std::size_t committed = 0;
    for (; committed < outputs_.size(); ++committed) {
        OutputFile& output = *outputs_[committed];
        const bool replaces = output.replaces();
        if (auto error = output.commit(OutputFile::Commit::undoable)) {
            outcome.error = error;
            outcome.failed = committed;
            break;
        }
        if (replaces) {
            outcome.replaced.push_back(committed);
        }
    }
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        if (!outcome.error) {
            outputs_[i]->settle();
        } else if (i < committed) {
            if (outputs_[i]->undo()) {
                outcome.kept.push_back(i);
            }
        } else {
            outputs_[i]->discard();
        }
    }
    return outcome;
}

}  // namespace pet
