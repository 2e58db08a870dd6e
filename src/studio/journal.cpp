#include "studio/journal.hpp"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>

#include "files/output_file.hpp"
#include "format/layout.hpp"
#include "messages/utf8.hpp"
#include "studio/digest.hpp"

namespace studio {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr char kChangeFile[] = "change.json";
constexpr char kCommittedFile[] = "committed";
constexpr char kFolderFile[] = "folder";
constexpr char kBackgroundFile[] = "background";
constexpr char kLanguageFile[] = "language";
// "on" where the frames are made again at each save of the folder's drawing.
constexpr char kFollowFile[] = "follow";
constexpr char kFollowOn[] = "on";
constexpr char kFollowOff[] = "off";

// Each kind of change by its name in change.json, in the order of ChangeKind.
constexpr std::string_view kKindNames[] = {"frames", "sheet",   "author", "pack",
                                           "mirror", "palette", "drawing"};
static_assert(std::size(kKindNames) == static_cast<std::size_t>(ChangeKind::last) + 1,
              "every kind of change has a name");

// A drawing's name as change.json keeps it: a name in the pet's folder,
// which undo only says, never opens.
constexpr std::size_t kLongestSourceName = 255;

bool is_source_name(const std::string& name) {
    return !name.empty() && name.size() <= kLongestSourceName &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// Where the user's programs keep what they must remember between runs.
std::optional<fs::path> state_root() {
#ifdef _WIN32
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local != nullptr && fs::path(local).is_absolute()) {
        return fs::path(local) / "petkit" / "studio";
    }
#else
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && fs::path(state).is_absolute()) {
        return fs::path(state) / "petkit" / "studio";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "state" / "petkit" / "studio";
    }
#endif
    return std::nullopt;
}

// The journal's own folder's name: the digest of the pet folder's whole path.
std::string folder_name(const fs::path& folder) {
    return Digest().mix(messages::path_utf8(folder)).hex();
}

std::uint32_t crc_of(const std::string& bytes) {
    return static_cast<std::uint32_t>(crc32(crc32(0, Z_NULL, 0),
                                            reinterpret_cast<const Bytef*>(bytes.data()),
                                            static_cast<uInt>(bytes.size())));
}

std::optional<std::string> read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return in.bad() ? std::nullopt : std::optional<std::string>(std::move(bytes));
}

std::error_code write_whole(const fs::path& folder, const std::string& name,
                            const std::string& bytes) {
    std::error_code error;
    const pet::Folder opened = pet::Folder::open(folder, error);
    return opened ? pet::write_whole_file(opened, name, bytes, {true, false}) : error;
}

// Adds a file's index to an entry's list of files written; unsynced.
void append_committed(const fs::path& entry, std::size_t file) {
    std::ofstream out(entry / kCommittedFile, std::ios::binary | std::ios::app);
    out << file << '\n';
}

// A field of an object of the type asked for, or nothing.
const json* field(const json& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found != object.end() ? &*found : nullptr;
}

template <typename Number>
std::optional<Number> number_in(const json& object, const char* name) {
    const json* found = field(object, name);
    if (found == nullptr || !found->is_number_integer()) {
        return std::nullopt;
    }
    return found->get<Number>();
}

json content_json(const Content& content) {
    if (!content.bytes) {
        return nullptr;
    }
    return {{"size", content.bytes->size()}, {"crc", crc_of(*content.bytes)}};
}

