// The catalog: each message's key and its text in English and in Japanese,
// UTF-8 both. glossary.md beside it fixes the words for the things named.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "messages/message.hpp"
#include "messages/shift_jis.hpp"

namespace messages {
namespace {

// One row of the catalog. entry() finds a row by its position in kCatalog, not by the id field;
// the id is stored only so that in_order() can prove the two agree. The English and Japanese texts
// are templates that render_into() fills from a message's values, and either may leave out, repeat
// or reorder values the other uses.
struct Entry {
    Id id;
    const char* key;  // the id's own name: what the studio's page knows it by
    // A template marks values in three ways. {N} is value N. {N|one|many} is the number, a space,
    // then the word for one or for any other count. {N?one|many} is the word alone. For
    // fault_file_size, a value of 1 renders as "1 byte" and 20000 as "20,000 bytes".
    const char* english;
    // Need not follow the English in which values it shows. reason_system shows value 1 in English
    // but only value 0 here, and the counted words of the English usually become a plain {N}
    // before a counter.
    const char* japanese;
};

// An entry's id and its key, which is the same word.
#define MESSAGE(name) Id::name, #name

// Indexed by each Id's number, so every entry must sit at the position of its Id, and the last
// entry must be the Id just before Id::count; in_order() rejects any other arrangement at compile
// time. The none entry renders empty in both languages, and the text entry renders its value 0 and
// nothing else. Placeholders in a text that no value fills render as nothing.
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
    {MESSAGE(list_last), "{0} and {1}", "{0}、{1}"},
    {MESSAGE(list_last_or), "{0} or {1}", "{0}、{1}"},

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
    {MESSAGE(fault_signature), "the first two bytes are {0}", "先頭の2バイトが{0}です"},
    {MESSAGE(fault_info_header_size), "information header of {0|byte|bytes}",
     "情報ヘッダーが{0}バイトです"},
    {MESSAGE(fault_info_header_named), "information header of {0|byte|bytes} ({1})",
     "情報ヘッダーが{0}バイト（{1}）です"},
    {MESSAGE(fault_width), "width {0}", "幅が{0}です"},
    {MESSAGE(fault_height), "height {0}", "高さが{0}です"},
    {MESSAGE(fault_top_down), "height {0} (rows top-down)", "高さが{0}です（行は上から下の順）"},
    {MESSAGE(fault_planes), "{0} planes", "プレーン数が{0}です"},
    {MESSAGE(fault_bits_per_pixel), "{0} bits per pixel", "{0}ビット/ピクセルです"},
    {MESSAGE(fault_compression), "compression {0}", "圧縮方式が{0}です"},
    {MESSAGE(fault_compression_named), "compression {0} ({1})", "圧縮方式が{0}（{1}）です"},
    {MESSAGE(bmp_bit_fields), "bit fields", "ビットフィールド"},
    {MESSAGE(bmp_alpha_bit_fields), "alpha bit fields", "アルファ付きビットフィールド"},
    {MESSAGE(fault_colour_count), "colour table of {0} colours", "カラーテーブルが{0}色です"},
    {MESSAGE(fault_pixel_offset), "pixel data at offset {0}",
     "ピクセルデータの開始位置が先頭から{0}バイトです"},
    {MESSAGE(fault_file_size), "{0|byte|bytes}", "{0}バイトです"},
    {MESSAGE(need_signature), "a bitmap must begin with \"BM\"",
     "ビットマップの先頭の2バイトは「BM」でなければなりません"},
    {MESSAGE(need_info_header_size), "a frame's must be {0} bytes (BITMAPINFOHEADER)",
     "フレームの情報ヘッダーは{0}バイト（BITMAPINFOHEADER）でなければなりません"},
    {MESSAGE(need_width), "a frame must be {0} wide", "フレームの幅は{0}でなければなりません"},
    {MESSAGE(need_height), "a frame must be {0} high", "フレームの高さは{0}でなければなりません"},
    {MESSAGE(need_bottom_up), "a frame must be {0} high, rows bottom-up",
     "フレームは高さ{0}（行は下から上の順）でなければなりません"},
    {MESSAGE(need_planes), "a frame must have {0}",
     "フレームのプレーン数は{0}でなければなりません"},
    {MESSAGE(need_bits_per_pixel), "a frame must have {0} ({1} colours)",
     "フレームは{0}ビット/ピクセル（{1}色）でなければなりません"},
    {MESSAGE(need_compression), "a frame must have 0 (none)",
     "フレームの圧縮方式は0（圧縮なし）でなければなりません"},
    {MESSAGE(need_colour_count), "a frame must have all {0} (colour count 0 or {0})",
     "フレームのカラーテーブルは{0}色すべて（色数は0か{0}）でなければなりません"},
    {MESSAGE(need_pixel_offset), "a frame must have it at offset {0}, right after the colour table",
     "フレームではカラーテーブルの直後（先頭から{0}バイト）でなければなりません"},
    {MESSAGE(need_file_size), "a frame must be {0} (petpack fills what is missing with 00 bytes)",
     "フレームは{0}バイトでなければなりません（足りない分は petpack が00で埋めます）"},
    {MESSAGE(frame_good), "{0}×{1}, {2} bits per pixel, {3} colours, rows bottom-up",
     "{0}×{1}、{2}ビット/ピクセル、{3}色、行は下から上の順"},
    {MESSAGE(frame_good_with_tail), "{0}; the {1|byte|bytes} past the first {2} are not packed",
     "{0}（先頭から{2}バイトより後の{1}バイトは使われません）"},

    {MESSAGE(template_good),
     "header {0|byte|bytes}, author text {1} ({2|byte|bytes}), then the prefix run of {3} bytes",
     "ヘッダー{0}バイト、作者名{1}（{2}バイト）、その後に各フレームの前に付ける4バイト×20（{3}"
     "バイト）"},
    {MESSAGE(template_no_marker), "no marker \"AUTHOR\"; petpack refuses it",
     "目印「AUTHOR」がありません。petpack はこのテンプレートを使えません"},
    {MESSAGE(template_no_terminator),
     "the author text has no end (no 00 byte after the marker \"AUTHOR\"); petpack refuses it",
     "作者名に終わりがありません（目印「AUTHOR」の後に終端の00バイトがありません）。petpack "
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
     "ヘッダー{0}バイト、作者名{1}（{2}バイト）、その後に{3}個のフレームレコード"},
    {MESSAGE(pet_no_marker), "no marker \"AUTHOR\": no pet data file",
     "目印「AUTHOR」がありません。ペットデータファイルではありません"},
    {MESSAGE(pet_no_terminator),
     "the author text has no end (no 00 byte after the marker \"AUTHOR\"): no pet data file",
     "作者名に終わりがありません（目印「AUTHOR」の後に終端の00バイトがありません）。ペットデータフ"
     "ァイルではありません"},
    {MESSAGE(pet_unreadable), "cannot be read: no pet data file",
     "読み込めません。ペットデータファイルではありません"},
    {MESSAGE(pet_short),
     "{0} bytes; with its lead of {1} bytes a pet has {2} ({3|byte|bytes} short)",
     "{0}バイトです。先頭部が{1}バイトなら、ペットは{2}バイトのはずです（{3}バイト不足）"},
    {MESSAGE(pet_over), "{0} bytes; with its lead of {1} bytes a pet has {2} ({3|byte|bytes} over)",
     "{0}バイトです。先頭部が{1}バイトなら、ペットは{2}バイトのはずです（{3}バイト超過）"},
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
    {MESSAGE(reason_system), "{1} (system error {0})", "システムエラー（{0}）"},
    {MESSAGE(reason_name_too_long), "the name is too long", "名前が長すぎます"},
    {MESSAGE(reason_io), "the disk could not be read or written",
     "ディスクの読み書きに失敗しました"},
    {MESSAGE(reason_too_many_open), "too many files are open", "開いているファイルが多すぎます"},
    {MESSAGE(reason_no_memory), "not enough memory", "メモリが足りません"},
    {MESSAGE(reason_bad_name), "the name cannot be used here", "この名前は使えません"},
    {MESSAGE(reason_not_empty), "a folder that is not empty is in the way",
     "空でないフォルダーがあります"},
    {MESSAGE(reason_other_disk), "it would move to another disk", "別のディスクには移動できません"},
    {MESSAGE(reason_no_device), "the disk is not there", "ディスクが見つかりません"},
    {MESSAGE(reason_quota), "the disk quota is used up", "ディスクの使用量の上限に達しました"},
    {MESSAGE(cannot_write), "cannot write {0}: {1}", "{0} を書き込めません: {1}"},
    {MESSAGE(temp_files_removed),
     "removed {0|temporary file|temporary files} that a run cut short left in {1}",
     "途中で終了した実行が {1} に残した一時ファイル{0}個を削除しました"},

