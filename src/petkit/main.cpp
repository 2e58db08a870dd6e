// petkit COMMAND [ARGS]: the commands are a table; each lives in a file of
// its own. This is the one file that knows CLI11, and the one place that
// checks that petkit's report reached its reader.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/console.hpp"
#include "format/layout.hpp"
#include "kit/animate.hpp"
#include "kit/import.hpp"
#include "kit/sheet_layout.hpp"
#include "messages/language.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"

#ifdef _WIN32
#include <windows.h>

// The C runtime expands wildcards in the command line, as a Unix shell
// would, so that "petkit frame *.png" works in a Command Prompt.
extern "C" {
int _dowildcard = -1;
}
#endif

namespace petkit {
namespace {

struct Arguments {
    CheckArguments check;
    UnpackArguments unpack;
    FrameArguments frame;
    SplitArguments split;
    SheetArguments sheet;
    MirrorArguments mirror;
    PaletteArguments palette;
    AnimateArguments animate;
    AuthorArguments author;
    StudioArguments studio;
    std::string help_topic;
    bool quiet = false;
};

// A message as text in the user's language, for CLI11 to print.
std::string rendered(Id id) { return messages::text(message_of(id), voice().language); }

std::string rendered(const Message& message) { return messages::text(message, voice().language); }

// The checks of option values. What they say is the value refused, after
// kRefused: parse_error names the option's requirement in the user's
// language.
constexpr std::string_view kRefused = "=";

std::string refused(const std::string& text) { return std::string(kRefused) + text; }

// A colour as six hexadecimal digits, red, green and blue, with or without
// a leading '#'.
CLI::Validator colour_validator() {
    return {[](const std::string& text) {
                return kit::parse_colour(text) ? std::string() : refused(text);
            },
            ""};
}

// A whole number from `least` to `most`, in decimal digits.
bool whole_number_in(const std::string& text, std::size_t least, std::size_t most) {
    const bool whole = !text.empty() && text.size() <= 2 &&
                       text.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t number = whole ? std::stoul(text) : 0;
    return number >= least && number <= most;
}

CLI::Validator number_validator(std::size_t least, std::size_t most) {
    return {[least, most](const std::string& text) {
                return whole_number_in(text, least, most) ? std::string() : refused(text);
            },
            ""};
}

// One of the directions, by the names pet::kRowNames gives them.
CLI::Validator direction_validator() {
    return {[](const std::string& text) {
                return pet::row_named(text) < pet::kRowCount ? std::string() : refused(text);
            },
            ""};
}

CLI::Validator language_validator() {
    return {[](const std::string& text) {
                return messages::language_named(text) ? std::string() : refused(text);
            },
            ""};
}

struct Command {
    const char* name;
    Id summary;
    void (*define)(CLI::App& command, Arguments& arguments);
    int (*run)(const Arguments& arguments);
};

const Command kCommands[] = {
    {"check", Id::help_check,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("PATH", arguments.check.path, rendered(Id::help_check_path));
         command.add_flag("-q,--quiet", arguments.quiet, rendered(Id::help_quiet));
     },
     [](const Arguments& arguments) { return check(arguments.check); }},
    {"unpack", Id::help_unpack,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("PET", arguments.unpack.pet, rendered(Id::help_unpack_pet))->required();
         command.add_option("FOLDER", arguments.unpack.folder, rendered(Id::help_unpack_folder));
         command.add_flag("--force", arguments.unpack.force, rendered(Id::help_force));
         command.add_flag("--salvage", arguments.unpack.salvage, rendered(Id::help_salvage));
     },
     [](const Arguments& arguments) { return unpack(arguments.unpack); }},
    {"frame", Id::help_frame,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("IMAGE", arguments.frame.images, rendered(Id::help_frame_images))
             ->required();
         command.add_option("-o,--output", arguments.frame.output, rendered(Id::help_frame_output))
             ->option_text(rendered(Id::value_file));
         command
             .add_option("--background", arguments.frame.background, rendered(Id::help_background))
             ->check(colour_validator())
             ->option_text(rendered(Id::value_colour));
         command.add_flag("--force", arguments.frame.force, rendered(Id::help_force));
     },
     [](const Arguments& arguments) { return frame(arguments.frame); }},
    {"split", Id::help_split,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("SHEET", arguments.split.sheet, rendered(Id::help_split_sheet))
             ->required();
         command.add_option("FOLDER", arguments.split.folder, rendered(Id::help_split_folder));
         command
             .add_option("--background", arguments.split.background, rendered(Id::help_background))
             ->check(colour_validator())
             ->option_text(rendered(Id::value_colour));
         command
             .add_option_function<std::string>(
                 "--row",
                 [&arguments](const std::string& name) {
                     arguments.split.row = pet::row_named(name);
                 },
                 rendered(Id::help_split_row))
             ->check(direction_validator())
             ->option_text(rendered(Id::value_direction));
         command.add_flag("--force", arguments.split.force, rendered(Id::help_force));
     },
     [](const Arguments& arguments) { return split(arguments.split); }},
    {"sheet", Id::help_sheet,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("SOURCE", arguments.sheet.source, rendered(Id::help_sheet_source))
             ->required();
         command.add_option("OUT", arguments.sheet.out, rendered(Id::help_sheet_out))->required();
         command.add_option("--scale", arguments.sheet.scale, rendered(Id::help_sheet_scale))
             ->check(number_validator(kit::kMinScale, kit::kMaxScale))
             ->option_text(rendered(Id::value_times));
         command.add_flag("--force", arguments.sheet.force, rendered(Id::help_force));
     },
     [](const Arguments& arguments) { return sheet(arguments.sheet); }},
    {"mirror", Id::help_mirror,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("FROM", arguments.mirror.from, rendered(Id::help_mirror_from))
             ->required()
             ->check(direction_validator());
         command.add_option("TO", arguments.mirror.to, rendered(Id::help_mirror_to))
             ->required()
             ->check(direction_validator());
         command.add_option("FOLDER", arguments.mirror.folder, rendered(Id::help_pet_folder));
         command.add_flag("--force", arguments.mirror.force, rendered(Id::help_force));
     },
     [](const Arguments& arguments) { return mirror(arguments.mirror); }},
    {"palette", Id::help_palette,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("FOLDER", arguments.palette.folder, rendered(Id::help_pet_folder));
         CLI::Option* const unify =
             command.add_flag("--unify", arguments.palette.unify, rendered(Id::help_palette_unify));
         command.add_flag("--force", arguments.palette.force, rendered(Id::help_force))
             ->needs(unify);
     },
     [](const Arguments& arguments) { return palette(arguments.palette); }},
    {"animate", Id::help_animate,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("FOLDER", arguments.animate.folder, rendered(Id::help_pet_folder));
         command
             .add_option("-o,--output", arguments.animate.output, rendered(Id::help_animate_output))
             ->required()
             ->option_text(rendered(Id::value_file));
         command.add_option("--row", arguments.animate.row, rendered(Id::help_animate_row))
             ->check(direction_validator())
             ->option_text(rendered(Id::value_direction));
         command.add_option("--fps", arguments.animate.fps, rendered(Id::help_animate_fps))
             ->check(number_validator(kit::kMinFps, kit::kMaxFps))
             ->option_text(rendered(Id::value_number));
         command.add_option("--scale", arguments.animate.scale, rendered(Id::help_sheet_scale))
             ->check(number_validator(kit::kMinScale, kit::kMaxScale))
             ->option_text(rendered(Id::value_times));
         command.add_flag("--force", arguments.animate.force, rendered(Id::help_force));
     },
     [](const Arguments& arguments) { return animate(arguments.animate); }},
    {"author", Id::help_author,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("FOLDER", arguments.author.folder, rendered(Id::help_author_folder));
         command.add_option("--set", arguments.author.text, rendered(Id::help_author_set))
             ->option_text(rendered(Id::value_author));
     },
     [](const Arguments& arguments) { return author(arguments.author); }},
    {"studio", Id::help_studio,
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("FOLDER", arguments.studio.folder, rendered(Id::help_studio_folder));
         command.add_flag("--no-open", arguments.studio.no_open, rendered(Id::help_studio_no_open));
     },
     [](const Arguments& arguments) { return studio(arguments.studio); }},
};