// A change as change.json holds it, or nothing where it is damaged: a
// name that is none of the pet's files, a content missing or not the size
// and CRC it should be.
std::optional<Change> read_entry(const fs::path& entry) {
    const auto text = read_whole(entry / kChangeFile);
    if (!text) {
        return std::nullopt;
    }
    const json root = json::parse(*text, nullptr, false);
    const json* files = field(root, "files");
    const json* kind_name = field(root, "kind");
    const json* action = field(root, "action");
    const auto time = number_in<std::int64_t>(root, "time");
    if (files == nullptr || !files->is_array() || kind_name == nullptr || !kind_name->is_string() ||
        action == nullptr || !action->is_string() || !time) {
        return std::nullopt;
    }
    Change change;
    change.action = action->get<std::string>();
    change.time = *time;
    const auto kind = kind_name->get<std::string>();
    const auto named = std::find(std::begin(kKindNames), std::end(kKindNames), kind);
    if (named == std::end(kKindNames)) {
        return std::nullopt;
    }
    change.kind = static_cast<ChangeKind>(named - std::begin(kKindNames));
    if (change.kind == ChangeKind::drawing) {
        const json* source = field(root, "source");
        if (source == nullptr || !source->is_string() ||
            !is_source_name(source->get<std::string>())) {
            return std::nullopt;
        }
        change.source = source->get<std::string>();
    }
    std::size_t index = 0;
    for (const json& file : *files) {
        const json* name = field(file, "name");
        if (name == nullptr || !name->is_string()) {
            return std::nullopt;
        }
        Saved saved;
        saved.name = name->get<std::string>();
        if (std::find(pet::file_names.begin(), pet::file_names.end(), saved.name) ==
            pet::file_names.end()) {
            return std::nullopt;
        }
        for (const auto& [side, content] :
             {std::pair{"before", &saved.before}, std::pair{"after", &saved.after}}) {
            const json* kept = field(file, side);
            if (kept == nullptr || kept->is_null()) {
                continue;
            }
            auto bytes = read_whole(entry / (std::to_string(index) + "." + side));
            if (!bytes || number_in<std::size_t>(*kept, "size") != bytes->size() ||
                number_in<std::uint32_t>(*kept, "crc") != crc_of(*bytes)) {
                return std::nullopt;
            }
            content->bytes = std::move(bytes);
        }
        change.files.push_back(std::move(saved));
        ++index;
    }
    // Where there is no list, the entry was kept before there was one, when
    // every change was written whole.
    const auto committed = read_whole(entry / kCommittedFile);
    for (Saved& saved : change.files) {
        saved.committed = !committed;
    }
    if (committed) {
        std::size_t at = 0;
        while (at < committed->size()) {
            const std::size_t end = committed->find('\n', at);
            if (end == std::string::npos) {
                break;  // a line cut short, as the change was
            }
            const std::string line = committed->substr(at, end - at);
            if (line.empty() || line.size() > 6 ||
                line.find_first_not_of("0123456789") != std::string::npos ||
                std::stoul(line) >= change.files.size()) {
                return std::nullopt;
            }
            change.files[std::stoul(line)].committed = true;
            at = end + 1;
        }
    }
    return change;
}

void make_private(const fs::path& folder) {
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ignored);
}

}  // namespace

