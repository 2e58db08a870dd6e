/*
 * Holds the shared write step of petkit commands. tidy_folder removes temporary files left by
 * killed runs and says how many there were, and say_wanting_background complains about pictures
 * lacking a background. write_plan refuses to replace existing files unless forced; otherwise it
 * tidies the folder and writes every file of the plan in a single write_together call.
 */
#include "petkit/write_plan.hpp"

#include "files/file_set.hpp"
#include "files/temp_file.hpp"
#include "messages/text.hpp"
#include "petkit/console.hpp"

namespace petkit {

void tidy_folder(const pet::Folder& folder) {
    // A folder that did not open is left alone.
    if (!folder) {
        return;
    }
    if (const std::size_t removed = pet::remove_left_temp_files(folder); removed != 0) {
        const std::filesystem::path& path = folder.path();
        // An empty folder path is shown as ".".
        say_line(message_of(Id::temp_files_removed, removed,
                            messages::shown_path(path.empty() ? "." : path)));
    }
}

void say_wanting_background(const std::vector<std::string>& pictures) {
    if (!pictures.empty()) {
        complain(message_of(Id::background_needed, kit::listed(pictures), pictures.size()));
    }
}

bool write_plan(const kit::Plan& plan, const pet::Folder& folder, const std::filesystem::path& path,
                bool force, Naming naming) {
    // The refusal comes before any tidying, so a refused run leaves the disk unchanged.
    if (!force && !plan.replaces.empty()) {
        if (naming == Naming::in_folder) {
            complain(message_of(Id::folder_holds_already, messages::shown_path(path),
                                kit::listed(plan.replaces)));
        } else {
            std::vector<std::string> shown;
            for (const std::string& name : plan.replaces) {
                shown.push_back(messages::shown_in(path, name));
            }
            complain(message_of(Id::frame_would_replace, kit::listed(shown), shown.size()));
        }
        return false;
    }
    tidy_folder(folder);
    const pet::OutputOptions options{force, false};
    // The open folder is used where there is one. Otherwise the path is handed over, so the folder
    // is made there.
    const pet::SetWritten written = folder ? pet::write_together(folder, plan.files, options)
                                           : pet::write_together(path, plan.files, options);
    if (written.error) {
        complain(kit::set_not_written(written, path, plan.files));
        return false;
    }
    return true;
}

}  // namespace petkit