// The command meant by a misspelt name: one within two edits of it.
std::optional<std::string> nearest_command(const std::string& name) {
    const auto distance = [](const std::string& a, const std::string& b) {
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) {
            row[j] = j;
        }
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    constexpr std::size_t kMostEdits = 2;
    std::optional<std::string> nearest;
    std::size_t best = kMostEdits + 1;
    std::vector<std::string> names{"help"};
    for (const Command& command : kCommands) {
        names.emplace_back(command.name);
    }
    for (const std::string& command : names) {
        const std::size_t edits = distance(name, command);
        if (edits < best) {
            best = edits;
            nearest = command;
        }
    }
    return nearest;
}

bool is_command(const std::string& name) {
    return name == "help" ||
           std::any_of(std::begin(kCommands), std::end(kCommands),
                       [&name](const Command& command) { return name == command.name; });
}

// The language asked for with --lang, looked for before the command line is
// parsed, since the help that parsing prints is in that language.
std::optional<messages::Language> language_asked(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--lang" && i + 1 < argc) {
            return messages::language_named(argv[i + 1]);
        }
        if (argument.rfind("--lang=", 0) == 0) {
            return messages::language_named(argument.substr(7));
        }
    }
    return std::nullopt;
}

// What a command line asks for before any command runs: --help or -h
// anywhere before "--", or --version before the command.
enum class AskedFirst { help, version, nothing };