    {MESSAGE(cannot_read), "cannot read {0}: {1}", "{0} を読み込めません: {1}"},
    {MESSAGE(folder_not_found), "there is no folder {0}", "フォルダー {0} が見つかりません"},
    {MESSAGE(cannot_read_file), "cannot read {0}", "{0} を読み込めません"},
    {MESSAGE(not_a_pet), "{0} is no pet data file: {1}",
     "{0} はペットデータファイルではありません: {1}"},
    {MESSAGE(reason_no_marker), "no marker \"AUTHOR\"", "目印「AUTHOR」がありません"},
    {MESSAGE(reason_no_terminator), "the author text has no end", "作者名に終わりがありません"},
    {MESSAGE(reason_size), "{0} bytes, where its lead of {1} bytes makes {2}",
     "{0}バイトです（先頭部が{1}バイトなら{2}バイトのはずです）"},
    {MESSAGE(reason_is_template), "it is a template, which holds no frames",
     "フレームの入っていないテンプレートです"},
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
     "{0} を {1} に展開しました（{2} とフレーム画像{3}枚）"},
    {MESSAGE(unpack_not_recovered),
     "the pet data is cut short before the records of {0}: they could not be recovered",
     "ペットデータが途中で切れているため、{0} は復元できませんでした"},
    {MESSAGE(unpack_prefixes_made_up),
     "the pet data is cut short before the frame prefixes of {0}: {1} holds 00 bytes in their "
     "place",
     "ペットデータが途中で切れていて {0} の前に付ける4バイトがないため、{1} "
     "のその部分は00で埋めました"},
    {MESSAGE(unpack_tail_left_out),
     "the {0|byte|bytes} after the twenty records {0?was|were} left out",
     "20フレームのレコードの後の{0}バイトは使っていません"},
    {MESSAGE(hint_salvage), "petkit unpack {0} --salvage unpacks it as far as it goes",
     "petkit unpack {0} --salvage で、残っている所まで展開できます"},
    {MESSAGE(hint_remake), "to make a frame of it: petkit frame {0} --force",
     "petkit frame {0} --force でフレームに作り直せます"},
    {MESSAGE(hint_make_frame), "petkit frame {0} makes a frame image of it",
     "petkit frame {0} でフレーム画像にできます"},
    {MESSAGE(is_a_picture), "a picture, not a frame image, template or pet data file",
     "画像です。フレーム画像、テンプレート、ペットデータファイルのどれでもありません"},
    {MESSAGE(frame_is_other_picture), "a {0} picture named as a frame image; a frame image must be a BMP",
     "{0} 画像です。フレーム画像は BMP でなければなりません"},
    {MESSAGE(missing_with_picture), "missing; petkit frame {0} makes it from the picture beside it",
     "ファイルがありません。petkit frame {0} で隣の画像から作れます"},
    {MESSAGE(page_missing_with_picture), "missing; it can be made from {0}",
     "ファイルがありません。{0} から作れます"},
    {MESSAGE(missing_with_drawing), "missing; petkit split {0} makes it from the drawing beside it",
     "ファイルがありません。petkit split {0} で隣の絵から作れます"},
    {MESSAGE(drawing_beside),
     "{0} is the drawing of these frames: after each save, petkit split {0} --force makes them "
     "again",
     "{0} はこのフレームの絵です。保存するたびに petkit split {0} --force で作り直せます"},
    {MESSAGE(drawing_saved_after),
     "{0} was saved after the frames were made: petkit split {0} --force makes them again",
     "{0} はフレームを作った後に保存されています。petkit split {0} --force で作り直せます"},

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
     "パレットの0番目の色を完全に透明なピクセルだけに使うため、パレットの順番は変えました"},
    {MESSAGE(picture_unknown),
     "is not a picture petkit can read (PNG, BMP, GIF, TGA, PNM, Aseprite or Piskel)",
     "は petkit が読める画像ではありません（PNG、BMP、GIF、TGA、PNM、Aseprite、Piskel）"},
    {MESSAGE(picture_size), "is {0}×{1}; save it as {2}×{3}",
     "は{0}×{1}です。{2}×{3}で保存し直してください"},
    {MESSAGE(picture_undecodable), "is damaged and cannot be read ({0})",
     "は壊れていて読めません（{0}）"},
    {MESSAGE(decode_too_large), "too large to decode", "大きすぎて展開できません"},
    {MESSAGE(decode_not_its_format), "its header or pixels break the rules of its format",
     "ヘッダーか画素データが形式に合っていません"},
    {MESSAGE(picture_see_through),
     "has {0|pixel|pixels} that {0?is|are} not opaque, and petkit cannot know what shows through "
     "{0?it|them}: name the colour of the pet's background with --background RRGGBB; it becomes "
     "palette entry 0 of the frame",
     "には透明・半透明のピクセルが{0}個あり、その下に何が見えるか petkit "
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
     "は画像サイズに対して画像データが多すぎます。ファイルが壊れています"},
    {MESSAGE(picture_cut_short), "holds less image data than its size needs: it is cut short",
     "は画像サイズに対して画像データが足りません。ファイルが途中で切れています"},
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
     "は{0}倍に拡大した画像ではありません。フレームのピクセル（{1}、{2}"
     "）に当たる部分が1色ではありません"},
    {MESSAGE(how_enlarged), "{0}×{1}, read as {2}×{3} enlarged {4}×, {5}",
     "{0}×{1}の画像を、{2}×{3}の{4}倍拡大として読み込み、{5}"},
    {MESSAGE(how_first_frame), "the first of the animated GIF's {0} frames, {1}",
     "アニメーション GIF の{0}コマのうち最初のコマ、{1}"},
    {MESSAGE(how_over_pet_background),
     "{0}; its pixels that are not opaque were laid over the pet's background {1}",
     "{0}。透明・半透明のピクセルはペットの背景色 {1} の上に重ねました"},
    {MESSAGE(how_over_chosen_background),
     "{0}; its pixels that are not opaque were laid over {1}, the background chosen for this "
     "folder",
     "{0}。透明・半透明のピクセルは、このフォルダー用に選んだ背景色 {1} の上に重ねました"},
    {MESSAGE(background_needed),
     "{0} {1?has|have} pixels that are not opaque, and the pet's frames agree on no background for "
     "them: name the colour to lay them over with --background RRGGBB; it becomes palette entry 0 "
     "of the frames",
     "{0} "
     "には透明・半透明のピクセルがあり、ペットのフレームからは背景色が決まりません。下に敷く色を "
     "--background RRGGBB で指定してください。その色がフレームのパレットの0番目の色になります"},
    {MESSAGE(frame_cannot_write), "{0}: cannot write {1}", "{0}: {1} を書き込めません"},

    {MESSAGE(frame_output_needs_one), "-o names the frame of one picture: give one picture with it",
     "-o を使うときは、画像を1つだけ指定してください"},
    {MESSAGE(frame_two_sources), "{0} and {1} would both make {2}; give one of them",
     "{0} と {1} はどちらも {2} になります。どちらか一方を指定してください"},
    {MESSAGE(frame_would_replace), "{0} {1?is|are} already there; --force replaces {1?it|them}",
     "{0} はすでにあります。--force を付けると置き換えます"},

    {MESSAGE(shape_grid), "a {0}×{1} grid of frames", "{0}×{1}に並べたフレーム"},
    {MESSAGE(shape_row), "a strip of {0} frames side by side", "横に並べた{0}フレーム"},
    {MESSAGE(shape_column), "a strip of {0} frames one above the other", "縦に並べた{0}フレーム"},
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
     "{0} を{3}として読み込み、フレーム画像{2}枚を {1} に書き出しました"},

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
     "left／左、back／後ろ、front2／正面2のどれかの名前を付けるか、タグなしで書き出して{2}"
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
     "は{0}×{1}の{2}フレームです。ペットは64×64（またはその整数倍の拡大）の{3}"
     "フレームでなければなりません"},
    {MESSAGE(drawing_row_frames),
     "is {0}×{1} with {2|frame|frames}; a direction needs {3} frames of 64×64, or an exact "
     "enlargement",
     "は{0}×{1}の{2}フレームです。1つの向きは64×64（またはその整数倍の拡大）の{3}"
     "フレームでなければなりません"},
    {MESSAGE(drawing_too_many_pixels),
     "has {0} frames of {1}×{2}, more pixels in all than petkit reads at once, as many as its "
     "largest sheet ({3}×{4})",
     "は{1}×{2}の{0}フレームで、petkit "
     "が一度に読めるピクセル数（いちばん大きいシート{3}×{4}と同じ）を超えています"},
    {MESSAGE(drawing_too_many_frames), "has {0} frames; petkit reads a drawing of at most {1}",
     "は{0}フレームあります。petkit が読める絵は{1}フレームまでです"},
    {MESSAGE(drawing_too_much_to_lay),
     "has more pixels in its layers than petkit lays over one another: merge or delete layers, or "
     "make the drawing smaller",
     "はレイヤーのピクセル数の合計が多すぎて、petkit "
     "では重ねられません。レイヤーを結合・削除するか、絵を小さくしてください"},
    {MESSAGE(drawing_all_hidden),
     "has {0|frame|frames}, all hidden; a hidden frame is not a frame of the pet",
     "の{0}フレームはすべて非表示です。非表示のフレームはペットのフレームになりません"},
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

    {MESSAGE(sheet_crossed_out), "{0}; drawn crossed out", "{0}。×印で描きました"},
    {MESSAGE(sheet_no_source), "{0}: {1}; no sheet was made", "{0}: {1}。シートは作成していません"},
    {MESSAGE(neither_folder_nor_pet), "neither a folder nor a pet data file",
     "フォルダーでもペットデータファイルでもありません"},
    {MESSAGE(sheet_cannot_write), "cannot write {0}", "{0} を書き込めません"},
    {MESSAGE(sheet_written), "wrote {0}: {1} frames, {2} to a row, at {3}×",
     "{0} を書き出しました（{1}フレーム、1行に{2}フレーム、{3}倍）"},
    {MESSAGE(sheet_written_some),
     "wrote {0}: {1} of {2} frames, {3} crossed out, {4} to a row, at {5}×",
     "{0} "
     "を書き出しました（{2}フレームのうち{1}フレーム、{3}フレームは×印、1行に{4}フレーム、{5}倍）"},
    {MESSAGE(sheet_not_png), "{0}: petkit sheet writes a PNG; give a name that ends in .png",
     "{0}: petkit sheet は PNG を書き出します。.png で終わる名前を指定してください"},

    {MESSAGE(author_shown), "{0}: author text {1} ({2|byte|bytes})",
     "{0} の作者名は{1}です（{2}バイト）"},
    {MESSAGE(author_set), "{0}: author text set to {1} ({2|byte|bytes})",
     "{0} の作者名を{1}にしました（{2}バイト）"},
    {MESSAGE(author_no_text),
     "{0} has no author text to change: no marker \"AUTHOR\" with a 00 byte after it",
     "{0} には変更できる作者名がありません（目印「AUTHOR」とその後の終端の00バイトがありません）"},
    {MESSAGE(author_control), "an author text cannot hold a control character ({0})",
     "作者名に制御文字（{0}）は使えません"},
    {MESSAGE(author_not_shift_jis),
     "\"{0}\" ({1}) has no Shift_JIS form, so an author text cannot hold it: use another character",
     "「{0}」（{1}）は Shift_JIS で表せないため、作者名に使えません。別の文字にしてください"},
    {MESSAGE(author_not_utf8),
     "the text holds {0}, which is not UTF-8: give the text as your terminal shows it",
     "文字列に UTF-8 でないバイト {0} があります。端末に表示されるとおりに入力してください"},

    {MESSAGE(nothing_written_for), "{0}; nothing was changed", "{0}。何も変更していません"},
    {MESSAGE(mirror_written), "wrote {0}: {1}, flipped left to right",
     "{1} を左右反転して {0} を書き出しました"},
    {MESSAGE(palette_needs_frame), "{0}; petkit palette needs all {1} frames",
     "{0}。petkit palette には{1}フレームすべてが必要です"},
    {MESSAGE(palette_frame), "{0}: {1|colour|colours}, palette entry 0 {2}, palette {3}",
     "{0}: {1}色、パレットの0番目の色は {2}、パレット {3}"},
    {MESSAGE(palette_one), "the {0} frames share one palette and use {1|colour|colours}",
     "{0}フレームは共通パレットを使っていて、{1}色を使っています"},
    {MESSAGE(palette_several),
     "the {0} frames have {1} palettes and use {2|colour|colours} together; petkit palette --unify "
     "--force gives them one",
     "{0}フレームにはパレットが{1}個あり、合わせて{2}色を使っています。petkit palette --unify "
     "--force でパレットを統一できます"},
    {MESSAGE(palette_too_many),
     "the {0} frames have {1} palettes and use {2} colours together, more than one palette holds "
     "({3})",
     "{0}フレームにはパレットが{1}個あり、合わせて{2}色を使っています。1つのパレットに入る色（{3}"
     "色）より多くなっています"},
    {MESSAGE(palette_already_one), "the {0} frames share one palette already; nothing was changed",
     "{0}フレームはすでに共通パレットを使っています。何も変更していません"},
    {MESSAGE(palette_unify_too_many),
     "the {0} frames use {1} colours together, and one palette holds {2}; nothing was changed",
     "{0}フレームは合わせて{1}色を使っていて、1つのパレットに入るのは{2}"
     "色までです。何も変更していません"},
    {MESSAGE(palette_unified),
     "wrote {0|frame image|frame images} with one palette of {1|colour|colours}; palette entry 0 "
     "is {2}, as it was in {3} of the {4} frames",
     "フレーム画像{0}枚を{1}色の共通パレットで書き出しました。パレットの0番目の色は {2} "
     "です（{4}フレームのうち{3}フレームと同じ）"},
    {MESSAGE(palette_unified_no_entry0),
     "wrote {0|frame image|frame images} with one palette of {1|colour|colours}; the frames had no "
     "palette entry 0 in common",
     "フレーム画像{0}枚を{1}"
     "色の共通パレットで書き出しました。パレットの0番目の色がすべてのフレームで同じではありませんで"
     "した"},
    {MESSAGE(entry0_differs),
     "the background (palette entry 0) is {0}, where {1} other frames have {2}",
     "背景色（パレットの0番目の色）が {0} です。ほかの{1}フレームは {2} です"},
    {MESSAGE(animate_not_gif_or_png),
     "{0}: petkit animate writes a GIF or an APNG; give a name that ends in .gif or .png",
     "{0}: petkit animate は GIF か APNG を書き出します。.gif か .png "
     "で終わる名前を指定してください"},
    {MESSAGE(animate_gif_too_many),
     "{0} use {1} colours together, and a GIF frame holds {2}; write an APNG (.png), or one "
     "direction with --row",
     "{0} は合わせて{1}色を使っていて、GIF "
     "の1コマに入るのは{2}色までです。APNG（.png）で書き出すか、--row で向きを1つ指定してください"},
    {MESSAGE(animate_written_row),
     "wrote {0}: the {1} row's {2} frames, {3} a second at {4}×, looping",
     "{0} を書き出しました（向き「{1}」の{2}フレーム、1秒に{3}フレーム、{4}倍、ループ）"},
    {MESSAGE(animate_written_all),
     "wrote {0}: the {1} rows side by side, {2} frames, {3} a second at {4}×, looping",
     "{0} を書き出しました（{1}つの向きを横に並べた{2}フレーム、1秒に{3}フレーム、{4}倍、ループ）"},
    {MESSAGE(help_mirror), "Make one direction's frames from another's, flipped left to right",
     "ある向きのフレームを左右反転して、別の向きのフレームを作ります"},
    {MESSAGE(help_mirror_from), "the direction to flip: front, right, left, back or front2",
     "反転する向き: front、right、left、back、front2"},
    {MESSAGE(help_mirror_to), "the direction to write", "書き出す向き"},
    {MESSAGE(help_pet_folder), "the pet's folder (default: the current one)",
     "ペットのフォルダー（省略時は現在のフォルダー）"},
    {MESSAGE(help_palette),
     "Show how the twenty frames use their palettes, or give them one palette",
     "20フレームのパレットの使い方を表示するか、パレットを統一します"},
    {MESSAGE(help_palette_unify),
     "rewrite the twenty frames with one palette, every pixel keeping its colour",
     "各ピクセルの色はそのままに、20フレームを共通パレットで書き直します"},
    {MESSAGE(help_animate), "Write an animated GIF or APNG of the frames",
     "フレームのアニメーション GIF または APNG を書き出します"},
    {MESSAGE(help_animate_output), "the animation to write, a .gif or .png file",
     "書き出すアニメーション（.gif または .png のファイル）"},
    {MESSAGE(help_animate_row), "one direction alone (default: the five side by side)",
     "1つの向きだけ（省略時は5つの向きを横に並べます）"},
    {MESSAGE(help_animate_fps), "frames a second, 1 to 50 (default 4)",
     "1秒あたりのフレーム数、1〜50（省略時は4）"},
    {MESSAGE(usage_direction), "{0} takes a direction ({1})",
     "{0} には向き（{1}）を指定してください"},
    {MESSAGE(usage_number), "{0} takes a whole number from {1} to {2}",
     "{0} には{1}から{2}までの整数を指定してください"},

    {MESSAGE(help_petkit),
     "petkit: checks petpack's inputs, takes pets apart, makes frames, sheets and author texts, "
     "mirrors rows, unifies palettes and animates",
     "petkit: petpack "
     "の入力を確認し、ペットを展開し、フレーム・シート・作者名を作り、向きを左右反転し、パレットを"
     "統一し、アニメーションを書き出します"},
    {MESSAGE(help_help), "show this help", "このヘルプを表示します"},
    {MESSAGE(help_version), "show the version", "バージョンを表示します"},
    {MESSAGE(help_lang), "the language to speak: ja (Japanese) or en (English)",
     "表示する言語: ja（日本語）または en（英語）"},
    {MESSAGE(help_help_command), "Show the help of petkit or of one command",
     "petkit または各コマンドのヘルプを表示します"},
    {MESSAGE(help_help_topic), "the command", "コマンド"},
    {MESSAGE(help_label_usage), "Usage", "使い方"},
    {MESSAGE(help_label_options_short), "OPTIONS", "オプション"},
    {MESSAGE(help_label_positionals), "Arguments", "引数"},
    {MESSAGE(help_required), " (required)", "（必須）"},
    {MESSAGE(help_needs), " (with {0})", "（{0} と一緒に指定）"},
    {MESSAGE(value_file), "FILE", "ファイル"},
    {MESSAGE(value_colour), "COLOUR", "色"},
    {MESSAGE(value_direction), "DIRECTION", "向き"},
    {MESSAGE(value_times), "TIMES", "倍率"},
    {MESSAGE(value_number), "NUMBER", "数"},
    {MESSAGE(value_author), "NAME", "作者名"},
    {MESSAGE(help_label_options), "Options", "オプション"},
    {MESSAGE(help_label_commands), "Commands", "コマンド"},
    {MESSAGE(help_label_command), "COMMAND", "コマンド"},
    {MESSAGE(help_check),
     "Check the inputs petpack would read in a folder, or one pet data file, frame image or "
     "template",
     "フォルダー内の petpack "
     "の入力、またはペットデータファイル・フレーム画像・テンプレート1つを確認します"},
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
     "the colour to lay pixels that are not opaque over, RRGGBB or #RRGGBB; it takes palette entry "
     "0 of every frame whose palette petkit chooses (a palette picture keeps its own), and only "
     "the wholly see-through pixels take that entry",
     "透明・半透明のピクセルの下に敷く色（RRGGBB または #RRGGBB）。petkit "
     "がパレットを決めるフレームではパレットの0番目の色になります（パレット画像は元のパレットのまま"
     "です）。0番目の色を使うのは完全に透明なピクセルだけです"},
    {MESSAGE(help_split),
     "Write the twenty frame images of one picture that holds them all: a 4×5 grid, a strip, or a "
     "sheet",
     "全フレームを含む1枚の画像（4×5の並び、横一列か縦一列、シート）から20枚のフレーム画像を書き出"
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
     "フォルダーまたはペットの20フレームを1枚の PNG 画像に描きます"},
    {MESSAGE(help_sheet_source), "a folder of frame images, or a pet data file",
     "フレーム画像のフォルダー、またはペットデータファイル"},
    {MESSAGE(help_sheet_out), "the PNG picture to write", "書き出す PNG 画像"},
    {MESSAGE(help_sheet_scale), "how many times their size, 1 to 16 (default 2)",
     "拡大の倍率、1〜16（省略時は2倍）"},
    {MESSAGE(help_author), "Show the author text of a folder's org.bin, or set it",
     "フォルダーの org.bin の作者名を表示、または変更します"},
    {MESSAGE(help_author_folder), "the folder (default: the current one)",
     "フォルダー（省略時は現在のフォルダー）"},
    {MESSAGE(help_author_set), "the new author text (made Shift_JIS)",
     "新しい作者名（Shift_JIS に変換して書き込みます）"},
    {MESSAGE(help_studio), "Open the studio: make, see and pack the pet in your browser",
     "スタジオを起動します: ブラウザーでペットを作り、動きを見て、pet.ZRV を作成します"},
    {MESSAGE(help_studio_folder), "the pet's folder (default: the current one)",
     "ペットのフォルダー（省略時は現在のフォルダー）"},
    {MESSAGE(help_studio_no_open), "only print the studio's address; open no browser",
     "スタジオのアドレスを表示するだけで、ブラウザーは開きません"},
    {MESSAGE(usage_colour), "{0} takes a colour of six hexadecimal digits, RRGGBB or #RRGGBB",
     "{0} の色は16進数6桁（RRGGBB または #RRGGBB）で指定してください"},
    {MESSAGE(usage_lang), "--lang takes ja or en", "--lang には ja か en を指定してください"},
    {MESSAGE(usage_no_command), "petkit has no command \"{0}\"",
     "petkit に「{0}」というコマンドはありません"},
    {MESSAGE(usage_did_you_mean), "petkit has no command \"{0}\"; did you mean {1}?",
     "petkit に「{0}」というコマンドはありません。{1} のことですか？"},
    {MESSAGE(usage_see_help),
     "petkit help lists the commands; petkit help COMMAND tells more of one",
     "petkit help でコマンドの一覧を、petkit help "
     "に続けてコマンド名を指定すると各コマンドの詳細を表示します"},
    {MESSAGE(usage_see_help_command), "petkit help {0} shows what petkit {0} takes",
     "petkit help {0} で petkit {0} の使い方を表示します"},
    {MESSAGE(usage_error), "petkit: {0}", "petkit: {0}"},
    {MESSAGE(usage_parse_error), "the command line cannot be read",
     "コマンドラインを読み取れません"},
    {MESSAGE(usage_required), "{0} is required", "{0} を指定してください"},
    {MESSAGE(usage_unexpected), "{1?this argument was|these arguments were} not expected: {0}",
     "引数 {0} は使えません"},
    {MESSAGE(usage_no_command_given), "name a command", "コマンドを指定してください"},
    {MESSAGE(usage_missing_value), "{0} needs a value after it", "{0} の後に値を指定してください"},
    {MESSAGE(usage_twice), "give {0} once only", "{0} は1回だけ指定してください"},
    {MESSAGE(usage_no_value_taken), "{0} takes no value", "{0} には値を付けられません"},
    {MESSAGE(usage_needs), "give {0} together with {1}", "{0} は {1} と一緒に指定してください"},
    {MESSAGE(usage_value_refused), "{0}, not {1}", "{0}（{1}は使えません）"},
    {MESSAGE(usage_no_option), "petkit has no option {0}",
     "petkit に {0} というオプションはありません"},
    {MESSAGE(usage_no_option_in), "the command {0} has no option {1}",
     "コマンド {0} に {1} というオプションはありません"},
    {MESSAGE(report_lost), "petkit: cannot write its report: {0}",
     "petkit: 結果を書き出せません: {0}"},

    {MESSAGE(studio_started), "petkit studio for {0}: {1}", "{0} の petkit スタジオ: {1}"},
    {MESSAGE(studio_how_to_end),
     "If no browser opens, open that address in yours. Ctrl-C or the page's Close studio button "
     "ends the studio.",
     "ブラウザーが開かない場合は、このアドレスを開いてください。Ctrl-C "
     "またはページの「スタジオを閉じる」で終了します。"},
    {MESSAGE(studio_cannot_start), "cannot start the studio: {0}", "スタジオを起動できません: {0}"},
    {MESSAGE(studio_no_folder), "there is no folder {0}", "フォルダー {0} がありません"},
    {MESSAGE(studio_not_a_folder), "{0} is not a folder", "{0} はフォルダーではありません"},
    {MESSAGE(studio_refused_host), "This studio answers only at its own address.",
     "このスタジオは自分のアドレスでしか応答しません。"},
    {MESSAGE(studio_refused_key), "Open the studio by the address petkit printed.",
     "petkit が表示したアドレスでスタジオを開いてください。"},
    {MESSAGE(studio_refused_origin), "This studio takes changes only from its own page.",
     "このスタジオは自分のページからの変更しか受け付けません。"},
    {MESSAGE(studio_too_large),
     "This is too large for the studio: it takes at most {0} MB at once.",
     "スタジオには大きすぎます。一度に受け取れるのは{0}MBまでです。"},
    {MESSAGE(studio_head_too_large), "Too large.", "リクエストのヘッダーが大きすぎます。"},
    {MESSAGE(studio_http_version), "The studio speaks HTTP/1.0 and HTTP/1.1 only.",
     "スタジオが使えるのは HTTP/1.0 と HTTP/1.1 だけです。"},
    {MESSAGE(studio_header_twice), "A header is given twice.", "同じヘッダーが2回あります。"},
    {MESSAGE(studio_unreadable_request), "The studio cannot read this request.",
     "スタジオはこのリクエストを読み込めません。"},
    {MESSAGE(studio_not_found), "No such thing here.", "ここにはありません。"},
    {MESSAGE(studio_failed), "That could not be done; the studio goes on as before.",
     "この操作を実行できませんでした。スタジオはこのまま使えます。"},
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
     "{1} から{0}フレームを書き出しました"},
    {MESSAGE(studio_drawing_written), "wrote {0|frame|frames} from {1}, {2}",
     "{1}（{2}）から{0}フレームを書き出しました"},
    {MESSAGE(studio_no_drawing),
     "there is no drawing (.aseprite, .ase or .piskel) in the folder to make the frames from",
     "フォルダーにはフレームを作る絵（.aseprite、.ase、.piskel）がありません"},
    {MESSAGE(studio_author_written), "author text set to {0}", "作者名を「{0}」にしました"},
    {MESSAGE(studio_pack_done), "wrote pet.ZRV: {0} bytes", "pet.ZRV を作成しました（{0}バイト）"},
    {MESSAGE(studio_undo_kept),
     "kept as they are now, as they were changed after the studio wrote them: {0}",
     "スタジオが書き出した後に変更されているため、今のままにしました: {0}"},
    {MESSAGE(studio_too_large_to_keep),
     "{0} is larger than {1} MB, more than the studio keeps to undo a change; nothing was changed "
     "(petkit in a console can change it)",
     "{0} "
     "は{1}"
     "MBを超えていて、スタジオが元に戻すために覚えておける大きさを超えています。何も変更していませ"
     "ん（コンソールの petkit なら変更できます）"},
    {MESSAGE(studio_picture_became), "{0} became {1}: {2}", "{0} から {1} を作りました（{2}）"},
    {MESSAGE(studio_mirrored), "the {0} frames, flipped left to right, are the {1} frames now",
     "向き「{0}」のフレームを左右反転して、向き「{1}」のフレームにしました"},
    {MESSAGE(studio_wants_background),
     "{0} {1?has|have} pixels that are not opaque: choose the colour of the pet's background to "
     "lay them over",
     "{0} には透明・半透明のピクセルがあります。下に敷くペットの背景色を選んでください"},
    {MESSAGE(studio_journal_set_aside),
     "The undo record of this folder could not be trusted, and is set aside in {0}; the changes "
     "it held can no longer be undone",
     "このフォルダーの「元に戻す」の記録が信頼できないため、{0} "
     "に移しました。記録にあった変更は元に"
     "戻せません"},
    {MESSAGE(studio_undo_next), "Undo takes back {0}", "元に戻すと、{0}を取り消します"},
    {MESSAGE(studio_undone_back), "{0} {1?is|are} back as {1?it was|they were} before {2}",
     "{0} を{2}より前の状態に戻しました"},
    {MESSAGE(studio_undone_gone), "{0} {1?is|are} gone again, as before {2}",
     "{2}を取り消し、{0} を削除しました"},
    {MESSAGE(undo_what_frames), "the {0|frame|frames} made at {1}", "{1}のフレーム画像{0}枚の作成"},
    {MESSAGE(undo_what_sheet), "the frames made from a sheet at {0}",
     "{0}のシートからのフレーム作成"},
    {MESSAGE(undo_what_author), "the author text change at {0}", "{0}の作者名の変更"},
    {MESSAGE(undo_what_pack), "the pack of pet.ZRV at {0}", "{0}の pet.ZRV の作成"},
    {MESSAGE(undo_what_mirror), "the mirrored frames made at {0}",
     "{0}の左右反転によるフレーム作成"},
    {MESSAGE(undo_what_palette), "the frames given one palette at {0}", "{0}のパレットの統一"},
    {MESSAGE(undo_what_drawing), "the frames made from {0} at {1}", "{1}の {0} からのフレーム作成"},
    {MESSAGE(template_no_marker_or_terminator),
     "petpack found no marker \"AUTHOR\" with an author text after it",
     "petpack が目印「AUTHOR」とその後の作者名を見つけられませんでした"},

    {MESSAGE(page_title), "petkit studio", "petkit スタジオ"},
    {MESSAGE(page_folder), "Folder", "フォルダー"},
    {MESSAGE(page_drop_hint),
     "Drop a picture on its frame. Pictures named like f01.png, and a sheet of all twenty (with "
     "its Aseprite JSON, if it has one), go anywhere on the page; a strip of four goes on its "
     "direction.",
     "画像はフレームにドロップしてください。f01.png "
     "のような名前の画像や20フレームのシート（Aseprite の JSON "
     "も一緒に）はページのどこにでも、4フレームを並べた画像は向きの行にドロップできます。"},
    {MESSAGE(page_template), "Template (org.bin)", "テンプレート（org.bin）"},
    {MESSAGE(page_author), "Author text", "作者名"},
    {MESSAGE(page_author_save), "Save", "保存"},
    {MESSAGE(page_background), "Background", "背景色"},
    {MESSAGE(page_background_hint),
     "The colour laid under pixels that are not opaque; it becomes palette entry 0. Needed only "
     "for pictures with transparency.",
     "透明・半透明のピクセルの下に敷く色で、パレットの0番目の色になります。透明・半透明のピクセルが"
     "ある画像にだけ必要です。"},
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
     "Each direction's four frames in turn, at the speed you choose. The pet program sets its own "
     "speed.",
     "各向きの4フレームを選んだ速さで順に表示します。実際の速さはペットのプログラムが決めます。"},
    {MESSAGE(page_speed), "Frames a second", "1秒あたりのフレーム数"},
    {MESSAGE(page_size), "Zoom", "表示倍率"},
    {MESSAGE(page_times), "{0}×", "{0}倍"},
    {MESSAGE(page_pack), "Pack pet.ZRV", "pet.ZRV を作成"},
    {MESSAGE(page_undo), "Undo", "元に戻す"},
    {MESSAGE(page_undo_count), " ({0})", "（{0}）"},
    {MESSAGE(page_nothing_to_undo), "Nothing to undo", "元に戻せる操作はありません"},
    {MESSAGE(page_undone), "Undone:", "元に戻しました:"},
    {MESSAGE(page_close), "Close studio", "スタジオを閉じる"},
    {MESSAGE(page_closed), "The studio is closed. You may close this page.",
     "スタジオを閉じました。このページを閉じてかまいません。"},
    {MESSAGE(page_sheet_confirm), "This picture fills all twenty frames, and replaces these files:",
     "この画像で20フレームすべてを作ります。次のファイルが置き換えられます。"},
    {MESSAGE(page_sheet_confirm_none), "This picture fills all twenty frames.",
     "この画像で20フレームすべてを作ります。"},
    {MESSAGE(page_sheet_yes), "Replace them", "置き換える"},
    {MESSAGE(page_sheet_make), "Fill them", "作る"},
    {MESSAGE(page_sheet_no), "Cancel", "キャンセル"},
    {MESSAGE(page_language), "日本語", "English"},
    {MESSAGE(page_working), "Working…", "処理中…"},
    {MESSAGE(page_lost), "The studio does not answer: see whether petkit's window is still open.",
     "スタジオから応答がありません。petkit のウィンドウが開いているか確認してください。"},
    {MESSAGE(page_no_key),
     "This page has no key to the studio: open it by the address petkit printed in its console.",
     "このページにはスタジオの鍵がありません。petkit "
     "がコンソールに表示したアドレスで開いてください。"},
    {MESSAGE(page_verdict_ok), "OK", "正常"},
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
    {MESSAGE(page_skip_pack), "Skip to packing", "pet.ZRV の作成へ移動"},
    {MESSAGE(page_choose_for), "Choose a picture for {0}, {1}, frame {2}",
     "{0}（{1}・フレーム{2}）の画像を選ぶ"},
    {MESSAGE(page_refused), "Not taken", "取り込めませんでした"},
    {MESSAGE(page_transparency_ask_one),
     "{0} has pixels that are not opaque. Choose the colour to put behind them: it becomes the "
     "frame's background.",
     "{0} "
     "には透明・半透明のピクセルがあります。その下に敷く色を選んでください。その色がフレームの背景"
     "色になります。"},
    {MESSAGE(page_transparency_ask),
     "{0} have pixels that are not opaque. Choose the colour to put behind them: it becomes the "
     "frames' background.",
     "{0} "
     "には透明・半透明のピクセルがあります。その下に敷く色を選んでください。その色がフレームの背景"
     "色になります。"},
    {MESSAGE(page_transparency_colour), "Background colour", "背景色"},
    {MESSAGE(page_transparency_apply), "Make the frames over this colour",
     "この色でフレームを作る"},
    {MESSAGE(page_transparency_cancel), "Cancel", "キャンセル"},
    {MESSAGE(page_make_frames_one), "Make the frame from the picture in the folder",
     "フォルダー内の画像1枚からフレームを作る"},
    {MESSAGE(page_make_frames), "Make the frames from the {0} pictures in the folder",
     "フォルダー内の画像{0}枚からフレームを作る"},
    {MESSAGE(page_source_newer), "{0} is newer than this frame.",
     "{0} のほうがこのフレームより新しくなっています。"},
    {MESSAGE(page_source_waiting), "{0} is here, not yet made into this frame.",
     "{0} がありますが、まだこのフレームになっていません。"},
    {MESSAGE(page_remake), "Make it from {0}", "{0} から作る"},
    {MESSAGE(page_make_frames_drawing), "Make the frames from {0}", "{0} からフレームを作る"},
    {MESSAGE(page_drawing_newer), "{0} was saved after the frames were made.",
     "{0} はフレームを作った後に保存されています。"},
    {MESSAGE(page_drawing_beside), "The frames can be made from {0}.",
     "{0} からフレームを作れます。"},
    {MESSAGE(page_follow), "Make the frames again each time it is saved",
     "保存するたびにフレームを作り直す"},
    {MESSAGE(page_play), "Play", "再生"},
    {MESSAGE(page_preview_show), "Directions shown", "表示する向き"},
    {MESSAGE(page_all_rows), "All directions", "すべての向き"},
    {MESSAGE(page_animation_format), "Format", "形式"},
    {MESSAGE(page_save_animation), "Save the animation", "アニメーションを保存"},
    {MESSAGE(page_onion), "Onion skin: show the frame before, faintly",
     "オニオンスキン（1つ前のフレームを薄く重ねる）"},
    {MESSAGE(page_mirror), "Make from {0}, flipped", "「{0}」を左右反転して作る"},
    {MESSAGE(page_mirror_confirm),
     "The {0} frames, flipped left to right, become the {1} frames, and replace these files:",
     "「{0}」のフレームを左右反転して「{1}"
     "」のフレームを作ります。次のファイルが置き換えられます。"},
    {MESSAGE(page_mirror_confirm_none),
     "The {0} frames, flipped left to right, become the {1} frames.",
     "「{0}」のフレームを左右反転して「{1}」のフレームを作ります。"},
    {MESSAGE(page_replace_yes), "Replace them", "置き換える"},
    {MESSAGE(page_row_confirm), "This picture fills the four {0} frames, and replaces these files:",
     "この画像で「{0}」の4フレームを作ります。次のファイルが置き換えられます。"},
    {MESSAGE(page_row_confirm_none), "This picture fills the four {0} frames.",
     "この画像で「{0}」の4フレームを作ります。"},
    {MESSAGE(page_not_a_strip),
     "Not a strip of the four {0} frames:", "「{0}」の4フレームを並べた画像ではありません:"},
    {MESSAGE(page_palette_title), "Palette", "パレット"},
    {MESSAGE(page_palette_hint),
     "Gives every frame the same palette, so that colours cannot drift between frames. Every pixel "
     "keeps its colour.",
     "すべてのフレームのパレットを同じにして、フレームごとに色がずれないようにします。ピクセルの色"
     "は変わりません。"},
    {MESSAGE(page_palette), "Give the frames one palette", "パレットを統一する"},
    {MESSAGE(page_petpack_says), "petpack's own message:", "petpack のメッセージ:"},
    {MESSAGE(page_json_alone),
     "{0} is an Aseprite sheet's JSON: drop it together with the picture it names.",
     "{0} は Aseprite のシートの JSON です。JSON に書かれた画像と一緒にドロップしてください。"},
    {MESSAGE(page_json_picture_missing),
     "{0} names the picture {1}, which was not dropped with it: drop the two together.",
     "{0} に書かれた画像 {1} が一緒にドロップされていません。2つを一緒にドロップしてください。"},

    {MESSAGE(petpack_usage),
     "petpack {0}: packs a desktop pet\n\nUsage: petpack\n\nRun it in the pet's folder, which "
     "holds the template org.bin and the twenty frame\nimages f01.bmp-f04.bmp, r01.bmp-r04.bmp, "
     "l01.bmp-l04.bmp, b01.bmp-b04.bmp and\nf11.bmp-f14.bmp: it writes the pet data file pet.ZRV "
     "there, and prints nothing when\nall went well. A frame that the pet will show wrong is named "
     "on standard error;\npetkit check says more.\n\n  -h, --help, /?  show this help\n  --version "
     "      show the version",
     "petpack {0}: デスクトップペットの pet.ZRV を作成します\n\n使い方: "
     "petpack\n\nペットのフォルダーで実行してください。フォルダーにはテンプレート org.bin "
     "と、20枚のフレーム画像\nf01.bmp〜f04.bmp、r01.bmp〜r04.bmp、l01.bmp〜l04.bmp、b01.bmp〜b04."
     "bmp、f11.bmp〜f14.bmp\nが必要です。ペットデータファイル pet.ZRV "
     "を書き出し、うまくいけば何も表示しません。\nペットで正しく表示されないフレームは標準エラー出"
     "力に表示します。詳しくは petkit check で確認してください。\n\n  -h, --help, /?  "
     "このヘルプを表示します\n  --version       バージョンを表示します"},
    {MESSAGE(press_any_key), "Press any key to close this window.",
     "何かキーを押すと、このウィンドウを閉じます。"},
    {MESSAGE(pack_warning_frame),
     "{0}: {1}; the pet will show this frame wrong. petkit check says more.",
     "{0}: {1}。ペットではこのフレームが正しく表示されません。詳しくは petkit check "
     "で確認してください。"},
    {MESSAGE(pack_warning_template), "{0}: {1}. petkit check says more.",
     "{0}: {1}。詳しくは petkit check で確認してください。"},
    {MESSAGE(page_pack_warning_frame),
     "{0}: {1}; the pet will show this frame wrong. The frame's verdict says more.",
     "{0}: "
     "{1}"
     "。ペットではこのフレームが正しく表示されません。詳しくはこのフレームの表示を見てください。"},
    {MESSAGE(page_pack_warning_template), "{0}: {1}. The template's verdict says more.",
     "{0}: {1}。詳しくはテンプレートの表示を見てください。"},
    {MESSAGE(petpack_template_missing), "org.binがありません。", "org.binがありません。"},
    {MESSAGE(petpack_output_unavailable), "OUT FILE OPEN ERROR", "OUT FILE OPEN ERROR"},
    {MESSAGE(petpack_template_malformed), "org.bin FORMAT ERROR", "org.bin FORMAT ERROR"},
    {MESSAGE(petpack_frame_missing), "画像ファイルの{0}番目がありません。",
     "画像ファイルの{0}番目がありません。"},
    {MESSAGE(petpack_write_failed), "OUT FILE WRITE ERROR", "OUT FILE WRITE ERROR"},

    {MESSAGE(studio_no_template),
     "There is no org.bin here yet: it comes with the pet program; put it in this folder, beside "
     "the frames.",
     "org.bin はまだありません。"
     "org.bin はペットのプログラムに付いています。"
     "このフォルダーに、フレームと並べて置いてください。"},
    {MESSAGE(studio_browser_not_opened),
     "petkit could not open your browser ({0}). Open this address in it: {1}",
     "ブラウザーを開けませんでした（{0}）。このアドレスをブラウザーで開いてください: {1}"},
    {MESSAGE(studio_opener_missing), "{0} is not installed", "{0} がインストールされていません"},
    {MESSAGE(studio_opener_status), "{0} ended with exit status {1}",
     "{0} が終了コード{1}で終了しました"},
    {MESSAGE(studio_opener_signal), "{0} was stopped by signal {1}",
     "{0} がシグナル{1}で停止しました"},
    {MESSAGE(page_title_of), "{0} — petkit studio", "{0} — petkit スタジオ"},
    {MESSAGE(page_background_in_use), "In use: {0}", "使用中の色: {0}"},
    {MESSAGE(page_background_none), "None chosen yet", "まだ選ばれていません"},
    {MESSAGE(page_split_needs_row),
     "holds one direction's four frames: drop it on that direction's row of frames",
     "は1つの向きの4フレームです。フレームの、その向きの行にドロップしてください"},
    {MESSAGE(page_animate_gif_too_many),
     "{0} use {1} colours together, and a GIF frame holds {2}; save an APNG, or choose one "
     "direction under Directions shown",
     "{0} は合わせて{1}色を使っていて、GIF の1コマに入るのは{2}色までです。APNG "
     "で保存するか、「表示する向き」で向きを1つ選んでください"},
};

