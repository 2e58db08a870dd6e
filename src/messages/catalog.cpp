// The catalog: each message's key and its text in English and in Japanese,
// UTF-8 both. glossary.md beside it fixes the words for the things named.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "messages/message.hpp"

namespace messages {
namespace {

struct Entry {
    Id id;
    const char* key;  // the id's own name: what the studio's page knows it by
    const char* english;
    const char* japanese;
};

// An entry's id and its key, which is the same word.
#define MESSAGE(name) Id::name, #name

constexpr Entry kCatalog[] = {
    {MESSAGE(none), "", ""},
    {MESSAGE(text), "{0}", "{0}"},

    {MESSAGE(verdict_ok), "OK   ", "OK   "},
    {MESSAGE(verdict_bad), "BAD  ", "NG   "},
    {MESSAGE(report_line), "{0}{1}: {2}", "{0}{1}: {2}"},
    {MESSAGE(subject_finding), "{0}: {1}", "{0}: {1}"},
    {MESSAGE(frame_subject), "{0} (frame {1})", "{0}（フレーム{1}）"},
    {MESSAGE(pet_frame_subject), "{0} frame {1} ({2})", "{0} のフレーム{1}（{2}）"},
    {MESSAGE(name_predicate), "{0} {1}", "{0} {1}"},
    {MESSAGE(coloured), "{0}{1}{2}", "{0}{1}{2}"},
    {MESSAGE(hint_line), "     {0}", "     {0}"},
    {MESSAGE(list_more), "{0}, {1}", "{0}、{1}"},
    {MESSAGE(list_last), "{0} and {1}", "{0} と {1}"},

    {MESSAGE(file_missing), "missing", "ファイルがありません"},
    {MESSAGE(file_folder), "a folder, not a file", "ファイルではなくフォルダーです"},
    {MESSAGE(file_not_regular), "not a regular file", "通常のファイルではありません"},
    {MESSAGE(file_link_refused),
     "a link in a shared folder that another user made, which petkit does not follow",
     "共有フォルダーにある他のユーザーが作ったリンクで、petkit はたどりません"},
    {MESSAGE(file_unreadable), "cannot be read", "読み込めません"},
    {MESSAGE(is_missing), "is missing", "がありません"},
    {MESSAGE(is_folder), "is a folder, not a file", "はファイルではなくフォルダーです"},
    {MESSAGE(is_not_regular), "is not a regular file", "は通常のファイルではありません"},
    {MESSAGE(is_link_refused),
     "is a link in a shared folder that another user made, which petkit does not follow",
     "は共有フォルダーにある他のユーザーが作ったリンクで、petkit はたどりません"},
    {MESSAGE(is_unreadable), "cannot be read", "を読み込めません"},

    {MESSAGE(fault_with_need), "{0}; {1}", "{0}。{1}"},
    {MESSAGE(fault_signature), "signature {0}", "先頭の識別子が {0} です"},
    {MESSAGE(fault_info_header_size), "information header of {0} bytes{1}",
     "情報ヘッダーが{0}バイト{1}です"},
    {MESSAGE(fault_width), "width {0}", "幅が{0}です"},
    {MESSAGE(fault_height), "height {0}", "高さが{0}です"},
    {MESSAGE(fault_top_down), "height {0}: rows stored top-down",
     "高さが{0}です（行が上から下へ並んでいます）"},
    {MESSAGE(fault_planes), "{0} planes", "プレーン数が{0}です"},
    {MESSAGE(fault_bits_per_pixel), "{0} bits per pixel", "{0}ビット/ピクセルです"},
    {MESSAGE(fault_compression), "compression {0}{1}", "圧縮方式が{0}{1}です"},
    {MESSAGE(fault_colour_count), "colour table of {0} colours", "カラーテーブルが{0}色です"},
    {MESSAGE(fault_pixel_offset), "pixel data at byte {0}",
     "ピクセルデータが{0}バイト目から始まります"},
    {MESSAGE(fault_file_size), "{0|byte|bytes}", "{0}バイトです"},
    {MESSAGE(need_signature), "a bitmap begins with \"BM\"", "ビットマップは「BM」で始まります"},
    {MESSAGE(need_info_header_size), "a frame needs {0} (BITMAPINFOHEADER)",
     "フレームの情報ヘッダーは{0}バイト（BITMAPINFOHEADER）です"},
    {MESSAGE(need_width), "a frame needs {0}", "フレームの幅は{0}です"},
    {MESSAGE(need_height), "a frame needs {0}", "フレームの高さは{0}です"},
    {MESSAGE(need_bottom_up), "a frame needs {0} (rows bottom-up)",
     "フレームの高さは{0}です（行は下から上へ）"},
    {MESSAGE(need_planes), "a frame needs {0}", "フレームのプレーン数は{0}です"},
    {MESSAGE(need_bits_per_pixel), "a frame needs {0} ({1} colours)",
     "フレームは{0}ビット/ピクセル（{1}色）です"},
    {MESSAGE(need_compression), "a frame needs 0 (none)", "フレームの圧縮方式は0（圧縮なし）です"},
    {MESSAGE(need_colour_count), "a frame needs all {0} (colour count 0 or {0})",
     "フレームのカラーテーブルは{0}色すべてです（色数は0か{0}）"},
    {MESSAGE(need_pixel_offset), "a frame has it at {0}, after the whole colour table",
     "フレームではカラーテーブル全体の後、{0}バイト目から始まります"},
    {MESSAGE(need_file_size), "a frame needs {0} (petpack packs 00 bytes for the rest)",
     "フレームは{0}バイトです（足りない分は petpack が00で埋めます）"},
    {MESSAGE(frame_good), "{0}×{1}, {2} bits per pixel, {3} colours, rows bottom-up",
     "{0}×{1}、{2}ビット/ピクセル、{3}色、行は下から上へ"},
    {MESSAGE(frame_good_with_tail), "{0}; the {1|byte|bytes} after byte {2} are not packed",
     "{0}（{2}バイト目より後の{1}バイトは使われません）"},

    {MESSAGE(template_good),
     "header {0|byte|bytes}, author text {1} ({2|byte|bytes}), then the prefix run of {3} bytes",
     "ヘッダー{0}バイト、作者名{1}（{2}バイト）、続いて各フレームの前に付ける4バイトが{3}バイト"},
    {MESSAGE(template_no_marker), "no marker \"AUTHOR\"; petpack refuses it",
     "目印「AUTHOR」がありません。petpack はこのテンプレートを使えません"},
    {MESSAGE(template_no_terminator),
     "the author text has no end (no 00 byte after the marker \"AUTHOR\"); petpack refuses it",
     "作者名に終わりがありません（目印「AUTHOR」の後に00のバイトがありません）。petpack "
     "はこのテンプレートを使えません"},
    {MESSAGE(template_unreadable), "cannot be read; petpack refuses it",
     "読み込めません。petpack はこのテンプレートを使えません"},
    {MESSAGE(template_short_prefix_run),
     "only {0|byte|bytes} {0?follows|follow} the author text; the prefix run needs {1}, so frame "
     "prefixes {2} to {3} would be made up with 00 bytes",
     "作者名の後に{0}バイトしかありません。各フレームの前に付ける4バイトには全部で{1}"
     "バイト必要なので、フレーム{2}〜{3}の前の4バイトは00で補われます"},
    {MESSAGE(folder_good), "all {0} inputs are good", "入力{0}個はすべて正常です"},
    {MESSAGE(folder_problems), "{0} of {1} inputs {0?has|have} problems",
     "入力{1}個のうち{0}個に問題があります"},

    {MESSAGE(pet_good),
     "header {0|byte|bytes}, author text {1} ({2|byte|bytes}), then {3} frame records",
     "ヘッダー{0}バイト、作者名{1}（{2}バイト）、続いてフレームレコード{3}個"},
    {MESSAGE(pet_no_marker), "no marker \"AUTHOR\": no pet data file",
     "目印「AUTHOR」がありません。ペットデータファイルではありません"},
    {MESSAGE(pet_no_terminator),
     "the author text has no end (no 00 byte after the marker \"AUTHOR\"): no pet data file",
     "作者名に終わりがありません（目印「AUTHOR」の後に00のバイトがありません）。ペットデータファイ"
     "ルではありません"},
    {MESSAGE(pet_unreadable), "cannot be read: no pet data file",
     "読み込めません。ペットデータファイルではありません"},
    {MESSAGE(pet_short),
     "{0} bytes; with its lead of {1} bytes a pet has {2} ({3|byte|bytes} short)",
     "{0}バイトです。先頭部が{1}バイトのペットは{2}バイトです（{3}バイト不足）"},
    {MESSAGE(pet_over), "{0} bytes; with its lead of {1} bytes a pet has {2} ({3|byte|bytes} over)",
     "{0}バイトです。先頭部が{1}バイトのペットは{2}バイトです（{3}バイト超過）"},
    {MESSAGE(pet_frame_cut), "the file ends before it",
     "ファイルがこのフレームより前で終わっています"},
    {MESSAGE(pet_summary_good), "{0}: a good pet", "{0} は正常なペットです"},
    {MESSAGE(pet_summary_problems), "{0}: {1|problem|problems}", "{0} には問題が{1}件あります"},

    {MESSAGE(reason_missing), "it is missing", "見つかりません"},
    {MESSAGE(reason_folder_in_the_way), "a folder is in the way", "同じ名前のフォルダーがあります"},
    {MESSAGE(reason_not_regular), "it is a device, a FIFO or a socket, not a regular file",
     "デバイス、FIFO またはソケットで、通常のファイルではありません"},
    {MESSAGE(reason_not_folder), "a file is where a folder belongs",
     "フォルダーのあるべき所にファイルがあります"},
    {MESSAGE(reason_exists), "it is already there (--force replaces it)",
     "すでにあります。--force を付けると置き換えます"},
    {MESSAGE(reason_link_refused),
     "it is a link in a shared folder that another user made, which petkit does not follow",
     "共有フォルダーにある他のユーザーが作ったリンクで、petkit はたどりません"},
    {MESSAGE(reason_busy), "another program holds it open", "ほかのプログラムが開いています"},
    {MESSAGE(reason_changed), "a file it was read from changed meanwhile",
     "読み込み中に元のファイルが変わりました"},
    {MESSAGE(reason_no_folder), "no such folder", "フォルダーがありません"},
    {MESSAGE(reason_disk_full), "the disk is full", "ディスクがいっぱいです"},
    {MESSAGE(reason_too_large), "the file would be too large", "ファイルが大きくなりすぎます"},
    {MESSAGE(reason_not_allowed), "not allowed (no permission to write it)",
     "書き込む権限がありません"},
    {MESSAGE(reason_read_only), "the disk is read-only", "ディスクが読み取り専用です"},
    {MESSAGE(reason_link_loop), "its links go round in a loop", "リンクが循環しています"},
    {MESSAGE(reason_name_end), "Windows keeps no name that ends in a dot or a space",
     "Windows では名前の最後にピリオドや空白は使えません"},
    {MESSAGE(reason_name_device),
     "on Windows that is the name of a device, not of a file (CON, PRN, AUX, NUL, COM0 to COM9, "
     "LPT0 to LPT9, COM¹ to COM³ and LPT¹ to LPT³, with any extension)",
     "Windows ではデバイスの名前で、ファイルには使えません（CON、PRN、AUX、NUL、COM0〜COM9、"
     "LPT0〜LPT9、COM¹〜COM³、LPT¹〜LPT³。拡張子が付いていても同じです）"},
    {MESSAGE(reason_name_colon),
     "on Windows a \":\" in a name writes into a hidden part of another file",
     "Windows では名前の「:」は別のファイルの隠れた部分を指します"},
    {MESSAGE(reason_system), "{0}", "{0}"},
    {MESSAGE(cannot_write), "cannot write {0}: {1}", "{0} を書き込めません: {1}"},

    {MESSAGE(cannot_read), "cannot read {0}: {1}", "{0} を読み込めません: {1}"},
    {MESSAGE(cannot_read_file), "cannot read {0}", "{0} を読み込めません"},
    {MESSAGE(not_a_pet), "{0} is no pet data file: {1}",
     "{0} はペットデータファイルではありません: {1}"},
    {MESSAGE(reason_no_marker), "no marker \"AUTHOR\"", "目印「AUTHOR」がありません"},
    {MESSAGE(reason_no_terminator), "the author text has no end", "作者名に終わりがありません"},
    {MESSAGE(reason_size), "{0} bytes, where its lead of {1} bytes makes {2}",
     "{0}バイトです（先頭部が{1}バイトなら{2}バイトのはずです）"},
    {MESSAGE(cannot_unpack_into_file), "cannot unpack into {0}: not a folder",
     "{0} はフォルダーではないため、展開できません"},
    {MESSAGE(folder_holds_already), "{0} already holds {1}; --force replaces them",
     "{0} にはすでに {1} があります。--force を付けると置き換えます"},
    {MESSAGE(not_written_nothing_changed), "cannot write {0}: {1}; nothing was changed",
     "{0} を書き込めません: {1}。何も変更していません"},
    {MESSAGE(not_written_some_replaced),
     "cannot write {0}: {1}; {2} were replaced already, and the files this run made are removed",
     "{0} を書き込めません: {1}。{2} "
     "はすでに置き換えました。この実行で作ったファイルは削除しました"},
    {MESSAGE(not_written_some_kept),
     "cannot write {0}: {1}; {2}, made by this run, could not be removed again",
     "{0} を書き込めません: {1}。この実行で作った {2} を削除できませんでした"},
    {MESSAGE(not_written_replaced_and_kept),
     "cannot write {0}: {1}; {2} were replaced already, and {3}, made by this run, could not be "
     "removed again",
     "{0} を書き込めません: {1}。{2} はすでに置き換えました。この実行で作った {3} "
     "を削除できませんでした"},
    {MESSAGE(unpacked), "unpacked {0} into {1}: {2} and {3|frame image|frame images}",
     "{0} を {1} に展開しました（{2} とフレーム画像{3}個）"},
    {MESSAGE(unpack_not_recovered), "the pet ends before the records of {0}: they were not written",
     "ペットが {0} のレコードより前で終わっているため、これらは書き出していません"},
    {MESSAGE(unpack_prefixes_made_up),
     "the pet ends before the frame prefixes of {0}: {1} holds 00 bytes in their place",
     "ペットが {0} の前の4バイトより前で終わっているため、{1} ではその分を00で埋めています"},
    {MESSAGE(unpack_tail_left_out),
     "the {0|byte|bytes} after the twenty records {0?was|were} left out",
     "20個のレコードの後の{0}バイトは使っていません"},
    {MESSAGE(hint_salvage), "petkit unpack {0} --salvage unpacks it as far as it goes",
     "petkit unpack {0} --salvage で、残っている所まで展開できます"},
    {MESSAGE(hint_remake), "to make a frame of it: petkit frame {0} --force",
     "petkit frame {0} --force でフレームに作り直せます"},
    {MESSAGE(hint_make_frame), "petkit frame {0} makes a frame image of it",
     "petkit frame {0} でフレーム画像にできます"},
    {MESSAGE(is_a_picture), "a picture, not a frame image, template or pet data file",
     "画像です。フレーム画像、テンプレート、ペットデータファイルのどれでもありません"},
    {MESSAGE(missing_with_picture), "missing; petkit frame {0} makes it from the picture beside it",
     "ファイルがありません。petkit frame {0} で隣の画像から作れます"},

    {MESSAGE(frame_made), "{0}: a frame from {1}, {2}",
     "{1} からフレーム画像 {0} を作りました（{2}）"},
    {MESSAGE(how_indices_kept), "palette of {0|colour|colours} and its indices kept",
     "{0}色のパレットと色番号をそのまま使用"},
    {MESSAGE(how_colours), "{0|colour|colours}", "{0}色"},
    {MESSAGE(how_reduced), "reduced from {0|colour|colours} to {1}", "{0}色を{1}色に減色"},
    {MESSAGE(how_note), "{0}; {1}", "{0}。{1}"},
    {MESSAGE(note_background_kept_apart),
     "its pixels of the background's colour {0} take a palette entry of their own, not entry 0",
     "背景色 {0} と同じ色のピクセルは、パレットの0番目ではなく別の番号の色にしました"},
    {MESSAGE(note_palette_reordered),
     "its palette's order is not kept: palette entry 0 holds its see-through pixels alone",
     "パレットの0番目の色を透明なピクセルだけに使うため、パレットの順番は変えました"},
    {MESSAGE(picture_unknown),
     "is not a picture petkit can read (PNG, BMP, GIF, TGA, PNM, Aseprite or Piskel)",
     "は petkit が読める画像ではありません（PNG、BMP、GIF、TGA、PNM、Aseprite、Piskel）"},
    {MESSAGE(picture_size), "is {0}×{1}; a frame is {2}×{3}",
     "は{0}×{1}です。フレームは{2}×{3}です"},
    {MESSAGE(picture_undecodable), "is damaged and cannot be read ({0})",
     "は壊れていて読めません（{0}）"},
    {MESSAGE(picture_see_through),
     "has {0|pixel|pixels} that {0?is|are} not opaque, and petkit cannot know what shows "
     "through {0?it|them}: name the colour of the pet's background with --background RRGGBB; it "
     "becomes palette entry 0 of the frame",
     "には不透明でないピクセルが{0}個あり、その後ろに何が見えるか petkit "
     "にはわかりません。ペットの背景色を --background RRGGBB "
     "で指定してください。その色がフレームのパレットの0番目の色になります"},
    {MESSAGE(picture_too_large), "is {0}×{1}; petkit reads pictures of at most {2}×{2}",
     "は{0}×{1}です。petkit が読める画像は{2}×{2}までです"},
    {MESSAGE(picture_too_many_pixels),
     "is {0}×{1}; petkit reads pictures of at most as many pixels as its largest sheet, {2}×{3}",
     "は{0}×{1}です。petkit が読める画像のピクセル数は、いちばん大きいシート（{2}×{3}）までです"},
    {MESSAGE(picture_enlarged_too_far),
     "is {0}×{0}; petkit reads a frame enlarged at most {1}×, {2}×{2}",
     "は{0}×{0}です。petkit が読めるフレームの拡大は{1}倍（{2}×{2}）までです"},
    {MESSAGE(picture_file_too_large), "is too large a file to be a picture of a pet",
     "はペットの画像にしては大きすぎるファイルです"},
    {MESSAGE(picture_jpeg),
     "is a JPEG: a JPEG blurs the colours of a small drawing; save it as PNG",
     "は JPEG です。JPEG は小さな絵の色をにじませます。PNG で保存してください"},
    {MESSAGE(picture_sixteen_bit),
     "has 16 bits a channel, which petkit does not read; save it with 8",
     "は1チャンネル16ビットで、petkit では読めません。8ビットで保存してください"},
    {MESSAGE(picture_bad_data), "holds more image data than its size needs: it is damaged",
     "は大きさに合わない画像データを含んでいます。ファイルが壊れています"},
    {MESSAGE(picture_cut_short), "holds less image data than its size needs: it is cut short",
     "には大きさに足りるだけの画像データがありません。ファイルが途中で切れています"},
    {MESSAGE(picture_bad_index),
     "has pixels of colours its colour table does not hold: it is damaged",
     "にはカラーテーブルにない色のピクセルがあります。ファイルが壊れています"},
    {MESSAGE(picture_damaged), "holds image data that cannot be read: it is damaged",
     "の画像データは読み取れません。ファイルが壊れています"},
    {MESSAGE(picture_gif_frame_larger),
     "has a frame of {0}×{1}, larger than the picture's {2}×{3}: it is damaged",
     "には画像の大きさ（{2}×{3}）を超える{0}×{1}のコマがあります。ファイルが壊れています"},
    {MESSAGE(picture_above_largest), "has values above its largest value, {0}: it is damaged",
     "には最大値{0}を超える値があります。ファイルが壊れています"},
    {MESSAGE(picture_bmp_gap),
     "is a bitmap with a gap between its colour table and its pixels, which petkit cannot read; "
     "save it again",
     "はカラーテーブルとピクセルの間にすき間があるビットマップで、petkit "
     "は読めません。保存し直してください"},
    {MESSAGE(picture_tga_map_start),
     "is a TGA whose colour map does not start at entry 0, which petkit cannot read; save it "
     "again",
     "はカラーマップが0番目の色から始まらない TGA で、petkit は読めません。保存し直してください"},
    {MESSAGE(picture_os2_table),
     "is an OS/2 bitmap whose last colours petkit cannot read; save it as a Windows bitmap",
     "は OS/2 形式のビットマップで、petkit はその最後の色を読めません。Windows 形式のビットマップで"
     "保存してください"},
    {MESSAGE(picture_not_enlargement),
     "is not a picture enlarged {0}×: its block at frame pixel ({1}, {2}) is not one colour",
     "は{0}倍に拡大した画像ではありません。フレームのピクセル ({1}, {2}) "
     "に当たる部分が1色ではありません"},
    {MESSAGE(how_enlarged), "{0}×{1}, read as {2}×{3} enlarged {4}×, {5}",
     "{0}×{1}を{4}倍に拡大した{2}×{3}として読み込み、{5}"},
    {MESSAGE(how_first_frame), "the first of the animated GIF's {0} frames, {1}",
     "アニメーション GIF の{0}コマのうち最初のコマ、{1}"},
    {MESSAGE(how_over_pet_background),
     "{0}, its pixels that are not opaque laid over the pet's background {1}, palette entry 0 "
     "of its frames",
     "{0}。不透明でないピクセルは、ペットの背景色 "
     "{1}（フレームのパレットの0番目の色）に重ねました"},
    {MESSAGE(how_over_chosen_background),
     "{0}, its pixels that are not opaque laid over {1}, the background chosen for this folder",
     "{0}。不透明でないピクセルは、このフォルダー用に選んだ背景色 {1} に重ねました"},
    {MESSAGE(background_needed),
     "{0} {1?has|have} pixels that are not opaque, and the pet's frames agree on no background "
     "for them: name the colour to lay them over with --background RRGGBB; it becomes palette "
     "entry 0 of the frames",
     "{0} には不透明でないピクセルがあり、ペットのフレームからは背景色が決まりません。重ねる色を "
     "--background RRGGBB で指定してください。その色がフレームのパレットの0番目の色になります"},
    {MESSAGE(frame_cannot_write), "{0}: cannot write {1}", "{0}: {1} を書き込めません"},

    {MESSAGE(frame_output_needs_one), "-o names the frame of one picture; give one picture with it",
     "-o は1つの画像から作るフレームに名前を付けます。画像を1つだけ指定してください"},
    {MESSAGE(frame_two_sources), "{0} and {1} would both make {2}; give one of them",
     "{0} と {1} はどちらも {2} になります。どちらか一方を指定してください"},
    {MESSAGE(frame_would_replace), "{0} {1?is|are} already there; --force replaces {1?it|them}",
     "{0} はすでにあります。--force を付けると置き換えます"},

    {MESSAGE(shape_grid), "a {0}×{1} grid of frames", "{0}×{1}に並べたフレーム"},
    {MESSAGE(shape_row), "a strip of {0} frames side by side", "横に並べた{0}個のフレーム"},
    {MESSAGE(shape_column), "a strip of {0} frames one above the other",
     "縦に並べた{0}個のフレーム"},
    {MESSAGE(shape_sheet), "a sheet petkit sheet drew", "petkit sheet で描いたシート"},
    {MESSAGE(shape_gif), "an animated GIF of {0} frames", "{0}コマのアニメーション GIF"},
    {MESSAGE(shape_aseprite), "an Aseprite sheet of {0} frames", "{0}フレームの Aseprite シート"},
    {MESSAGE(split_shape),
     "is {0}×{1}; petkit split reads the twenty frames as a grid of 4×5 of them (a direction a "
     "row), 5×4, 2×10, 10×2, 20×1 or 1×20, each frame 64×64 or enlarged a whole number of times, "
     "perhaps evenly spaced; as a sheet petkit sheet drew; or as an animated GIF of twenty frames",
     "は{0}×{1}です。petkit split "
     "が読めるのは、20フレームを4×5（1行に1つの向き）、5×4、2×10、10×2、20×1、1×20に並べた画像（各"
     "フレームは64×64かその整数倍の拡大で、等間隔のすき間があってもかまいません）、petkit sheet "
     "で描いたシート、20コマのアニメーション GIF です"},
    {MESSAGE(split_row_shape),
     "is {0}×{1}; for one direction petkit split reads its four frames side by side or one above "
     "the other (4×1 or 1×4), each frame 64×64 or enlarged a whole number of times, perhaps "
     "evenly spaced, or an animated GIF of four frames",
     "は{0}×{1}です。1つの向きについて petkit split "
     "が読めるのは、その4フレームを横か縦に並べた画像（4×1か1×4。各フレームは64×64かその整数倍の拡"
     "大で、等間隔のすき間があってもかまいません）か、4コマのアニメーション GIF です"},
    {MESSAGE(split_gif_frames),
     "is an animated GIF of {0} frames of {1}×{2}; petkit split reads one of {3} frames, each "
     "64×64 or enlarged a whole number of times",
     "は{1}×{2}のコマが{0}個のアニメーション GIF です。petkit split "
     "が読めるのは、64×64かその整数倍に拡大したコマが{3}個のものです"},
    {MESSAGE(split_spacing_not_plain),
     "is {0}×{1}, the size of {2}, but what lies between its frames is neither one colour nor "
     "see-through",
     "は{0}×{1}で{2}の大きさですが、フレームの間が1色でも透明でもありません"},
    {MESSAGE(split_read), "{0}", "{0}"},
    {MESSAGE(split_read_enlarged), "{0}, enlarged {1}×", "{0}（{1}倍に拡大）"},
    {MESSAGE(split_read_spaced), "{0}, {1|pixel|pixels} apart and {2} from the edges",
     "{0}（フレームの間隔{1}ピクセル、縁から{2}ピクセル）"},
    {MESSAGE(split_written), "split {0} into {1}: {2} frame images from {3}",
     "{0} を {3} として読み、フレーム画像{2}個を {1} に書き出しました"},

    {MESSAGE(split_part), "{0}, at {1}, {2}", "{0} の {1} に当たる部分{2}"},
    {MESSAGE(sheet_part), "the part for {0} {1}", "{0} に当たる部分{1}"},
    {MESSAGE(split_crossed_out),
     "is still crossed out: the sheet had no good frame there; draw one over it",
     "は×印のままです（シートを描いたとき正しいフレームがありませんでした）。上にフレームを描いてく"
     "ださい"},
    {MESSAGE(split_needs_row),
     "holds one direction's four frames: name the direction with --row (front, right, left, back "
     "or front2)",
     "は1つの向きの4フレームです。--row "
     "で向きを指定してください（front、right、left、back、front2）"},
    {MESSAGE(aseprite_not_json), "is not an Aseprite sheet's JSON that petkit can read",
     "は petkit が読める Aseprite シートの JSON ではありません"},
    {MESSAGE(aseprite_no_picture), "names no picture (meta.image)",
     "には画像の名前（meta.image）がありません"},
    {MESSAGE(aseprite_picture_elsewhere),
     "names its picture \"{0}\", which is no file beside it; petkit reads only a picture beside "
     "the JSON",
     "の画像の名前「{0}」は隣のファイルを指していません。petkit は JSON の隣の画像だけを読みます"},
    {MESSAGE(aseprite_picture_refused), "names the picture {0}, which {1}", "の画像 {0} {1}"},
    {MESSAGE(aseprite_no_frames), "lists no frames", "にはフレームがありません"},
    {MESSAGE(aseprite_rotated),
     "has its frame {0} rotated in the picture, which petkit does not read: export the sheet "
     "without rotating frames",
     "ではフレーム{0}が回転して置かれていて、petkit "
     "では読めません。フレームを回転させずに書き出してください"},
    {MESSAGE(aseprite_bad_frame), "gives frame {0} a place petkit cannot read",
     "のフレーム{0}の位置が読めません"},
    {MESSAGE(aseprite_bad_tag), "has a tag \"{0}\" whose frames it does not list",
     "のタグ「{0}」の範囲にフレームがありません"},
    {MESSAGE(aseprite_tag_frames), "has a tag \"{0}\" of {1} frames; a direction has {2}",
     "のタグ「{0}」は{1}フレームです。1つの向きは{2}フレームです"},
    {MESSAGE(aseprite_no_direction),
     "lists {0} frames and tags none \"{1}\": tag that direction's four frames",
     "には{0}フレームあり、「{1}」のタグがありません。その向きの4フレームにタグを付けてください"},
    {MESSAGE(tags_direction_absent),
     "has no tag \"{0}\" ({1?its tag is|its tags are} {2}): tag that direction's four frames",
     "には「{0}」のタグがありません（タグ：{2}）。その向きの4フレームにタグを付けてください"},
    {MESSAGE(aseprite_frame_count),
     "lists {0} frames and tags no direction; petkit split reads {1} in order, or the directions "
     "its tags name (front, right, left, back, front2, or 正面, 右, 左, 後ろ, 正面2)",
     "には{0}フレームあり、向きのタグがありません。petkit split "
     "が読めるのは、順に並んだ{1}"
     "フレームか、タグ（front／正面、right／右、left／左、back／後ろ、front2／正面2）で向きを示した"
     "フレームです"},
    {MESSAGE(aseprite_frame_outside), "places frame {0} outside its picture {1}",
     "のフレーム{0}が画像 {1} の外にあります"},
    {MESSAGE(aseprite_picture_beside),
     "its picture {0} is read as {1} beside the JSON, not from the folder it names",
     "画像 {0} は、そのフォルダーからではなく、JSON の隣にある {1} として読み込みました"},
    {MESSAGE(tags_direction_twice), "has two tags for the direction {0}, {1} and {2}: keep one",
     "には向き「{0}」のタグが{1}と{2}の2つあります。1つにしてください"},
    {MESSAGE(tags_name_no_direction),
     "has {0|tag|tags} {1} but none that names a direction: name each direction's tag front, "
     "right, left, back or front2 (or 正面, 右, 左, 後ろ, 正面2), or export the sheet without "
     "tags to take its {2} frames in order",
     "にはタグ{1}がありますが、向きを示すタグがありません。各向きのタグに front／正面、right／右、"
     "left／左、back／後ろ、front2／正面2 のどれかの名前を付けるか、タグなしで書き出して{2}"
     "フレームを順に読み込ませてください"},
    {MESSAGE(tags_direction_missing), "no tag {0}: {1}–{2} not written",
     "「{0}」のタグがないため、{1}〜{2} は書き出していません"},
    {MESSAGE(tags_not_used), "{0?the tag|the tags} {1} {0?names|name} no direction, not used",
     "タグ{1}は向きを示していないため、使っていません"},
    {MESSAGE(tags_more), "{0} more", "ほか{0}個"},
    {MESSAGE(json_too_large), "is larger than {0} KB, more than such a file ever needs",
     "は{0}KBを超えています。この種類のファイルとしては大きすぎるため、読み込めません"},
    {MESSAGE(json_too_deep), "nests its JSON more than {0} levels deep, as no such file does",
     "は JSON の入れ子が{0}段より深いため、読み込めません"},

    {MESSAGE(picture_zip),
     "is a ZIP archive, as Pixelorama saves its drawings (.pxo), which petkit does not read: "
     "export the drawing from Pixelorama as a PNG sheet or an animated GIF",
     "は ZIP アーカイブ（Pixelorama の .pxo など）で、petkit では読めません。Pixelorama から PNG "
     "のシートかアニメーション GIF として書き出してください"},
    {MESSAGE(picture_other_size), "is {0}×{1}, not the {2}×{3} its frames take",
     "は{0}×{1}で、フレームに必要な{2}×{3}と合いません"},
    {MESSAGE(shape_aseprite_file), "an Aseprite file of {0} frames",
     "{0}フレームの Aseprite ファイル"},
    {MESSAGE(shape_piskel_file), "a Piskel file of {0} frames", "{0}フレームの Piskel ファイル"},
    {MESSAGE(how_first_of_frames), "the first of its {0} frames, {1}",
     "{0}フレームのうち最初のフレーム、{1}"},
    {MESSAGE(drawing_frames),
     "is {0}×{1} with {2|frame|frames}; a pet needs {3} frames of 64×64, or an exact enlargement",
     "は{0}×{1}のフレームが{2}個です。ペットのフレームは64×64（またはその整数倍の拡大）で{3}"
     "個でなければなりません"},
    {MESSAGE(drawing_row_frames),
     "is {0}×{1} with {2|frame|frames}; a direction needs {3} frames of 64×64, or an exact "
     "enlargement",
     "は{0}×{1}のフレームが{2}個です。1つの向きのフレームは64×64（またはその整数倍の拡大）で{3}"
     "個でなければなりません"},
    {MESSAGE(drawing_too_many_pixels),
     "has {0} frames of {1}×{2}, more pixels in all than petkit reads at once, as many as its "
     "largest sheet ({3}×{4})",
     "は{1}×{2}のフレームが{0}個あり、petkit "
     "が一度に読めるピクセル数（いちばん大きいシート{3}×{4}と同じ）を超えています"},
    {MESSAGE(drawing_too_many_frames), "has {0} frames; petkit reads a drawing of at most {1}",
     "はフレームが{0}個あります。petkit が読めるのは{1}個までです"},
    {MESSAGE(drawing_too_much_to_lay),
     "has more pixels in its layers than petkit lays over one another: merge or delete layers, or "
     "make the drawing smaller",
     "はレイヤーのピクセル数の合計が多すぎて、petkit "
     "では重ねられません。レイヤーを結合・削除するか、絵を小さくしてください"},
    {MESSAGE(drawing_all_hidden),
     "has {0|frame|frames}, all hidden; a hidden frame is not a frame of the pet",
     "のフレーム{0}個はすべて非表示です。非表示のフレームはペットのフレームになりません"},
    {MESSAGE(aseprite_depth),
     "is an Aseprite file of {0} bits a pixel, which petkit does not read: it is damaged or from "
     "an Aseprite newer than petkit knows",
     "は1ピクセル{0}ビットの Aseprite ファイルで、petkit "
     "では読めません。ファイルが壊れているか、petkit の知らない新しい Aseprite で保存されています"},
    {MESSAGE(aseprite_frame_damaged), "is damaged: its frame {0} does not begin as a frame does",
     "は壊れています。フレーム{0}の先頭がフレームの形になっていません"},
    {MESSAGE(aseprite_chunk_overruns),
     "is damaged: a chunk of its frame {0} runs past the end of the frame",
     "は壊れています。フレーム{0}のチャンクがフレームの終わりを越えています"},
    {MESSAGE(aseprite_chunk_short),
     "is damaged: a chunk of its frame {0} is shorter than what it holds",
     "は壊れています。フレーム{0}のチャンクが中身より短くなっています"},
    {MESSAGE(aseprite_too_many_parts),
     "has more than {0} layers or {1} cels, more than petkit reads",
     "はレイヤーが{0}個、またはセルが{1}個を超えていて、petkit では読めません"},
    {MESSAGE(aseprite_layer_kind),
     "is damaged or from an Aseprite newer than petkit knows: its layer \"{0}\" is of a kind "
     "petkit does not know ({1})",
     "は壊れているか、petkit の知らない新しい Aseprite "
     "で保存されています。レイヤー「{0}」の種類（{1}）を petkit は知りません"},
    {MESSAGE(aseprite_layer_tree),
     "is damaged: its layer \"{0}\" lies in a layer that is not a group",
     "は壊れています。レイヤー「{0}」がグループでないレイヤーの中にあります"},
    {MESSAGE(aseprite_cel_layer), "is damaged: its frame {0} has a cel of a layer it does not have",
     "は壊れています。フレーム{0}に、存在しないレイヤーのセルがあります"},
    {MESSAGE(aseprite_cel_kind),
     "is damaged or from an Aseprite newer than petkit knows: its frame {0} has a cel of a kind "
     "petkit does not know ({1})",
     "は壊れているか、petkit の知らない新しい Aseprite "
     "で保存されています。フレーム{0}のセルの種類（{1}）を petkit は知りません"},
    {MESSAGE(aseprite_cel_twice), "is damaged: its frame {0} has two cels of layer \"{1}\"",
     "は壊れています。フレーム{0}にレイヤー「{1}」のセルが2つあります"},
    {MESSAGE(aseprite_cel_too_large),
     "has a cel of {0}×{1} in its frame {2}; petkit reads pictures of at most as many pixels as "
     "its largest sheet, {3}×{4}",
     "のフレーム{2}に{0}×{1}のセルがあります。petkit "
     "が読める画像のピクセル数は、いちばん大きいシート（{3}×{4}）までです"},
    {MESSAGE(aseprite_link),
     "is damaged: a cel of its frame {0} links to frame {1}, which is no earlier frame with a cel "
     "of that layer",
     "は壊れています。フレーム{0}のセルがフレーム{1}"
     "にリンクしていますが、そこはそのレイヤーのセルがある前のフレームではありません"},
    {MESSAGE(aseprite_tag), "is damaged: its tag \"{0}\" names frames it does not have",
     "は壊れています。タグ「{0}」の範囲にフレームがありません"},
    {MESSAGE(aseprite_palette), "is damaged: its palette sets entries past its end",
     "は壊れています。パレットの範囲の外に色が設定されています"},
    {MESSAGE(aseprite_tilemap),
     "has layer \"{0}\", a tilemap, which petkit does not read; convert it to a normal layer or "
     "hide it",
     "のレイヤー「{0}」はタイルマップで、petkit "
     "では読めません。通常のレイヤーに変換するか、非表示にしてください"},
    {MESSAGE(aseprite_blend), "has layer \"{0}\", which uses {1}; set it to Normal or merge it",
     "のレイヤー「{0}」の合成モードは{1}です。通常にするか、下のレイヤーと結合してください"},
    {MESSAGE(aseprite_indexed_opacity),
     "has layer \"{0}\" partly see-through, which an indexed sprite's palette cannot show; set the "
     "layer and its cels to 100% opacity, or hide it",
     "のレイヤー「{0}"
     "」は半透明ですが、インデックスカラーのスプライトのパレットでは表せません。レイヤーとセルの不"
     "透明度を100%にするか、非表示にしてください"},
    {MESSAGE(blend_multiply), "Multiply", "乗算"},
    {MESSAGE(blend_screen), "Screen", "スクリーン"},
    {MESSAGE(blend_overlay), "Overlay", "オーバーレイ"},
    {MESSAGE(blend_darken), "Darken", "比較（暗）"},
    {MESSAGE(blend_lighten), "Lighten", "比較（明）"},
    {MESSAGE(blend_color_dodge), "Color Dodge", "覆い焼きカラー"},
    {MESSAGE(blend_color_burn), "Color Burn", "焼き込みカラー"},
    {MESSAGE(blend_hard_light), "Hard Light", "ハードライト"},
    {MESSAGE(blend_soft_light), "Soft Light", "ソフトライト"},
    {MESSAGE(blend_difference), "Difference", "差の絶対値"},
    {MESSAGE(blend_exclusion), "Exclusion", "除外"},
    {MESSAGE(blend_hue), "Hue", "色相"},
    {MESSAGE(blend_saturation), "Saturation", "彩度"},
    {MESSAGE(blend_color), "Color", "カラー"},
    {MESSAGE(blend_luminosity), "Luminosity", "輝度"},
    {MESSAGE(blend_addition), "Addition", "加算"},
    {MESSAGE(blend_subtract), "Subtract", "減算"},
    {MESSAGE(blend_divide), "Divide", "除算"},
    {MESSAGE(blend_unknown), "an unknown blend mode ({0})", "不明なもの（{0}）"},
    {MESSAGE(piskel_not_json),
     "begins as JSON but is not JSON to its end: it is cut short or damaged",
     "は JSON として始まっていますが、最後まで JSON "
     "になっていません。ファイルが途中で切れているか、壊れています"},
    {MESSAGE(piskel_version),
     "is a Piskel file of an older form, which petkit does not read; open it in Piskel and save it "
     "again",
     "は古い形式の Piskel ファイルで、petkit では読めません。Piskel で開いて保存し直してください"},
    {MESSAGE(piskel_bad), "is damaged: its {0} is not as Piskel writes it",
     "は壊れています。{0} が Piskel の書く形になっていません"},
    {MESSAGE(piskel_base64),
     "has a picture of its layer \"{0}\" that is not a PNG in base64 text: it is damaged",
     "のレイヤー「{0}」の画像が base64 の PNG になっていません。ファイルが壊れています"},
    {MESSAGE(piskel_layer_picture), "has a picture of its layer \"{0}\" that {1}",
     "のレイヤー「{0}」の画像{1}"},

    {MESSAGE(sheet_crossed_out), "{0}; drawn crossed out", "{0}（×印で描きました）"},
    {MESSAGE(sheet_no_source), "{0}: {1}; no sheet written", "{0}: {1}。シートは書いていません"},
    {MESSAGE(neither_folder_nor_pet), "neither a folder nor a pet data file",
     "フォルダーでもペットデータファイルでもありません"},
    {MESSAGE(sheet_cannot_write), "cannot write {0}", "{0} を書き込めません"},
    {MESSAGE(sheet_written), "wrote {0}: {1} frames, {2} to a row, at scale {3}",
     "{0} を書き出しました（フレーム{1}個、1行に{2}個、倍率{3}）"},
    {MESSAGE(sheet_written_some),
     "wrote {0}: {1} of {2} frames, {3} crossed out, {4} to a row, at scale {5}",
     "{0} を書き出しました（フレーム{2}個のうち{1}個、{3}個は×印、1行に{4}個、倍率{5}）"},
    {MESSAGE(sheet_not_png), "{0}: petkit sheet writes a PNG; give a name that ends in .png",
     "{0}: petkit sheet は PNG を書きます。.png で終わる名前を指定してください"},

    {MESSAGE(author_shown), "{0}: author text {1} ({2|byte|bytes})",
     "{0} の作者名は{1}です（{2}バイト）"},
    {MESSAGE(author_set), "{0}: author text set to {1} ({2|byte|bytes})",
     "{0} の作者名を{1}にしました（{2}バイト）"},
    {MESSAGE(author_no_text),
     "{0} has no author text to change: no marker \"AUTHOR\" and 00 byte after it",
     "{0} には変更できる作者名がありません（目印「AUTHOR」とその後の00のバイトがありません）"},
    {MESSAGE(author_control), "an author text cannot hold a control character ({0})",
     "作者名に制御文字（{0}）は使えません"},
    {MESSAGE(author_not_shift_jis),
     "\"{0}\" ({1}) has no Shift_JIS form, and the author text is Shift_JIS",
     "「{0}」（{1}）は Shift_JIS にない文字です。作者名は Shift_JIS で書かれます"},
    {MESSAGE(author_not_utf8),
     "the text holds {0}, which is not UTF-8: give the text as your terminal shows it",
     "文字列に UTF-8 でないバイト {0} があります。端末に表示されるとおりに入力してください"},

    {MESSAGE(nothing_written_for), "{0}; nothing was written", "{0}。何も書いていません"},
    {MESSAGE(mirror_written), "wrote {0}: {1}, flipped left to right",
     "{1} を左右反転して {0} を書き出しました"},
    {MESSAGE(palette_needs_frame), "{0}; petkit palette needs all {1} frames",
     "{0}。petkit palette には{1}個すべてのフレームが必要です"},
    {MESSAGE(palette_frame), "{0}: {1|colour|colours}, palette entry 0 {2}, palette {3}",
     "{0}: {1}色、パレットの0番目の色は {2}、パレット {3}"},
    {MESSAGE(palette_one), "the {0} frames share one palette and use {1|colour|colours}",
     "{0}個のフレームは1つのパレットを共有し、{1}色を使っています"},
    {MESSAGE(palette_several),
     "the {0} frames have {1} palettes and use {2|colour|colours} together; petkit palette "
     "--unify --force gives them one",
     "{0}個のフレームにはパレットが{1}個あり、合わせて{2}色を使っています。petkit palette --unify "
     "--force で1つのパレットにそろえられます"},
    {MESSAGE(palette_too_many),
     "the {0} frames have {1} palettes and use {2} colours together, more than one palette "
     "holds ({3})",
     "{0}個のフレームにはパレットが{1}個あり、合わせて{2}色を使っています。1つのパレットに入る色（{"
     "3}色）より多くなっています"},
    {MESSAGE(palette_already_one), "the {0} frames share one palette already; nothing was written",
     "{0}個のフレームはすでに1つのパレットを共有しています。何も書いていません"},
    {MESSAGE(palette_unify_too_many),
     "the {0} frames use {1} colours together, and one palette holds {2}; nothing was written",
     "{0}個のフレームは合わせて{1}色を使っていて、1つのパレットに入るのは{2}"
     "色までです。何も書いていません"},
    {MESSAGE(palette_unified),
     "wrote {0|frame image|frame images} with one palette of {1|colour|colours}; palette entry 0 "
     "is {2}, as it was in {3} of the {4} frames",
     "フレーム画像{0}個を{1}色の1つのパレットで書き出しました。パレットの0番目の色は {2} "
     "です（{4}個のフレームのうち{3}個と同じ）"},
    {MESSAGE(palette_unified_no_entry0),
     "wrote {0|frame image|frame images} with one palette of {1|colour|colours}; the frames had "
     "no palette entry 0 in common",
     "フレーム画像{0}個を{1}"
     "色の1つのパレットで書き出しました。パレットの0番目の色がすべてのフレームで同じではありません"
     "でした"},
    {MESSAGE(entry0_differs), "palette entry 0 is {0}, where {1} other frames have {2}",
     "パレットの0番目の色が {0} です（ほかの{1}個のフレームでは {2}）"},
    {MESSAGE(animate_not_gif_or_png),
     "{0}: petkit animate writes a GIF or an APNG; give a name that ends in .gif or .png",
     "{0}: petkit animate は GIF か APNG を書きます。.gif か .png で終わる名前を指定してください"},
    {MESSAGE(animate_gif_too_many),
     "{0} use {1} colours together, and a GIF frame holds {2}; write an APNG (.png), or one "
     "direction with --row",
     "{0} は合わせて{1}色を使っていて、GIF "
     "の1コマに入るのは{2}色までです。APNG（.png）で書き出すか、--row で向きを1つ指定してください"},
    {MESSAGE(animate_written_row),
     "wrote {0}: the {1} row's {2} frames, {3} a second at scale {4}, looping",
     "{0} を書き出しました（向き「{1}」のフレーム{2}個、1秒に{3}フレーム、倍率{4}、繰り返し）"},
    {MESSAGE(animate_written_all),
     "wrote {0}: the {1} rows side by side, {2} frames, {3} a second at scale {4}, looping",
     "{0} "
     "を書き出しました（{1}つの向きを横に並べたフレーム{2}個、1秒に{3}フレーム、倍率{4}"
     "、繰り返し）"},
    {MESSAGE(help_mirror), "Make one direction's frames from another's, flipped left to right",
     "ある向きのフレームを左右反転して、別の向きのフレームを作ります"},
    {MESSAGE(help_mirror_from), "the direction to flip: front, right, left, back or front2",
     "反転する向き: front、right、left、back、front2"},
    {MESSAGE(help_mirror_to), "the direction to write", "書き出す向き"},
    {MESSAGE(help_pet_folder), "the pet's folder (default: the current one)",
     "ペットのフォルダー（省略時は現在のフォルダー）"},
    {MESSAGE(help_palette),
     "Show how the twenty frames use their palettes, or give them one palette",
     "20個のフレームのパレットの使い方を表示するか、1つのパレットにそろえます"},
    {MESSAGE(help_palette_unify),
     "rewrite the twenty frames with one palette, every pixel keeping its colour",
     "各ピクセルの色はそのままに、20個のフレームを1つのパレットで書き直します"},
    {MESSAGE(help_animate), "Write an animated GIF or APNG of the frames",
     "フレームのアニメーション GIF または APNG を書き出します"},
    {MESSAGE(help_animate_output), "the animation to write, a .gif or .png file",
     "書き出すアニメーション（.gif または .png のファイル）"},
    {MESSAGE(help_animate_row), "one direction alone (default: the five side by side)",
     "1つの向きだけ（省略時は5つの向きを横に並べます）"},
    {MESSAGE(help_animate_fps), "frames a second, 1 to 50 (default 4)",
     "1秒あたりのフレーム数、1〜50（省略時は4）"},
    {MESSAGE(usage_direction), "wants a direction: {0}", "向きは {0} のどれかで指定します"},
    {MESSAGE(usage_fps), "wants a whole number of frames a second from {0} to {1}",
     "1秒あたりのフレーム数を{0}から{1}までの整数で指定します"},

    {MESSAGE(help_petkit),
     "petkit: checks petpack's inputs, takes pets apart, makes frames, sheets and author texts, "
     "mirrors rows, unifies palettes and animates",
     "petkit: petpack の入力を確かめ、ペットを展開し、フレーム・シート・作者名を作り、向きを"
     "左右反転し、パレットをそろえ、アニメーションを書き出します"},
    {MESSAGE(help_help), "show this help", "このヘルプを表示します"},
    {MESSAGE(help_version), "show the version", "バージョンを表示します"},
    {MESSAGE(help_lang), "the language to speak: ja (Japanese) or en (English)",
     "表示する言語: ja（日本語）または en（英語）"},
    {MESSAGE(help_help_command), "Show the help of petkit or of one command",
     "petkit または各コマンドのヘルプを表示します"},
    {MESSAGE(help_help_topic), "the command", "コマンド"},
    {MESSAGE(help_label_usage), "Usage", "使い方"},
    {MESSAGE(help_label_options_short), "OPTIONS", "オプション"},
    {MESSAGE(help_label_positionals), "Positionals", "引数"},
    {MESSAGE(help_label_required), "REQUIRED", "必須"},
    {MESSAGE(help_label_options), "Options", "オプション"},
    {MESSAGE(help_label_commands), "Subcommands", "コマンド"},
    {MESSAGE(help_label_command), "SUBCOMMAND", "コマンド"},
    {MESSAGE(help_check),
     "Check the inputs petpack would read in a folder, or one pet data file, frame image or "
     "template",
     "フォルダー内の petpack "
     "の入力、またはペットデータファイル・フレーム画像・テンプレート1つを確かめます"},
    {MESSAGE(help_check_path),
     "a folder (default: the current one), a pet data file, a frame image (.bmp) or a template "
     "(.bin)",
     "フォルダー（省略時は現在のフォルダー）、ペットデータファイル、フレーム画像（."
     "bmp）、テンプレート（.bin）"},
    {MESSAGE(help_quiet), "print only what is wrong, and the sum",
     "問題のある所と集計だけを表示します"},
    {MESSAGE(help_unpack), "Write the org.bin and frame images from which petpack rebuilds a pet",
     "petpack がペットを作り直せる org.bin とフレーム画像を書き出します"},
    {MESSAGE(help_unpack_pet), "the pet data file", "ペットデータファイル"},
    {MESSAGE(help_unpack_folder),
     "where to write them (default: the current folder; made if missing)",
     "書き出すフォルダー（省略時は現在のフォルダー。なければ作ります）"},
    {MESSAGE(help_force), "replace files that are already there",
     "すでにあるファイルを置き換えます"},
    {MESSAGE(help_salvage), "unpack a pet cut short as far as it goes",
     "途中で切れたペットを、残っている所まで展開します"},
    {MESSAGE(help_frame), "Turn pictures (PNG, BMP, GIF, TGA, PNM) into frame images",
     "画像（PNG、BMP、GIF、TGA、PNM）をフレーム画像にします"},
    {MESSAGE(help_frame_images),
     "64×64 pictures, or exact enlargements of them; each gives NAME.bmp beside it",
     "64×64の画像、またはそれをちょうど整数倍に拡大した画像。それぞれ隣に NAME.bmp を作ります"},
    {MESSAGE(help_frame_output), "the frame's file, for a single picture",
     "フレームのファイル名（画像が1つのとき）"},
    {MESSAGE(help_background),
     "the colour to lay pixels that are not opaque over, RRGGBB or #RRGGBB; it takes palette "
     "entry 0 of every frame whose palette petkit chooses (a palette picture keeps its own), "
     "and only the wholly see-through pixels take that entry",
     "不透明でないピクセルの後ろに置く色（RRGGBB または #RRGGBB）。petkit "
     "がパレットを決めるフレームではパレットの0番目の色になります（パレット画像は元のパレットのまま"
     "です）。0番目の色を使うのは透明なピクセルだけです"},
    {MESSAGE(help_split),
     "Write the twenty frame images of one picture that holds them all: a 4×5 grid, a strip, or "
     "a sheet",
     "全フレームを含む1枚の画像（4×5の並び、横一列か縦一列、シート）から20個のフレーム画像を書き出"
     "します"},
    {MESSAGE(help_split_sheet),
     "the picture, or an Aseprite sheet's JSON (the picture it names beside it), whose tags "
     "name the directions: front, right, left, back and front2, or 正面, 右, 左, 後ろ (うしろ) "
     "and 正面2, in any case, spaces left out",
     "画像、または Aseprite シートの JSON（JSON に書かれた画像を隣に置きます）。JSON "
     "のタグで向きを示します: front／正面、right／右、left／左、back／後ろ／うしろ、front2／正面2"
     "（大文字・小文字、空白は区別しません）"},
    {MESSAGE(help_split_folder),
     "where to write them (default: the current folder; made if missing)",
     "書き出すフォルダー（省略時は現在のフォルダー。なければ作ります）"},
    {MESSAGE(help_split_row), "one direction's four frames: front, right, left, back or front2",
     "1つの向きの4フレーム: front、right、left、back、front2 のどれか"},
    {MESSAGE(help_sheet), "Draw the twenty frames of a folder or a pet into one PNG picture",
     "フォルダーまたはペットの20個のフレームを1枚の PNG 画像に描きます"},
    {MESSAGE(help_sheet_source), "a folder of frame images, or a pet data file",
     "フレーム画像のフォルダー、またはペットデータファイル"},
    {MESSAGE(help_sheet_out), "the PNG picture to write", "書き出す PNG 画像"},
    {MESSAGE(help_sheet_scale), "how many times their size, 1 to 16 (default 2)",
     "拡大する倍率、1〜16（省略時は2）"},
    {MESSAGE(help_author), "Show the author text of a folder's org.bin, or set it",
     "フォルダーの org.bin の作者名を表示、または変更します"},
    {MESSAGE(help_author_folder), "the folder (default: the current one)",
     "フォルダー（省略時は現在のフォルダー）"},
    {MESSAGE(help_author_set), "the new author text (made Shift_JIS)",
     "新しい作者名（Shift_JIS にして書きます）"},
    {MESSAGE(help_studio), "Open the studio: make, see and pack the pet in your browser",
     "スタジオを開きます: ブラウザーでペットを作り、動きを見て、まとめます"},
    {MESSAGE(help_studio_folder), "the pet's folder (default: the current one)",
     "ペットのフォルダー（省略時は現在のフォルダー）"},
    {MESSAGE(help_studio_no_open), "only print the studio's address; open no browser",
     "スタジオのアドレスを表示するだけで、ブラウザーは開きません"},
    {MESSAGE(usage_colour), "a colour is six hexadecimal digits, RRGGBB or #RRGGBB",
     "色は16進数6桁で指定します（RRGGBB または #RRGGBB）"},
    {MESSAGE(usage_scale), "wants a whole number from {0} to {1}",
     "{0}から{1}までの整数で指定します"},
    {MESSAGE(usage_no_command), "petkit has no command \"{0}\"",
     "petkit に「{0}」というコマンドはありません"},
    {MESSAGE(usage_did_you_mean), "petkit has no command \"{0}\"; did you mean {1}?",
     "petkit に「{0}」というコマンドはありません。{1} のことですか？"},
    {MESSAGE(usage_see_help),
     "petkit help lists the commands; petkit help COMMAND "
     "tells more of one",
     "petkit help でコマンドの一覧を、petkit help COMMAND で各コマンドの詳細を表示します"},
    {MESSAGE(usage_error), "petkit: {0}", "petkit: {0}"},
    // CLI11's own words follow in English.
    {MESSAGE(usage_parse_error), "petkit: {0}", "petkit: コマンドラインが正しくありません（{0}）"},
    {MESSAGE(usage_required), "{0} is required", "{0} を指定してください"},
    {MESSAGE(usage_unexpected), "The following {1?argument was|arguments were} not expected: {0}",
     "次の引数は使えません: {0}"},
    {MESSAGE(report_lost), "petkit: cannot write its report: {0}",
     "petkit: 結果を書き出せません: {0}"},

    {MESSAGE(studio_started), "petkit studio for {0}: {1}", "{0} の petkit スタジオ: {1}"},
    {MESSAGE(studio_how_to_end),
     "Open that address in your browser; Ctrl-C or the page's Close studio button ends the studio.",
     "ブラウザーでこのアドレスを開いてください。Ctrl-C "
     "またはページの「スタジオを閉じる」で終わります。"},
    {MESSAGE(studio_cannot_start), "cannot start the studio: {0}", "スタジオを始められません: {0}"},
    {MESSAGE(studio_no_folder), "there is no folder {0}", "フォルダー {0} がありません"},
    {MESSAGE(studio_not_a_folder), "{0} is not a folder", "{0} はフォルダーではありません"},
    {MESSAGE(studio_refused_host), "This studio answers only at its own address.",
     "このスタジオは自分のアドレスでしか応答しません。"},
    {MESSAGE(studio_refused_key), "Open the studio by the address petkit printed.",
     "petkit が表示したアドレスでスタジオを開いてください。"},
    {MESSAGE(studio_refused_origin), "This studio takes changes only from its own page.",
     "このスタジオは自分のページからの変更しか受け付けません。"},
    {MESSAGE(studio_too_large),
     "This is too large for the studio: it takes at most {0} MiB at once.",
     "スタジオには大きすぎます。一度に受け取れるのは{0}MiBまでです。"},
    {MESSAGE(studio_failed), "The studio could not do that; it goes on.",
     "スタジオはこの処理をできませんでした。スタジオはこのまま動いています。"},
    {MESSAGE(studio_not_a_frame_name),
     "{0} names no frame: name a picture as its frame is named, f01.png to f14.png",
     "{0} はどのフレームの名前でもありません。f01.png〜f14.png "
     "のように、フレームと同じ名前を付けてください"},
    {MESSAGE(studio_no_picture_beside),
     "there is no picture named like {0} in the folder to make it from",
     "フォルダーには {0} と同じ名前の画像がないため、作れません"},
    {MESSAGE(studio_changed_while_made),
     "{0} changed while this was being made from it: nothing was written, and what it holds "
     "now waits to be used",
     "作っている間に {0} が変更されたため、何も書き出していません。今の内容はまだ使っていません"},
    {MESSAGE(studio_frame_written), "{0}: {1}", "{0}: {1}"},
    {MESSAGE(studio_sheet_written), "wrote {0|frame|frames} from {1}",
     "{1} からフレーム{0}個を書き出しました"},
    {MESSAGE(studio_author_written), "author text set to {0}", "作者名を「{0}」にしました"},
    {MESSAGE(studio_pack_done), "wrote pet.ZRV: {0} bytes", "pet.ZRV を作りました（{0}バイト）"},
    {MESSAGE(studio_undo_kept),
     "kept as they are now, as they were changed after the studio wrote them: {0}",
     "スタジオが書き出した後に変更されているため、今のままにしました: {0}"},
    {MESSAGE(studio_too_large_to_keep),
     "{0} is larger than {1} MiB, more than the studio keeps to undo a change; nothing was "
     "changed (petkit in a console can change it)",
     "{0} は{1} MiB "
     "を超えていて、スタジオが元に戻すために覚えておける大きさを超えています。何も変更していません"
     "（コンソールの petkit なら変更できます）"},
    {MESSAGE(studio_picture_became), "{0} became {1}: {2}", "{0} から {1} を作りました（{2}）"},
    {MESSAGE(studio_mirrored), "the {0} frames, flipped left to right, are the {1} frames now",
     "向き「{0}」のフレームを左右反転して、向き「{1}」のフレームにしました"},
    {MESSAGE(studio_wants_background),
     "{0} {1?has|have} pixels that are not opaque: choose the colour of the pet's background to "
     "lay them over",
     "{0} には不透明でないピクセルがあります。重ねるペットの背景色を選んでください"},
    {MESSAGE(studio_journal_set_aside),
     "The undo record of this folder could not be trusted, and is set aside in {0}; the changes "
     "it held can no longer be undone",
     "このフォルダーの「元に戻す」の記録が信頼できないため、{0} "
     "に移しました。記録にあった変更は元に"
     "戻せません"},
    {MESSAGE(studio_undo_next), "Undo takes back {0}", "元に戻すと、{0}を取り消します"},
    {MESSAGE(studio_undone_back), "{0} {1?is|are} back as {1?it was|they were} before {2}",
     "{0} を{2}の前に戻しました"},
    {MESSAGE(studio_undone_gone), "{0} {1?is|are} gone again, as before {2}",
     "{2}の前と同じく、{0} はなくなりました"},
    {MESSAGE(undo_what_frames), "the {0|frame|frames} made at {1}", "{1}に作ったフレーム{0}個"},
    {MESSAGE(undo_what_sheet), "the frames made from a sheet at {0}",
     "{0}にシートから作ったフレーム"},
    {MESSAGE(undo_what_author), "the author text set at {0}", "{0}に変えた作者名"},
    {MESSAGE(undo_what_pack), "the pack at {0}", "{0}のまとめ"},
    {MESSAGE(undo_what_mirror), "the mirrored frames made at {0}", "{0}に左右反転で作ったフレーム"},
    {MESSAGE(undo_what_palette), "the frames given one palette at {0}",
     "{0}にパレットをそろえたフレーム"},
    {MESSAGE(template_no_marker_or_terminator),
     "petpack found no marker \"AUTHOR\" with an author text after it",
     "petpack が目印「AUTHOR」とその後の作者名を見つけられませんでした"},

    {MESSAGE(page_title), "petkit studio", "petkit スタジオ"},
    {MESSAGE(page_folder), "Folder", "フォルダー"},
    {MESSAGE(page_drop_hint),
     "Drop a picture on a frame, pictures named like f01.png anywhere on the page, a sheet of "
     "all twenty (with its Aseprite JSON, if it has one), or a strip of four on its direction.",
     "画像はフレームの上に、f01.png のような名前の画像はページのどこかに、20フレームすべてのシート"
     "（Aseprite の JSON があれば一緒に）もページのどこかに、4フレームを並べた画像はその向きの行に"
     "ドロップしてください。"},
    {MESSAGE(page_template), "Template (org.bin)", "テンプレート（org.bin）"},
    {MESSAGE(page_author), "Author text", "作者名"},
    {MESSAGE(page_author_save), "Save", "保存"},
    {MESSAGE(page_background), "Background", "背景色"},
    {MESSAGE(page_background_hint),
     "The colour laid under pixels that are not opaque; it becomes palette entry 0. Needed only "
     "for pictures with transparency.",
     "不透明でないピクセルの下に置く色で、パレットの0番目の色になります。透明な部分のある画像にだけ"
     "必要です。"},
    {MESSAGE(page_choose), "Choose a picture", "画像を選ぶ"},
    {MESSAGE(page_missing), "missing", "ファイルなし"},
    {MESSAGE(page_frames), "Frames", "フレーム"},
    {MESSAGE(page_row_front), "front", "正面"},
    {MESSAGE(page_row_right), "right", "右"},
    {MESSAGE(page_row_left), "left", "左"},
    {MESSAGE(page_row_back), "back", "後ろ"},
    {MESSAGE(page_row_front2), "front 2", "正面2"},
    {MESSAGE(page_preview), "Preview", "プレビュー"},
    {MESSAGE(page_preview_note),
     "A preview: each direction's four frames in turn, at the speed you choose. The pet program "
     "keeps its own timing.",
     "プレビューです。各向きの4フレームを選んだ速さで順に表示します。ペットのプログラムでの速さは異"
     "なります。"},
    {MESSAGE(page_speed), "Frames a second", "1秒あたりのフレーム数"},
    {MESSAGE(page_size), "Size", "大きさ"},
    {MESSAGE(page_pack), "Pack pet.ZRV", "pet.ZRV にまとめる"},
    {MESSAGE(page_undo), "Undo", "元に戻す"},
    {MESSAGE(page_nothing_to_undo), "Nothing to undo", "元に戻す変更はありません"},
    {MESSAGE(page_undone), "Undone:", "元に戻しました:"},
    {MESSAGE(page_close), "Close studio", "スタジオを閉じる"},
    {MESSAGE(page_closed), "The studio is closed. You may close this page.",
     "スタジオを閉じました。このページを閉じてかまいません。"},
    {MESSAGE(page_sheet_confirm), "This picture fills all twenty frames, and replaces these files:",
     "この画像で20フレームすべてを作ります。次のファイルを置き換えます:"},
    {MESSAGE(page_sheet_confirm_none), "This picture fills all twenty frames.",
     "この画像で20フレームすべてを作ります。"},
    {MESSAGE(page_sheet_yes), "Fill them", "作る"},
    {MESSAGE(page_sheet_no), "Cancel", "やめる"},
    {MESSAGE(page_language), "日本語", "English"},
    {MESSAGE(page_working), "Working…", "処理中…"},
    {MESSAGE(page_lost), "The studio does not answer; is it still running?",
     "スタジオが応答しません。まだ動いていますか？"},
    {MESSAGE(page_no_key),
     "This page has no key to the studio: open it by the address petkit printed in its console.",
     "このページにはスタジオの鍵がありません。petkit "
     "がコンソールに表示したアドレスで開いてください。"},
    {MESSAGE(page_verdict_ok), "OK", "OK"},
    {MESSAGE(page_verdict_bad), "Faulty", "問題あり"},
    {MESSAGE(page_frame_number), "frame {0}", "フレーム{0}"},
    {MESSAGE(page_use_background), "Use a background colour", "背景色を使う"},
    {MESSAGE(page_choose_many), "Choose pictures or a sheet", "画像またはシートを選ぶ"},
    {MESSAGE(page_no_author), "This template has no author text to set.",
     "このテンプレートには設定できる作者名がありません。"},
    {MESSAGE(page_warnings), "Warnings:", "警告:"},
    {MESSAGE(page_not_a_sheet),
     "Not a sheet of all twenty:", "20フレームすべてのシートではありません:"},
    {MESSAGE(page_skip_frames), "Skip to the frames", "フレームへ移動"},
    {MESSAGE(page_skip_pack), "Skip to packing", "まとめるボタンへ移動"},
    {MESSAGE(page_choose_for), "Choose a picture for {0}, {1}, frame {2}",
     "{0}（{1}・フレーム{2}）の画像を選ぶ"},
    {MESSAGE(page_refused), "Not taken", "取り込めませんでした"},
    {MESSAGE(page_transparency_ask_one),
     "{0} has see-through pixels. Choose the colour to put behind them: it becomes the frame's "
     "background.",
     "{0} "
     "には透明なピクセルがあります。その後ろに置く色を選んでください。その色がフレームの背景色にな"
     "ります。"},
    {MESSAGE(page_transparency_ask),
     "{0} have see-through pixels. Choose the colour to put behind them: it becomes the frames' "
     "background.",
     "{0} "
     "には透明なピクセルがあります。その後ろに置く色を選んでください。その色がフレームの背景色にな"
     "ります。"},
    {MESSAGE(page_transparency_colour), "Background colour", "背景色"},
    {MESSAGE(page_transparency_apply), "Make the frames over this colour",
     "この色でフレームを作る"},
    {MESSAGE(page_transparency_cancel), "Not now", "今はやめる"},
    {MESSAGE(page_make_frames_one), "Make the frame from the picture here",
     "ここにある画像1枚からフレームを作る"},
    {MESSAGE(page_make_frames), "Make the frames from the {0} pictures here",
     "ここにある画像{0}枚からフレームを作る"},
    {MESSAGE(page_source_newer), "{0} is newer than this frame.",
     "{0} のほうがこのフレームより新しくなっています。"},
    {MESSAGE(page_source_waiting), "{0} is here, not yet made into this frame.",
     "{0} がありますが、まだこのフレームになっていません。"},
    {MESSAGE(page_remake), "Make it from {0}", "{0} から作る"},
    {MESSAGE(page_play), "Play", "再生"},
    {MESSAGE(page_preview_show), "Show", "表示"},
    {MESSAGE(page_all_rows), "All directions", "すべての向き"},
    {MESSAGE(page_animation_format), "Format", "形式"},
    {MESSAGE(page_save_animation), "Save the animation", "アニメーションを保存"},
    {MESSAGE(page_onion), "Onion skin: show the frame before, faintly",
     "オニオンスキン（1つ前のフレームを薄く重ねる）"},
    {MESSAGE(page_mirror), "Make from {0}, flipped", "「{0}」を左右反転して作る"},
    {MESSAGE(page_mirror_confirm),
     "The {0} frames, flipped left to right, become the {1} frames, and replace these files:",
     "「{0}」のフレームを左右反転して「{1}」のフレームを作ります。次のファイルを置き換えます:"},
    {MESSAGE(page_mirror_confirm_none),
     "The {0} frames, flipped left to right, become the {1} frames.",
     "「{0}」のフレームを左右反転して「{1}」のフレームを作ります。"},
    {MESSAGE(page_replace_yes), "Replace them", "置き換える"},
    {MESSAGE(page_row_confirm), "This picture fills the four {0} frames, and replaces these files:",
     "この画像で「{0}」の4フレームを作ります。次のファイルを置き換えます:"},
    {MESSAGE(page_row_confirm_none), "This picture fills the four {0} frames.",
     "この画像で「{0}」の4フレームを作ります。"},
    {MESSAGE(page_not_a_strip),
     "Not a strip of the four {0} frames:", "「{0}」の4フレームを並べた画像ではありません:"},
    {MESSAGE(page_palette_title), "Colours", "色"},
    {MESSAGE(page_palette_hint),
     "Gives every frame the same palette, so that colours cannot drift between frames. Every pixel "
     "keeps its colour.",
     "すべてのフレームのパレットを同じにして、フレームごとに色がずれないようにします。ピクセルの色"
     "は変わりません。"},
    {MESSAGE(page_palette), "Give the frames one palette", "パレットを1つにそろえる"},
    {MESSAGE(page_petpack_says), "petpack's own message:", "petpack のメッセージ:"},
    {MESSAGE(page_json_alone),
     "{0} is an Aseprite sheet's JSON: drop it together with the picture it names.",
     "{0} は Aseprite のシートの JSON です。JSON に書かれた画像と一緒にドロップしてください。"},
    {MESSAGE(page_json_picture_missing),
     "{0} names the picture {1}, which was not dropped with it: drop the two together.",
     "{0} に書かれた画像 {1} が一緒にドロップされていません。2つを一緒にドロップしてください。"},

    {MESSAGE(petpack_usage),
     "petpack {0}: packs a desktop pet\n"
     "\n"
     "Usage: petpack\n"
     "\n"
     "Run it in the pet's folder, which holds the template org.bin and the twenty frame\n"
     "images f01.bmp-f04.bmp, r01.bmp-r04.bmp, l01.bmp-l04.bmp, b01.bmp-b04.bmp and\n"
     "f11.bmp-f14.bmp: it writes the pet data file pet.ZRV there, and prints nothing when\n"
     "all went well. A frame that the pet will show wrong is named on standard error;\n"
     "petkit check says more.\n"
     "\n"
     "  -h, --help, /?  show this help\n"
     "  --version       show the version",
     "petpack {0}: デスクトップペットをまとめます\n"
     "\n"
     "使い方: petpack\n"
     "\n"
     "ペットのフォルダーで実行してください。フォルダーにはテンプレート org.bin と、20 "
     "個のフレーム画像\n"
     "f01.bmp〜f04.bmp、r01.bmp〜r04.bmp、l01.bmp〜l04.bmp、b01.bmp〜b04.bmp、f11.bmp〜f14.bmp\n"
     "が必要です。ペットデータファイル pet.ZRV をそこに書き、うまくいけば何も表示しません。\n"
     "ペットで正しく表示されないフレームは標準エラーに表示します。詳しくは petkit check "
     "で確かめてください。\n"
     "\n"
     "  -h, --help, /?  このヘルプを表示します\n"
     "  --version       バージョンを表示します"},
    {MESSAGE(pack_warning_frame),
     "{0}: {1}; the pet will show this frame wrong. petkit check says more.",
     "{0}: {1}。ペットではこのフレームが正しく表示されません。詳しくは petkit check "
     "で確かめてください。"},
    {MESSAGE(pack_warning_template), "{0}: {1}. petkit check says more.",
     "{0}: {1}。詳しくは petkit check で確かめてください。"},
    {MESSAGE(petpack_template_missing), "org.binがありません。", "org.binがありません。"},
    {MESSAGE(petpack_output_unavailable), "OUT FILE OPEN ERROR", "OUT FILE OPEN ERROR"},
    {MESSAGE(petpack_template_malformed), "org.bin FORMAT ERROR", "org.bin FORMAT ERROR"},
    {MESSAGE(petpack_frame_missing), "画像ファイルの{0}番目がありません。",
     "画像ファイルの{0}番目がありません。"},
    {MESSAGE(petpack_write_failed), "OUT FILE WRITE ERROR", "OUT FILE WRITE ERROR"},
};

#undef MESSAGE

constexpr bool in_order() {
    for (std::size_t i = 0; i < std::size(kCatalog); ++i) {
        if (static_cast<std::size_t>(kCatalog[i].id) != i) {
            return false;
        }
    }
    return std::size(kCatalog) == static_cast<std::size_t>(Id::count);
}
static_assert(in_order(), "the catalog has one entry for each Id, in the order of Id");

const Entry& entry(Id id) { return kCatalog[static_cast<std::size_t>(id)]; }

void render_into(const Message& message, Language language, Rendered& out);

// Appends value `index` of the message, rendered, to both forms.
void append_value(const Message& message, std::size_t index, Language language, Rendered& out) {
    if (index >= message.values.size()) {
        return;
    }
    const Value& v = message.values[index];
    switch (v.kind) {
        case Value::Kind::number: {
            const std::string digits = std::to_string(v.number);
            out.utf8 += digits;
            out.legacy += digits;
            break;
        }
        case Value::Kind::text: {
            const char* const open = !v.quoted ? "" : language == Language::japanese ? "「" : "\"";
            const char* const close = !v.quoted ? "" : language == Language::japanese ? "」" : "\"";
            out.utf8 += open + v.text + close;
            out.legacy += open + (v.has_legacy_text ? v.legacy_text : v.text) + close;
            break;
        }
        case Value::Kind::message:
            render_into(v.message.front(), language, out);
            break;
    }
}

void append(Rendered& out, std::string_view text) {
    out.utf8 += text;
    out.legacy += text;
}

// A piece of a rendered message: the text's own words, or one of its values.
struct Piece {
    Rendered text;
    bool message = false;  // a value that is itself a message
};

// Whether a lone space between these two characters is left out: both are
// Japanese (any character beyond ASCII) or digits.
bool joined(char before, char after) {
    const auto word = [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || (c >= '0' && c <= '9');
    };
    return word(before) && word(after);
}

// Japanese sets a space between a name and its words, but none beside a
// number or between Japanese words. A space a text sets beside a message
// value therefore goes where Japanese or a number stands on both sides of
// it, so that "f01.bmp には" keeps its space and "f01.bmp（フレーム0）には" has
// none.
void join_japanese(std::vector<Piece>& pieces) {
    const auto first = [&pieces](std::size_t i) {
        return i < pieces.size() && !pieces[i].text.utf8.empty() ? pieces[i].text.utf8.front()
                                                                 : '\0';
    };
    const auto last = [&pieces](std::size_t i) {
        return !pieces[i].text.utf8.empty() ? pieces[i].text.utf8.back() : '\0';
    };
    const auto drop = [](std::string& text, bool front) {
        text.erase(front ? text.begin() : text.end() - 1);
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Rendered& own_text = pieces[i].text;
        if (pieces[i].message || own_text.utf8.empty()) {
            continue;
        }
        if (i > 0 && pieces[i - 1].message && own_text.utf8.front() == ' ') {
            const char after = own_text.utf8.size() > 1 ? own_text.utf8[1] : first(i + 1);
            if (joined(last(i - 1), after)) {
                drop(own_text.utf8, true);
                drop(own_text.legacy, true);
            }
        }
        if (i + 1 < pieces.size() && pieces[i + 1].message && !own_text.utf8.empty() &&
            own_text.utf8.back() == ' ') {
            const char before = own_text.utf8.size() > 1 ? own_text.utf8[own_text.utf8.size() - 2]
                                                         : (i > 0 ? last(i - 1) : '\0');
            if (joined(before, first(i + 1))) {
                drop(own_text.utf8, false);
                drop(own_text.legacy, false);
            }
        }
    }
}

// Renders the message at the end of both forms.
void render_into(const Message& message, Language language, Rendered& out) {
    const Entry& e = entry(message.id);
    const std::string_view text = language == Language::japanese ? e.japanese : e.english;
    std::vector<Piece> pieces(1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            append(pieces.back().text, text.substr(at));
            break;
        }
        append(pieces.back().text, text.substr(at, open - at));
        // {N}, {N|one|many} or {N?one|many}
        const std::string_view field = text.substr(open + 1, close - open - 1);
        const auto index = static_cast<std::size_t>(field.front() - '0');
        const std::size_t mark = field.find_first_of("|?");
        if (mark == std::string_view::npos) {
            const bool is_message =
                index < message.values.size() && message.values[index].kind == Value::Kind::message;
            if (is_message) {
                pieces.emplace_back().message = true;
            }
            append_value(message, index, language, pieces.back().text);
            if (is_message) {
                pieces.emplace_back();
            }
        } else {
            const std::string_view words = field.substr(mark + 1);
            const std::size_t bar = words.find('|');
            const bool one = index < message.values.size() &&
                             message.values[index].kind == Value::Kind::number &&
                             message.values[index].number == 1;
            if (field[mark] == '|') {
                append_value(message, index, language, pieces.back().text);
                append(pieces.back().text, " ");
            }
            append(pieces.back().text, one ? words.substr(0, bar) : words.substr(bar + 1));
        }
        at = close + 1;
    }
    if (language == Language::japanese) {
        join_japanese(pieces);
    }
    for (const Piece& piece : pieces) {
        out.utf8 += piece.text.utf8;
        out.legacy += piece.text.legacy;
    }
}

}  // namespace

Rendered render(const Message& message, Language language) {
    constexpr std::size_t kLine = 128;
    Rendered out;
    out.utf8.reserve(kLine);
    out.legacy.reserve(kLine);
    render_into(message, language, out);
    return out;
}

std::vector<std::pair<std::string, std::string>> words_with_prefix(std::string_view prefix,
                                                                   Language language) {
    std::vector<std::pair<std::string, std::string>> words;
    for (const Entry& e : kCatalog) {
        const std::string_view key = e.key;
        if (key.substr(0, prefix.size()) == prefix) {
            words.emplace_back(key, language == Language::japanese ? e.japanese : e.english);
        }
    }
    return words;
}

std::string_view key(Id id) { return entry(id).key; }

}  // namespace messages
