// The identifiers of every message petkit and petpack's warnings say. Each
// has a key (for the studio's page) and its text in English and in Japanese
// in catalog.cpp; glossary.md says which words both languages use for the
// things they name.
//
// A text names its values by position: {0} is the first value as it is;
// {0|byte|bytes} is a number followed by the word for one or for more; and
// {0?has|have} is the word alone.
#pragma once

#include <cstdint>

namespace messages {

enum class Id : std::uint16_t {
    none,
    text,  // its value alone: a name as a subject

    // A report line: a verdict, its subject and what was found.
    verdict_ok,
    verdict_bad,
    report_line,
    subject_finding,
    frame_subject,
    pet_frame_subject,
    name_predicate,
    coloured,
    hint_line,
    list_more,
    list_last,

    // Why a file could not be read: as a fact, and as a predicate.
    file_missing,
    file_folder,
    file_not_regular,
    file_unreadable,
    is_missing,
    is_folder,
    is_not_regular,
    is_unreadable,

    // A frame image: what was found, and what a frame needs instead.
    fault_with_need,
    fault_signature,
    fault_info_header_size,
    fault_width,
    fault_height,
    fault_top_down,
    fault_planes,
    fault_bits_per_pixel,
    fault_compression,
    fault_colour_count,
    fault_pixel_offset,
    fault_file_size,
    need_signature,
    need_info_header_size,
    need_width,
    need_height,
    need_bottom_up,
    need_planes,
    need_bits_per_pixel,
    need_compression,
    need_colour_count,
    need_pixel_offset,
    need_file_size,
    frame_good,
    frame_good_with_tail,

    // The template and the folder.
    template_good,
    template_no_marker,
    template_no_terminator,
    template_unreadable,
    template_short_prefix_run,
    folder_good,
    folder_problems,

    // A pet data file.
    pet_good,
    pet_no_marker,
    pet_no_terminator,
    pet_unreadable,
    pet_short,
    pet_over,
    pet_frame_cut,
    pet_summary_good,
    pet_summary_problems,

    // Why a file could not be written.
    reason_missing,
    reason_folder_in_the_way,
    reason_not_regular,
    reason_not_folder,
    reason_exists,
    reason_link_refused,
    reason_busy,
    reason_changed,
    reason_no_folder,
    reason_disk_full,
    reason_too_large,
    reason_not_allowed,
    reason_read_only,
    reason_link_loop,
    reason_system,
    cannot_write,

    // unpack
    cannot_read,
    cannot_read_file,
    not_a_pet,
    reason_no_marker,
    reason_no_terminator,
    reason_size,
    unpack_not_folder,
    unpack_exists,
    unpack_failed,
    unpack_failed_replaced,
    unpacked,
    unpack_not_recovered,
    unpack_tail_left_out,
    hint_salvage,
    hint_remake,
    missing_with_picture,

    // frame
    frame_made,
    how_indices_kept,
    how_colours,
    how_reduced,
    picture_run_length,
    picture_unknown,
    picture_size,
    picture_undecodable,
    picture_see_through,
    picture_too_large,
    picture_file_too_large,
    picture_jpeg,
    picture_sixteen_bit,
    picture_bad_data,
    picture_cut_short,
    picture_bad_index,
    picture_os2_table,
    picture_not_enlargement,
    how_enlarged,
    how_first_frame,
    frame_cannot_write,
    frame_output_needs_one,
    frame_two_sources,
    frame_would_replace,

    // split
    shape_grid,
    shape_row,
    shape_column,
    shape_sheet,
    split_shape,
    split_read,
    split_read_enlarged,
    split_written,
    split_part,

    // sheet
    sheet_crossed_out,
    sheet_no_source,
    neither_folder_nor_pet,
    sheet_cannot_write,
    sheet_written,
    sheet_written_some,
    sheet_not_png,

    // author
    author_shown,
    author_set,
    author_no_text,
    author_control,
    author_not_shift_jis,

    // petkit's command line
    help_petkit,
    help_help,
    help_version,
    help_lang,
    help_help_command,
    help_help_topic,
    help_label_usage,
    help_label_options_short,
    help_label_positionals,
    help_label_required,
    help_check,
    help_check_path,
    help_quiet,
    help_unpack,
    help_unpack_pet,
    help_unpack_folder,
    help_force,
    help_salvage,
    help_frame,
    help_frame_images,
    help_frame_output,
    help_background,
    help_split,
    help_split_sheet,
    help_split_folder,
    help_sheet,
    help_sheet_source,
    help_sheet_out,
    help_sheet_scale,
    help_author,
    help_author_folder,
    help_author_set,
    help_studio,
    help_studio_folder,
    help_studio_no_open,
    usage_colour,
    usage_scale,
    usage_no_command,
    usage_did_you_mean,
    usage_see_help,
    usage_error,
    report_lost,

    // petpack
    petpack_usage,
    pack_warning_frame,
    pack_warning_template,

    count,  // not a message: how many there are
};

}  // namespace messages