AskedFirst asked_first(int argc, const char* const* argv) {
    bool before_command = true;
    AskedFirst asked = AskedFirst::nothing;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            break;
        }
        if (argument == "--lang") {
            ++i;
        } else if (argument == "-h" || argument == "--help") {
            return AskedFirst::help;
        } else if (argument == "--version" && before_command && asked == AskedFirst::nothing) {
            asked = AskedFirst::version;
        } else if (!argument.empty() && argument.front() != '-') {
            before_command = false;
        }
    }
    return asked;
}

// The help of petkit, or of one of its commands.
std::string help_text(CLI::App& app, CLI::App& topic) {
    return topic.get_formatter()->make_help(
        &topic, &topic == &app ? "petkit" : "petkit " + topic.get_name(),
        CLI::AppFormatMode::Normal);
}

// Colour only on a terminal, and never when NO_COLOR is set (no-color.org).
bool use_colour() {
    const char* no_colour = std::getenv("NO_COLOR");
    return (no_colour == nullptr || *no_colour == '\0') && pet::enable_colours(pet::Stream::output);
}

// petkit's help in CLI11's layout: headings in the user's language, no type
// words, a required argument and an option that needs another said in
// words, and the columns aligned by what a terminal shows, where a Japanese
// character takes two.
class Help : public CLI::Formatter {
public:
    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> options) const override {
        return CLI::Formatter::make_group(
            is_positional ? std::move(group) : rendered(Id::help_label_options), is_positional,
            std::move(options));
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        // What an option takes, in words: "--row DIRECTION".
        std::string opts =
            option->get_option_text().empty() ? "" : " " + option->get_option_text();
        if (option->get_required()) {
            opts += rendered(Id::help_required);
        }
        for (const CLI::Option* needed : option->get_needs()) {
            opts += rendered(message_of(Id::help_needs, needed->get_name()));
        }
        return opts;
    }
    std::string make_option(const CLI::Option* option, bool is_positional) const override {
        return line(make_option_name(option, is_positional) + make_option_opts(option),
                    make_option_desc(option));
    }
    std::string make_subcommand(const CLI::App* command) const override {
        return line(command->get_display_name(true), command->get_description());
    }

private:
    std::string line(const std::string& name, const std::string& description) const {
        const std::string indent(get_column_width(), ' ');
        std::string out = "  " + name;
        const std::size_t width = 2 + messages::display_width(name);
        if (!description.empty()) {
            out += width < get_column_width() ? std::string(get_column_width() - width, ' ')
                                              : "\n" + indent;
            for (const char c : description) {
                out += c;
                if (c == '\n') {
                    out += indent;
                }
            }
        }
        return out + "\n";
    }
};

// CLI11's own words in its help, in the user's language: the labels its
// formatter takes, and the names of the groups of options and commands.
void translate_labels(CLI::App& app) {
    const auto formatter = std::make_shared<Help>();
    formatter->label("Usage", rendered(Id::help_label_usage));
    formatter->label("OPTIONS", rendered(Id::help_label_options_short));
    formatter->label("Positionals", rendered(Id::help_label_positionals));
    formatter->label("SUBCOMMAND", rendered(Id::help_label_command));
    app.formatter(formatter);
    app.option_defaults()->group(rendered(Id::help_label_options));
}