#undef MESSAGE

// Checked entry by entry rather than assumed. Without it, an Id added to the enumeration but not
// here, or an entry placed out of step, would make entry() return another message's text with no
// warning.
constexpr bool in_order() {
    for (std::size_t i = 0; i < std::size(kCatalog); ++i) {
        // Entry i must carry the Id whose value is i; the first mismatch ends the check as false.
        if (static_cast<std::size_t>(kCatalog[i].id) != i) {
            return false;
        }
    }
    // The loop alone cannot see Ids that follow the last entry. Comparing the table's length with
    // Id::count catches those, and an entry too many at the end as well.
    return std::size(kCatalog) == static_cast<std::size_t>(Id::count);
}
// Evaluated when compiled, so a catalog out of step with Id never builds.
static_assert(in_order(), "the catalog has one entry for each Id, in the order of Id");

// A direct index, valid for every Id below Id::count because of the assertion above; Id::count
// itself names no entry.
const Entry& entry(Id id) { return kCatalog[static_cast<std::size_t>(id)]; }

// Declared ahead because append_value(), defined before it, renders a value that is itself a
// message by calling back into it. The two recurse until they reach a message with no message
// values.
void render_into(const Message& message, Language language, Rendered& out);

// A number in digits, those of five digits and more grouped in threes by
// commas: 5160, 103,329.
std::string grouped(std::int64_t number) {
    // Numbers from -9999 to 9999 stay as they are: 5160 stays 5160, while 10000 becomes 10,000.
    constexpr std::int64_t kGroupedFrom = 10000;
    // std::to_string gives plain decimal digits, with a leading minus sign for negatives and no
    // grouping of its own.
    std::string digits = std::to_string(number);
    if (number < kGroupedFrom && number > -kGroupedFrom) {
        return digits;
    }
    // A minus sign is no digit. Skipping it makes the loop stop one place later for negatives, so
    // no comma ever follows the sign directly.
    const std::size_t first = number < 0 ? 1 : 0;
    // Commas go in from the right, so each insertion moves only characters already grouped, and
    // the next place, three to the left, is still where it was. For 103329, at starts at 6 and a
    // comma goes in at 3, giving 103,329; then at is 3, not more than 3, and the loop ends. For
    // -12345 the loop runs while at is more than 4, which gives -12,345.
    for (std::size_t at = digits.size(); at > first + 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

// The bytes a console that takes no UTF-8 shows a text as: Japanese is
// Shift_JIS there, the encoding of its author texts, and of the text around
// them; a text Shift_JIS cannot hold stays UTF-8.
std::string legacy(std::string_view utf8, Language language) {
    // Text in any other language goes into the legacy form exactly as in UTF-8, whatever
    // characters it holds, including signs such as × in the English catalog.
    if (language != Language::japanese) {
        return std::string(utf8);
    }
    ShiftJis shift_jis = utf8_to_shift_jis(utf8);
    // All or nothing. When any character has no Shift_JIS form, the whole text of this call stays
    // UTF-8, so one converted string never mixes the two encodings.
    return shift_jis.complete() ? std::move(shift_jis.bytes) : std::string(utf8);
}

// Appends value `index` of the message, rendered, to both forms.
void append_value(const Message& message, std::size_t index, Language language, Rendered& out) {
    // A template may name a value the message was not given; that placeholder then adds nothing to
    // either form rather than failing.
    if (index >= message.values.size()) {
        return;
    }
    const Value& v = message.values[index];
    // Each kind fills both forms, so Rendered's UTF-8 and legacy strings grow in step.
    switch (v.kind) {
        // Digits and commas are ASCII, the same bytes in UTF-8 and Shift_JIS, so one string serves
        // both forms without conversion.
        case Value::Kind::number: {
            const std::string digits = grouped(v.number);
            out.utf8 += digits;
            out.legacy += digits;
            break;
        }
        case Value::Kind::text: {
            // Only a value marked quoted gets marks, and they follow the language: corner brackets
            // in Japanese, straight double quotes otherwise. An unquoted value gets empty strings,
            // so the same concatenation serves both cases.
            const char* const open = !v.quoted ? "" : language == Language::japanese ? "「" : "\"";
            const char* const close = !v.quoted ? "" : language == Language::japanese ? "」" : "\"";
            out.utf8 += open + v.text + close;
            // The value's own legacy bytes are used when it carries them; otherwise its text is
            // converted. The marks are converted separately, so a value Shift_JIS cannot hold
            // stays UTF-8 while the brackets around it still become Shift_JIS.
            out.legacy += legacy(open, language) +
                          (v.has_legacy_text ? v.legacy_text : legacy(v.text, language)) +
                          legacy(close, language);
            break;
        }
        // A nested message renders in the same language into the piece its caller opened for it.
        // Only the first element of the value's message is used, so that element must exist.
        case Value::Kind::message:
            render_into(v.message.front(), language, out);
            break;
    }
}

// Template text between values goes through here, so both forms grow together; each call converts
// its own text on its own, all or nothing.
void append(Rendered& out, std::string_view text, Language language) {
    out.utf8 += text;
    out.legacy += legacy(text, language);
}

// A piece of a rendered message: the text's own words, or one of its values.
struct Piece {
    // Both forms of this stretch of output, which join_japanese() trims together and render_into()
    // finally joins in order.
    Rendered text;
    // Set only on a piece that holds one message value and nothing else. Text before and after it
    // sits in pieces of its own, which is how join_japanese() finds the edges of a message value.
    bool message = false;  // a value that is itself a message
};

// Whether a lone space between these two characters is left out: both are
// Japanese (any character beyond ASCII) or digits.
bool joined(char before, char after) {
    // Judged byte by byte on UTF-8, so every byte of any multi-byte character counts, not only
    // Japanese: a corner bracket or × joins too. A digit before the space and the first byte of に
    // after it drop the space; the letter p of .bmp before it keeps the space.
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
    // The first byte of piece i, or '\0' past the last piece or for an empty one. '\0' is neither
    // a digit nor beyond ASCII, so a missing neighbour never joins.
    const auto first = [&pieces](std::size_t i) {
        return i < pieces.size() && !pieces[i].text.utf8.empty() ? pieces[i].text.utf8.front()
                                                                 : '\0';
    };
    // Unlike first(), this has no bounds check. Both callers pass i - 1 only where i is above 0.
    const auto last = [&pieces](std::size_t i) {
        return !pieces[i].text.utf8.empty() ? pieces[i].text.utf8.back() : '\0';
    };
    // Erases one byte at the front or the back, and is only called after that byte was seen to be
    // a space; the space is a single byte in both encodings.
    const auto drop = [](std::string& text, bool front) {
        text.erase(front ? text.begin() : text.end() - 1);
    };
    // Each text piece is judged at both of its ends, the front against the message value before it
    // and the back against the one after it.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Rendered& own_text = pieces[i].text;
        // A message value keeps its own spacing, which its own rendering already settled, and an
        // empty piece has no space to lose.
        if (pieces[i].message || own_text.utf8.empty()) {
            continue;
        }
        // A space right after a message value. The byte after that space is the next byte of this
        // piece or, when the piece is that space alone, the first byte of the next piece. If {0}
        // of pet_summary_problems renders as a frame_subject, it ends in a closing bracket beyond
        // ASCII; に follows, so the space before には goes. A {0} that ends in a letter keeps it.
        if (i > 0 && pieces[i - 1].message && own_text.utf8.front() == ' ') {
            const char after = own_text.utf8.size() > 1 ? own_text.utf8[1] : first(i + 1);
            // Both sides must pass joined(); a space between a message ending in a letter and
            // Japanese text stays.
            if (joined(last(i - 1), after)) {
                drop(own_text.utf8, true);
                drop(own_text.legacy, true);
            }
        }
        // A space right before a message value. The emptiness test is needed: a piece that was
        // only a space may have lost it to the step above, and back() on an empty string is
        // undefined.
        if (i + 1 < pieces.size() && pieces[i + 1].message && !own_text.utf8.empty() &&
            own_text.utf8.back() == ' ') {
            // The byte before the space is the previous byte of this piece or, for a lone space,
            // the last byte of the previous piece, or '\0' at the very start, which never joins.
            const char before = own_text.utf8.size() > 1 ? own_text.utf8[own_text.utf8.size() - 2]
                                                         : (i > 0 ? last(i - 1) : '\0');
            // Dropped only when the byte before the space and the first byte of the message value
            // both count as words.
            if (joined(before, first(i + 1))) {
                drop(own_text.utf8, false);
                drop(own_text.legacy, false);
            }
        }
    }
}

// Renders the message at the end of both forms.
void render_into(const Message& message, Language language, Rendered& out) {
    // Cuts the chosen template into pieces at each message value, filling values as it goes. Only
    // at the end are the pieces laid after whatever out already holds. For split_read_spaced with
    // the message for a 4×5 grid, a gap of 1 and a margin of 8, the pieces are an empty text
    // piece, the message piece "a 4×5 grid of frames", and ", 1 pixel apart and 8 from the edges".
    const Entry& e = entry(message.id);
    const std::string_view text = language == Language::japanese ? e.japanese : e.english;
    // Starts with one text piece, so pieces.back() always exists to append to, even when the
    // template opens with a value.
    std::vector<Piece> pieces(1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        // With no '{' left, or a '{' that no '}' follows, the rest of the template is copied as it
        // stands, that brace included.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            append(pieces.back().text, text.substr(at), language);
            break;
        }
        // The words before the field go in first, possibly none when two fields touch.
        append(pieces.back().text, text.substr(at, open - at), language);
        // {N}, {N|one|many} or {N?one|many}
        const std::string_view field = text.substr(open + 1, close - open - 1);
        // Only the field's first character is read as the index, so a template can name values 0
        // to 9.
        const auto index = static_cast<std::size_t>(field.front() - '0');
        // Whichever of '|' or '?' comes first chooses the form: in {0?has|have} it is the '?', in
        // {0|byte|bytes} the first '|'.
        const std::size_t mark = field.find_first_of("|?");
        if (mark == std::string_view::npos) {
            // A message value gets a marked piece of its own, and a fresh text piece opens after
            // it, keeping the text on both sides apart for join_japanese(). Values of other kinds
            // join the current text piece, so the spacing beside them is never trimmed.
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
            // The words after the mark split at the first '|'. The first word is taken only for a
            // number value exactly 1; zero, any other count, a missing value or a value of another
            // kind take the second. With no '|' among the words, both substrings are the whole
            // text, since bar + 1 wraps to 0.
            const std::string_view words = field.substr(mark + 1);
            const std::size_t bar = words.find('|');
            const bool one = index < message.values.size() &&
                             message.values[index].kind == Value::Kind::number &&
                             message.values[index].number == 1;
            // The '|' form prints the number and a space before the word, the '?' form only the
            // word. folder_problems with 1 and 3 renders "1 of 3 inputs has problems"; with 2 and
            // 3 it renders "2 of 3 inputs have problems".
            if (field[mark] == '|') {
                append_value(message, index, language, pieces.back().text);
                append(pieces.back().text, " ", language);
            }
            append(pieces.back().text, one ? words.substr(0, bar) : words.substr(bar + 1),
                   language);
        }
        // Scanning resumes after the closing brace, so text between fields is copied once and in
        // order.
        at = close + 1;
    }
    // Only Japanese texts are trimmed; English keeps every space its template sets.
    if (language == Language::japanese) {
        join_japanese(pieces);
    }
    // Appends rather than assigns, so a nested message's text follows its parent's text so far,
    // inside the piece the parent opened for it.
    for (const Piece& piece : pieces) {
        out.utf8 += piece.text.utf8;
        out.legacy += piece.text.legacy;
    }
}

