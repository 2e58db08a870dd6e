// petpack: packs org.bin and the twenty frame images of the current folder
// into pet.ZRV. The one place that says how a run ended.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "files/console.hpp"
#include "files/folder.hpp"
#include "files/temp_file.hpp"
#include "messages/language.hpp"
#include "messages/shift_jis.hpp"
#include "pack/outcome.hpp"
#include "pack/packer.hpp"

namespace {

using messages::Id;
using messages::message_of;

// A line of the catalog as petpack writes it: UTF-8 to a terminal that
// shows it, and elsewhere Shift_JIS, the bytes its own messages have always
// been.
void write(const messages::Message& message, messages::Language language, pet::Stream stream) {
    const std::string utf8 = messages::text(message, language);
    const messages::ShiftJis shift_jis = messages::utf8_to_shift_jis(utf8);
    pet::write_line({shift_jis.complete() ? shift_jis.bytes : utf8, utf8}, stream);
}

// A run that packed says nothing on standard output, as ever; an input that
// will not show right is named on standard error.
int report(const petpack::Outcome& outcome, messages::Language language) {
    if (const auto message = petpack::failure_message(outcome)) {
        write(*message, language, pet::Stream::output);
        pet::keep_window_for_message(
            messages::text(messages::message_of(messages::Id::press_any_key), language));
        return EXIT_FAILURE;
    }
    const std::vector<messages::Message> warnings = petpack::warning_messages(outcome);
    for (const messages::Message& warning : warnings) {
        write(warning, language, pet::Stream::error);
    }
    if (!warnings.empty()) {
        pet::keep_window_for_message(
            messages::text(messages::message_of(messages::Id::press_any_key), language));
    }
    return EXIT_SUCCESS;
}

// The status of a run that only printed: a failure where what it printed
// could not be written (a full disk, a closed pipe).
int printed() {
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

// Only a first argument of exactly --help, -h, /? or --version is answered;
// any other is ignored as it always was, so that batch files that pass some
// keep working.
int main(int argc, char** argv) {
    const messages::Language language = messages::language_from_environment();
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h" || first == "/?") {
        write(message_of(Id::petpack_usage, PETPACK_VERSION), language, pet::Stream::output);
        return printed();
    }
    if (first == "--version") {
        write(message_of(Id::text, "petpack " PETPACK_VERSION), language, pet::Stream::output);
        return printed();
    }
    // What runs killed outright left is removed, without a word: a run
    // that packs prints nothing.
    const pet::Folder folder = pet::Folder::current();
    (void)pet::remove_left_temp_files(folder);
    return report(petpack::run_packer(folder, {/*replace=*/true, /*write_into_special=*/true}),
                  language);
}