Journal::Journal(const pet::Folder& pet_folder, std::optional<fs::path>& set_aside) {
    const auto root = state_root();
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(fs::absolute(pet_folder.path(), error), error);
    if (!root || error) {
        return;
    }
    const fs::path here = *root / folder_name(folder);
    // What tells this pet's folder from another made at the same path since.
    const std::string identity = pet_folder.identity() + "\n" + messages::path_utf8(folder) + "\n";
    const auto trusted = [&]() -> bool {
        const auto kept = read_whole(here / kFolderFile);
        if (!kept || *kept != identity) {
            return false;
        }
        std::vector<std::uint64_t> numbers;
        for (fs::directory_iterator entry(here, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = messages::path_utf8(entry->path().filename());
            if (entry->is_directory(error) && !name.empty() &&
                name.find_first_not_of("0123456789") == std::string::npos && name.size() < 19) {
                numbers.push_back(std::stoull(name));
            }
        }
        std::sort(numbers.begin(), numbers.end());
        for (const std::uint64_t number : numbers) {
            const fs::path entry = here / std::to_string(number);
            if (!fs::exists(entry / kChangeFile, error)) {
                // Never made: its files were still being written.
                fs::remove_all(entry, error);
                continue;
            }
            auto change = read_entry(entry);
            if (!change) {
                return false;
            }
            changes_.push_back(std::move(*change));
            numbers_.push_back(number);
            next_number_ = number + 1;
        }
        return true;
    };
    if (fs::exists(here, error) && !trusted()) {
        changes_.clear();
        numbers_.clear();
        next_number_ = 1;
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        fs::path aside = here;
        aside += ".set-aside-" + std::to_string(now);
        fs::rename(here, aside, error);
        if (error) {
            return;
        }
        set_aside = aside;
    }
    fs::create_directories(here, error);
    make_private(*root);
    make_private(here);
    if (error || (!fs::exists(here / kFolderFile) && write_whole(here, kFolderFile, identity))) {
        changes_.clear();
        numbers_.clear();
        return;
    }
    if (const auto colour = read_whole(here / kBackgroundFile);
        colour && colour->size() == 6 &&
        colour->find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos) {
        background_ = *colour;
    }
    if (const auto language = read_whole(here / kLanguageFile);
        language && (*language == "ja" || *language == "en")) {
        language_ = *language;
    }
    if (const auto follow = read_whole(here / kFollowFile); follow && *follow == kFollowOn) {
        follow_ = kFollowOn;
    }
    root_ = here;
}

// The entry's files are each synced as they are put in place, their names
// once, with the entry's folder, and the entry's own name with the folder
// that holds it.
std::error_code Journal::write_entry(std::uint64_t number, const Change& change) const {
    const fs::path entry_path = *root_ / std::to_string(number);
    std::error_code error;
    const pet::Folder entry = pet::Folder::open(entry_path, error);
    if (error) {
        return error;
    }
    pet::OutputOptions options{true, false};
    options.sync_folder = false;
    json files = json::array();
    std::string committed;
    for (std::size_t index = 0; index < change.files.size(); ++index) {
        const Saved& saved = change.files[index];
        for (const auto& [side, content] :
             {std::pair{"before", &saved.before}, std::pair{"after", &saved.after}}) {
            if (content->bytes) {
                if (auto failed = pet::write_whole_file(entry, std::to_string(index) + "." + side,
                                                        *content->bytes, options)) {
                    return failed;
                }
            }
        }
        if (saved.committed) {
            committed += std::to_string(index) + "\n";
        }
        files.push_back({{"name", saved.name},
                         {"before", content_json(saved.before)},
                         {"after", content_json(saved.after)}});
    }
    json root = {{"action", change.action},
                 {"kind", std::string(kKindNames[static_cast<std::size_t>(change.kind)])},
                 {"time", change.time},
                 {"files", files}};
    if (change.kind == ChangeKind::drawing) {
        root["source"] = change.source;
    }
    {
        // Made before change.json, and named on the disk with it, so that
        // an entry with a change.json has its list. Its lines are not
        // synced: a line lost to a power cut is made good by undo, which
        // finds such a file as the change left it.
        std::ofstream list(entry_path / kCommittedFile, std::ios::binary | std::ios::trunc);
        list << committed;
        if (!list.flush()) {
            return std::make_error_code(std::errc::io_error);
        }
    }
    if (auto failed = pet::write_whole_file(entry, kChangeFile, root.dump(), options)) {
        return failed;
    }
    if (auto failed = entry.sync()) {
        return failed;
    }
    const pet::Folder parent = pet::Folder::open(*root_, error);
    return error ? error : parent.sync();
}

void Journal::note_committed(std::size_t file) {
    if (changes_.empty() || file >= changes_.back().files.size()) {
        return;
    }
    changes_.back().files[file].committed = true;
    if (root_) {
        append_committed(*root_ / std::to_string(numbers_.back()), file);
    }
}

void Journal::remove_entry(std::uint64_t number) const {
    if (root_) {
        std::error_code ignored;
        fs::remove_all(*root_ / std::to_string(number), ignored);
    }
}

std::size_t Journal::kept_size() const {
    std::size_t size = 0;
    for (const Change& change : changes_) {
        for (const Saved& saved : change.files) {
            size += (saved.before.bytes ? saved.before.bytes->size() : 0) +
                    (saved.after.bytes ? saved.after.bytes->size() : 0);
        }
    }
    return size;
}

std::error_code Journal::add(Change change) {
    std::uint64_t number = next_number_++;
    if (root_) {
        // Another studio of the same folder may have kept a change under
        // this number since this one started: its folder is left to it.
        std::error_code error;
        while (!fs::create_directory(*root_ / std::to_string(number), error) && !error) {
            number = next_number_++;
        }
        if (error) {
            return error;
        }
        if (auto error = write_entry(number, change)) {
            remove_entry(number);
            return error;
        }
    }
    changes_.push_back(std::move(change));
    numbers_.push_back(number);
    // The oldest changes go once all that is kept passes the limit: they
    // can no longer be undone, and the newest always can. Those of one
    // action of the user go together, so that no undo takes back part of
    // one; only where all that is kept is one action does part of it go.
    while (changes_.size() > 1 && kept_size() > kMostKept) {
        const std::string& action = changes_.front().action;
        std::size_t oldest = 1;
        while (!action.empty() && oldest < changes_.size() && changes_[oldest].action == action) {
            ++oldest;
        }
        if (oldest == changes_.size()) {
            oldest = 1;
        }
        for (std::size_t gone = 0; gone < oldest; ++gone) {
            remove_entry(numbers_[gone]);
        }
        changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(oldest));
        numbers_.erase(numbers_.begin(), numbers_.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
    return {};
}

void Journal::forget_newest() {
    if (changes_.empty()) {
        return;
    }
    remove_entry(numbers_.back());
    changes_.pop_back();
    numbers_.pop_back();
}

std::error_code Journal::keep_newest(std::vector<Saved> files) {
    Change change = changes_.back();
    change.files = std::move(files);
    forget_newest();
    return add(std::move(change));
}

std::optional<std::string> Journal::chosen(const std::optional<std::string>& kept) const {
    const std::lock_guard<std::mutex> lock(chosen_mutex_);
    return kept;
}

void Journal::choose(std::optional<std::string>& kept, const char* file, const std::string& value) {
    {
        const std::lock_guard<std::mutex> lock(chosen_mutex_);
        kept = value;
    }
    if (root_) {
        (void)write_whole(*root_, file, value);
    }
}

std::optional<std::string> Journal::background() const { return chosen(background_); }

void Journal::remember_background(const std::string& colour) {
    choose(background_, kBackgroundFile, colour);
}

std::optional<std::string> Journal::language() const { return chosen(language_); }

void Journal::remember_language(const std::string& language) {
    choose(language_, kLanguageFile, language);
}

bool Journal::follow() const { return chosen(follow_) == std::optional<std::string>(kFollowOn); }

void Journal::remember_follow(bool on) {
    choose(follow_, kFollowFile, on ? kFollowOn : kFollowOff);
}

}  // namespace studio