// The words of a value's check: what the option takes.
using messages::Value;

Message value_wanted(const std::string& name) {
    if (name == "--background") {
        return message_of(Id::usage_colour, name);
    }
    if (name == "--scale") {
        return message_of(Id::usage_number, name, kit::kMinScale, kit::kMaxScale);
    }
    if (name == "--fps") {
        return message_of(Id::usage_number, name, kit::kMinFps, kit::kMaxFps);
    }
    if (name == "--lang") {
        return message_of(Id::usage_lang);
    }
    std::vector<std::string> names(std::begin(pet::kRowNames), std::end(pet::kRowNames));
    return message_of(Id::usage_direction, name, kit::listed_choices(names));
}

// The words given on the command line that CLI11 found no place for, in the
// order given.
std::vector<std::string> in_order_given(std::vector<std::string> extras, int argc,
                                        const char* const* argv) {
    const auto place = [argc, argv](const std::string& extra) {
        return std::find(argv, argv + argc, extra) - argv;
    };
    std::stable_sort(extras.begin(), extras.end(),
                     [&place](const auto& a, const auto& b) { return place(a) < place(b); });
    return extras;
}

// What CLI11 found wrong with the command line, in petkit's own words: CLI11
// says nothing of its own. `what` is CLI11's text, read only for the name of
// the option it is about, which comes first.
Message parse_error(const CLI::ParseError& error, const CLI::App& app, int argc,
                    const char* const* argv, const std::optional<std::string>& command) {
    const std::string what = error.what();
    const std::string name = messages::shown_utf8(what.substr(0, what.find_first_of(": ")));
    const auto has = [&what](std::string_view words) {
        return what.find(words) != std::string::npos;
    };
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        return !command ? message_of(Id::usage_no_command_given)
                        : message_of(Id::usage_required, name);
    }
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        const std::size_t given = what.find(std::string(": ") + std::string(kRefused));
        Value refused_value = messages::value(messages::shown_utf8(
            given == std::string::npos ? "" : what.substr(given + 2 + kRefused.size())));
        refused_value.quoted = true;
        return message_of(Id::usage_value_refused, value_wanted(name), std::move(refused_value));
    }
    if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
        const std::string needed = what.substr(what.rfind(' ') + 1);
        return message_of(Id::usage_needs, name, messages::shown_utf8(needed));
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        return has("At Most") ? message_of(Id::usage_twice, name)
                              : message_of(Id::usage_missing_value, name);
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        const std::string option =
            has("Could not convert: ") ? what.substr(19, what.find(" = ") - 19) : name;
        return message_of(Id::usage_no_value_taken, messages::shown_utf8(option));
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        std::vector<std::string> extras;
        for (const std::string& extra : in_order_given(app.remaining(true), argc, argv)) {
            extras.push_back(messages::shown_utf8(extra));
        }
        if (!extras.empty() && extras.front().size() > 1 && extras.front().front() == '-') {
            return command ? message_of(Id::usage_no_option_in, *command, extras.front())
                           : message_of(Id::usage_no_option, extras.front());
        }
        return message_of(Id::usage_unexpected, kit::listed(extras), extras.size());
    }
    return message_of(Id::usage_parse_error);
}

// Writes what was printed, and says so on standard error if it could not
// be: a report that was lost is a failed run.
int with_output_checked(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int error = errno;
        complain(message_of(Id::report_lost, std::strerror(error)));
        return kProblem;
    }
    return status;
}

