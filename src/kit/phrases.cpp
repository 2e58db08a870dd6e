/*
 * Builds the message pieces the kit's lines share: frame names, colour text, joined lists, and
 * reasons for failed reads and writes. A list is built from its last item backward, each message
 * nested in the next. An error code is matched in order against the file errors and standard errno
 * conditions, and the first match wins; if none matches, its number and system text are shown.
 * set_not_written combines the failing file, its reason, and which files were replaced or kept.
 */
#include "kit/phrases.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "files/errors.hpp"
#include "format/layout.hpp"
#include "messages/text.hpp"

namespace kit {

Message frame_subject(std::size_t frame) {
    return message_of(Id::frame_subject, pet::frame_file(frame), frame);
}

Message pet_frame_subject(const std::string& pet, std::size_t frame) {
    return message_of(Id::pet_frame_subject, pet, frame, pet::frame_file(frame));
}

std::string colour_hex(const pet::Colour& colour) {
    constexpr std::size_t kDigits = 6;
    // Red, green and blue are packed red highest and printed as six upper-case hex digits, so 255,
    // 0, 255 becomes FF00FF.
    return messages::hex(
        std::uint64_t{colour.red} << 16 | std::uint64_t{colour.green} << 8 | colour.blue, kDigits,
        messages::HexCase::upper);
}

std::string colour_text(const pet::Colour& colour) { return "#" + colour_hex(colour); }

namespace {

// Wraps each name as a message value, so both listed overloads go through joined.
std::vector<messages::Value> values_of(const std::vector<std::string>& names) {
    std::vector<messages::Value> values;
    for (const std::string& name : names) {
        values.push_back(messages::value(name));
    }
    return values;
}

// The values joined, the last two by `last` ("and" or "or").
Message joined(const std::vector<messages::Value>& values, Id last) {
    // An empty list gives an empty text message rather than no message.
    if (values.empty()) {
        return message_of(Id::text, "");
    }
    Message list = message_of(Id::text, values.back());
    if (values.size() == 1) {
        return list;
    }
    // The last two items are joined by last; each earlier item then wraps the list so far in
    // list_more, from back to front, so a, b, c becomes list_more(a, last(b, c)).
    list = message_of(last, values[values.size() - 2], list);
    // Counting down with i-- > 0 ends at index 0 without the unsigned index wrapping.
    for (std::size_t i = values.size() - 2; i-- > 0;) {
        list = message_of(Id::list_more, values[i], list);
    }
    return list;
}

}  // namespace

Message listed(const std::vector<std::string>& names) { return listed(values_of(names)); }

Message listed(const std::vector<messages::Value>& values) { return joined(values, Id::list_last); }

// This differs from listed only in the word before the last item.
Message listed_choices(const std::vector<std::string>& names) {
    return joined(values_of(names), Id::list_last_or);
}

Message set_not_written(const pet::SetWritten& written, const std::filesystem::path& folder,
                        const std::vector<pet::FileToWrite>& files) {
    const auto names = [&files](const std::vector<std::size_t>& indices) {
        std::vector<std::string> named;
        for (const std::size_t index : indices) {
            named.push_back(messages::shown_utf8(files[index].name));
        }
        return listed(named);
    };
    // The failed index is clamped to the last file, so an index past the end still names one; with
    // no files, an empty name is passed.
    const std::string file = messages::shown_in(
        folder,
        files.empty() ? std::string() : files[std::min(written.failed, files.size() - 1)].name);
    const Message why = write_failure(written.error);
    // Four messages cover whether any files were replaced and whether any new ones were kept.
    if (written.kept.empty()) {
        return written.replaced.empty()
                   ? message_of(Id::not_written_nothing_changed, file, why)
                   : message_of(Id::not_written_some_replaced, file, why, names(written.replaced));
    }
    return written.replaced.empty()
               ? message_of(Id::not_written_some_kept, file, why, names(written.kept))
               : message_of(Id::not_written_replaced_and_kept, file, why, names(written.replaced),
                            names(written.kept));
}

namespace {

// Why a file could not be read, each as a fact and as a predicate; the last
// is any other reason.
struct Unread {
    Id fact;
    Id predicate;
};
constexpr Unread kMissing{Id::file_missing, Id::is_missing};
constexpr Unread kUnreadable{Id::file_unreadable, Id::is_unreadable};

Unread unread(const std::error_code& error) {
    // A missing file is recognised both by the kit's own code and by the standard no-such-file
    // condition.
    if (error == pet::FileError::missing || error == std::errc::no_such_file_or_directory) {
        return kMissing;
    }
    if (error == pet::FileError::folder) {
        return {Id::file_folder, Id::is_folder};
    }
    if (error == pet::FileError::not_regular_file) {
        return {Id::file_not_regular, Id::is_not_regular};
    }
    if (error == pet::FileError::link_refused) {
        return {Id::file_link_refused, Id::is_link_refused};
    }
    // Any other error reads as unreadable.
    return kUnreadable;
}

}  // namespace

Message read_failure(const std::error_code& error) { return message_of(unread(error).fact); }

Message read_failure_predicate(const std::error_code& error) {
    return message_of(unread(error).predicate);
}

Message write_failure(const std::error_code& error) {
    struct Known {
        std::error_condition condition;
        Id id;
    };
    // The table is built once, on first use. Several conditions share one reason, such as both
    // permission errors reading as not allowed.
    static const Known kKnown[] = {
        {pet::make_error_condition(pet::FileError::missing), Id::reason_missing},
        {pet::make_error_condition(pet::FileError::folder), Id::reason_folder_in_the_way},
        {pet::make_error_condition(pet::FileError::not_regular_file), Id::reason_not_regular},
        {pet::make_error_condition(pet::FileError::not_folder), Id::reason_not_folder},
        {pet::make_error_condition(pet::FileError::exists), Id::reason_exists},
        {pet::make_error_condition(pet::FileError::link_refused), Id::reason_link_refused},
        {pet::make_error_condition(pet::FileError::busy), Id::reason_busy},
        {pet::make_error_condition(pet::FileError::changed), Id::reason_changed},
        {pet::make_error_condition(pet::FileError::name_end), Id::reason_name_end},
        {pet::make_error_condition(pet::FileError::name_device), Id::reason_name_device},
        {pet::make_error_condition(pet::FileError::name_colon), Id::reason_name_colon},
        {std::make_error_condition(std::errc::no_such_file_or_directory), Id::reason_no_folder},
        {std::make_error_condition(std::errc::no_space_on_device), Id::reason_disk_full},
        {std::make_error_condition(std::errc::file_too_large), Id::reason_too_large},
        {std::make_error_condition(std::errc::permission_denied), Id::reason_not_allowed},
        {std::make_error_condition(std::errc::operation_not_permitted), Id::reason_not_allowed},
        {std::make_error_condition(std::errc::read_only_file_system), Id::reason_read_only},
        {std::make_error_condition(std::errc::is_a_directory), Id::reason_folder_in_the_way},
        {std::make_error_condition(std::errc::not_a_directory), Id::reason_not_folder},
        {std::make_error_condition(std::errc::too_many_symbolic_link_levels), Id::reason_link_loop},
        {std::make_error_condition(std::errc::filename_too_long), Id::reason_name_too_long},
        {std::make_error_condition(std::errc::io_error), Id::reason_io},
        {std::make_error_condition(std::errc::too_many_files_open), Id::reason_too_many_open},
        {std::make_error_condition(std::errc::too_many_files_open_in_system),
         Id::reason_too_many_open},
        {std::make_error_condition(std::errc::not_enough_memory), Id::reason_no_memory},
        {std::make_error_condition(std::errc::invalid_argument), Id::reason_bad_name},
        {std::make_error_condition(std::errc::illegal_byte_sequence), Id::reason_bad_name},
        {std::make_error_condition(std::errc::directory_not_empty), Id::reason_not_empty},
        {std::make_error_condition(std::errc::cross_device_link), Id::reason_other_disk},
        {std::make_error_condition(std::errc::no_such_device), Id::reason_no_device},
        {std::make_error_condition(std::errc::no_such_device_or_address), Id::reason_no_device},
        {std::make_error_condition(std::errc::device_or_resource_busy), Id::reason_busy},
        {std::make_error_condition(std::errc::text_file_busy), Id::reason_busy},
#ifdef EDQUOT
        {std::error_condition(EDQUOT, std::generic_category()), Id::reason_quota},
#endif
    };
    // Codes are compared as conditions, so an error maps by its meaning; the quota entry exists
    // only where the platform defines EDQUOT.
    for (const Known& known : kKnown) {
        if (error == known.condition) {
            return message_of(known.id);
        }
    }
    return message_of(Id::reason_system, error.value(), error.message());
}

}  // namespace kit