// What the page says in place of a line that sends the reader to a console:
// the same finding, pointing at the page's own controls.
struct PageWords {
    // The id a console finding carries and the id of its page counterpart. The values carry over
    // unchanged, so the page text must read them at the same indices.
    Id console;
    Id page;
};
// on_page() looks ids up here. Two console ids share a page id: missing_with_picture and
// missing_with_drawing both become page_missing_with_picture, which names only value 0. No page id
// here is also a console id, so each message is swapped at most once.
constexpr PageWords kOnPage[] = {
    {Id::pack_warning_frame, Id::page_pack_warning_frame},
    {Id::pack_warning_template, Id::page_pack_warning_template},
    {Id::missing_with_picture, Id::page_missing_with_picture},
    {Id::split_needs_row, Id::page_split_needs_row},
    {Id::animate_gif_too_many, Id::page_animate_gif_too_many},
    {Id::missing_with_drawing, Id::page_missing_with_picture},
};

}  // namespace

// 128 bytes is only a starting capacity for each form; a longer message grows past it as any
// string does.
Rendered render(const Message& message, Language language) {
    constexpr std::size_t kLine = 128;
    Rendered out;
    out.utf8.reserve(kLine);
    out.legacy.reserve(kLine);
    render_into(message, language, out);
    return out;
}