int run(int argc, const char* const* argv) {
    Voice chosen;
    chosen.language = language_asked(argc, argv).value_or(messages::language_from_environment());
    chosen.colour = use_colour();
    set_voice(chosen);

    // A double-clicked petkit.exe has a window of its own and no command:
    // it opens the studio for the folder it stands in.
    if (argc == 1 && pet::has_own_window()) {
        return studio(StudioArguments{program_folder(), false});
    }

    // The command named, if any. A misspelt one is named, with the one that
    // was likely meant.
    std::optional<std::string> named;
    for (int i = 1; i < argc && !named; ++i) {
        const std::string argument = argv[i];
        if (argument == "--lang") {
            ++i;
            continue;
        }
        if (argument.empty() || argument.front() == '-') {
            continue;
        }
        if (!is_command(argument)) {
            const auto nearest = nearest_command(argument);
            const std::string shown = messages::shown_utf8(argument);
            complain(nearest ? message_of(Id::usage_did_you_mean, shown, *nearest)
                             : message_of(Id::usage_no_command, shown));
            complain(message_of(Id::usage_see_help));
            return kUsage;
        }
        named = argument;
    }

    CLI::App app{rendered(Id::help_petkit), "petkit"};
    translate_labels(app);
    app.set_help_flag("-h,--help", rendered(Id::help_help));
    app.set_version_flag("--version", "petkit " PETPACK_VERSION, rendered(Id::help_version));
    app.require_subcommand(1);
    std::string language_name;
    app.add_option("--lang", language_name, rendered(Id::help_lang))
        ->check(language_validator())
        ->option_text("ja|en");
    Arguments arguments;
    int status = kGood;
    // Only the command named is defined, and every one where help may list
    // them: a check starts no faster than its command line is read.
    for (const Command& command : kCommands) {
        if (named && *named != "help" && *named != command.name) {
            continue;
        }
        CLI::App* const subcommand = app.add_subcommand(command.name, rendered(command.summary));
        subcommand->set_help_flag("-h,--help", rendered(Id::help_help));
        subcommand->group(rendered(Id::help_label_commands));
        // --lang may come after the command too.
        subcommand->fallthrough();
        command.define(*subcommand, arguments);
        subcommand->callback([&status, &arguments, &command] {
            Voice quiet = voice();
            quiet.quiet = arguments.quiet;
            set_voice(quiet);
            status = command.run(arguments);
        });
    }
    CLI::App* const help = app.add_subcommand("help", rendered(Id::help_help_command));
    help->group(rendered(Id::help_label_commands));
    help->fallthrough();
    help->add_option("COMMAND", arguments.help_topic, rendered(Id::help_help_topic));
    help->callback([&app, &arguments, &status] {
        CLI::App* topic = &app;
        if (!arguments.help_topic.empty()) {
            if (!is_command(arguments.help_topic)) {
                complain(
                    message_of(Id::usage_no_command, messages::shown_utf8(arguments.help_topic)));
                status = kUsage;
                return;
            }
            topic = app.get_subcommand(arguments.help_topic);
        }
        // Not topic->help(): that gives the help of the command selected,
        // which is help itself.
        std::fputs(help_text(app, *topic).c_str(), stdout);
    });

    // With no command at all, the usage.
    if (argc == 1) {
        complain(message_of(Id::text, app.help()));
        return kUsage;
    }
    // CLI11 answers --help and --version by throwing, and the first
    // exception a static program throws sorts every unwinding table: more
    // work than a whole check. They are answered here instead.
    switch (asked_first(argc, argv)) {
        case AskedFirst::help: {
            CLI::App* const topic = named ? app.get_subcommand(*named) : &app;
            std::fputs(help_text(app, *topic).c_str(), stdout);
            return with_output_checked(kGood);
        }
        case AskedFirst::version:
            std::fputs("petkit " PETPACK_VERSION "\n", stdout);
            return with_output_checked(kGood);
        case AskedFirst::nothing:
            break;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& success) {
        app.exit(success);
        return with_output_checked(kGood);
    } catch (const CLI::ParseError& error) {
        complain(message_of(Id::usage_error, parse_error(error, app, argc, argv, named)));
        complain(named && *named != "help" ? message_of(Id::usage_see_help_command, *named)
                                           : message_of(Id::usage_see_help));
        return kUsage;
    }
    return with_output_checked(status);
}

}  // namespace

// What nothing below could handle (memory run out, say) ends the run with a
// line that says so, not with an abort.
int ran_out(const std::exception& error) {
    complain(message_of(Id::usage_error, error.what()));
    return kProblem;
}

}  // namespace petkit

#ifdef _WIN32

// The command line is taken as UTF-16, so that any file name arrives whole,
// and handed on as UTF-8.
int wmain(int argc, wchar_t** argv) try {
    std::vector<std::string> arguments;
    std::vector<const char*> pointers;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), size, nullptr, nullptr);
        arguments.push_back(std::move(argument));
    }
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.c_str());
    }
    return petkit::run(argc, pointers.data());
} catch (const std::exception& error) {
    return petkit::ran_out(error);
}

#else

int main(int argc, char** argv) try {
    return petkit::run(argc, argv);
} catch (const std::exception& error) {
    return petkit::ran_out(error);
}

#endif
