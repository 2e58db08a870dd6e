// What the output file does the same on every system: a whole file at once.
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
    const Folder folder = open_folder_of(path, error);
    if (error) {
        return error;
    }
    const auto name = path.filename().u8string();
    return write_whole_file(folder, {name.data(), name.size()}, bytes, options);
}

}  // namespace pet