// Returns, in catalog order, each entry whose key begins with prefix, paired with its template in
// the chosen language. Placeholders are left in and no value is filled. An empty prefix returns
// every entry, none included.
std::vector<std::pair<std::string, std::string>> words_with_prefix(std::string_view prefix,
                                                                   Language language) {
    std::vector<std::pair<std::string, std::string>> words;
    for (const Entry& e : kCatalog) {
        const std::string_view key = e.key;
        // substr stops at the key's end, so a key shorter than the prefix simply fails to match.
        if (key.substr(0, prefix.size()) == prefix) {
            words.emplace_back(key, language == Language::japanese ? e.japanese : e.english);
        }
    }
    return words;
}

// Valid for each Id below Id::count, as entry() is; the key is the spelling of the Id's own name.
std::string_view key(Id id) { return entry(id).key; }

// Takes the message by value and returns the changed copy. An id in the console column of kOnPage
// is swapped for its page id, and any other id is kept.
Message on_page(Message message) {
    for (const PageWords& words : kOnPage) {
        if (message.id == words.console) {
            message.id = words.page;
        }
    }
    // Nested messages are rewritten as well, depth first, so a console finding inside another
    // message also points at the page's own controls. Only each value's first message is visited.
    for (Value& v : message.values) {
        if (v.kind == Value::Kind::message) {
            v.message.front() = on_page(v.message.front());
        }
    }
    return message;
}

}  // namespace messages
