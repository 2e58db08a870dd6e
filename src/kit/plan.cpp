/*
 * Records into a Plan each file an action reads, with its stamp at that moment, and each file it
 * writes, noting in `replaces` those the folder already holds.
 */
#include "kit/plan.hpp"

#include <utility>

namespace kit {

void Plan::reads(const pet::Folder& folder, std::string_view name) {
    read.push_back({std::string(name), folder.stamp(name)});
}

void Plan::writes(const pet::Folder& folder, pet::FileToWrite file) {
    if (folder.holds(file.name)) {
        replaces.push_back(file.name);
    }
    files.push_back(std::move(file));
}

void Plan::writes(const pet::Folder& folder, std::string name, std::string bytes) {
    // The bytes are moved into the writer, so the plan holds them until the file is written.
    writes(folder, {std::move(name), [bytes = std::move(bytes)](pet::OutputFile& output) {
                        return output.write(bytes);
                    }});
}

}  // namespace kit
