// petkit author: shows the author text of a folder's template, or sets it.
#include "kit/actions/author.hpp"

#include "files/errors.hpp"
#include "files/file_set.hpp"
#include "files/input.hpp"
#include "files/pet_files.hpp"
#include "format/layout.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "petkit/write_plan.hpp"

namespace petkit {

namespace fs = std::filesystem;

int author(const AuthorArguments& arguments) {
    const fs::path folder_path = messages::path_from_utf8(arguments.folder);
    // The name is worked out before the folder is opened, in the form the user sees beside the
    // folder, so every message below can use it.
    const std::string template_name = messages::shown_in(folder_path, pet::kTemplateName);
    const pet::Folder folder = open_folder(folder_path);
    if (!folder) {
        return kProblem;
    }
    if (arguments.text) {
        const kit::Plan plan = kit::plan_author(folder, *arguments.text);
        if (!plan.refused.empty()) {
            // Only the first refusal is shown.
            complain(plan.refused.front().why);
            return kProblem;
        }
        tidy_folder(folder);
        const std::error_code error = pet::write_together(folder, plan.files, {true, false}).error;
        if (error) {
            // The changed error is reported as the template having no author text, not as a write
            // failure.
            complain(error == pet::FileError::changed
                         ? message_of(Id::author_no_text, template_name)
                         : message_of(Id::cannot_write, template_name, kit::write_failure(error)));
            return kProblem;
        }
    }
    // The template is read back after any write, so both setting and showing report the text as
    // the file now holds it.
    const pet::InputFile input = pet::InputFile::open(folder, pet::kTemplateName);
    if (!input) {
        complain(message_of(Id::cannot_read, template_name, kit::read_failure(input.error())));
        return kProblem;
    }
    const pet::Lead lead = pet::find_lead(input);
    if (lead.problem != pet::Lead::Problem::none) {
        complain(message_of(Id::author_no_text, template_name));
        return kProblem;
    }
    const std::string text = pet::read_author_text(input, lead, lead.author_size());
    // at_most is the number of bytes read, not kShownAuthorText, so all of the text read is shown,
    // with "..." only where fewer than author_size bytes came back.
    say_line(message_of(arguments.text ? Id::author_set : Id::author_shown, template_name,
                        messages::author_text(text, lead.author_size(), text.size()),
                        lead.author_size()));
    return kGood;
}

}  // namespace petkit
