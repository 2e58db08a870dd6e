// The catalog: each message's key and its text in English and in Japanese,
// UTF-8 both. glossary.md beside it fixes the words for the things named.
#include <array>
#include <cstddef>

#include "messages/message.hpp"

namespace messages {
namespace {

struct Entry {
    Id id;
    const char* key;  // stable, for the studio's page
    const char* english;
    const char* japanese;
};

constexpr Entry kCatalog[] = {
    {Id::none, "none", "", ""},
    {Id::text, "text", "{0}", "{0}"},

    {Id::verdict_ok, "verdict.ok", "OK   ", "OK   "},
    {Id::verdict_bad, "verdict.bad", "BAD  ", "NG   "},
    {Id::report_line, "report.line", "{0}{1}: {2}", "{0}{1}: {2}"},
    {Id::subject_finding, "subject.finding", "{0}: {1}", "{0}: {1}"},
    {Id::frame_subject, "subject.frame", "{0} (frame {1})", "{0}（フレーム{1}）"},
    {Id::pet_frame_subject, "subject.pet_frame", "{0} frame {1} ({2})", "{0} のフレーム{1}（{2}）"},
    {Id::name_predicate, "name.predicate", "{0} {1}", "{0} {1}"},
    {Id::coloured, "coloured", "{0}{1}{2}", "{0}{1}{2}"},
    {Id::hint_line, "hint", "     {0}", "     {0}"},
    {Id::list_more, "list.more", "{0}, {1}", "{0}、{1}"},
    {Id::list_last, "list.last", "{0} and {1}", "{0} と {1}"},

    {Id::file_missing, "file.missing", "missing", "ありません"},
    {Id::file_folder, "file.folder", "a folder, not a file", "ファイルではなくフォルダーです"},
    {Id::file_not_regular, "file.not_regular", "not a regular file",
     "通常のファイルではありません"},
    {Id::file_link_refused, "file.link_refused",
     "a link in a shared folder that another user made, which petkit does not follow",
     "共有フォルダーにある他のユーザーが作ったリンクで、petkit はたどりません"},
    {Id::file_unreadable, "file.unreadable", "cannot be read", "読み込めません"},
    {Id::is_missing, "file.is_missing", "is missing", "がありません"},
    {Id::is_folder, "file.is_folder", "is a folder, not a file",
     "はファイルではなくフォルダーです"},
    {Id::is_not_regular, "file.is_not_regular", "is not a regular file",
     "は通常のファイルではありません"},
    {Id::is_link_refused, "file.is_link_refused",
     "is a link in a shared folder that another user made, which petkit does not follow",
     "は共有フォルダーにある他のユーザーが作ったリンクで、petkit はたどりません"},
    {Id::is_unreadable, "file.is_unreadable", "cannot be read", "を読み込めません"},

    {Id::fault_with_need, "fault.with_need", "{0}; {1}", "{0}。{1}"},
    {Id::fault_signature, "fault.signature", "signature {0}", "先頭の識別子が {0} です"},
    {Id::fault_info_header_size, "fault.info_header_size", "information header of {0} bytes{1}",
     "情報ヘッダーが {0} バイト{1} です"},
    {Id::fault_width, "fault.width", "width {0}", "幅が {0} です"},
    {Id::fault_height, "fault.height", "height {0}", "高さが {0} です"},
    {Id::fault_top_down, "fault.top_down", "height {0}: rows stored top-down",
     "高さが {0} です（行が上から下へ並んでいます）"},
    {Id::fault_planes, "fault.planes", "{0} planes", "プレーン数が {0} です"},
    {Id::fault_bits_per_pixel, "fault.bits_per_pixel", "{0} bits per pixel",
     "{0} ビット/ピクセルです"},
    {Id::fault_compression, "fault.compression", "compression {0}{1}", "圧縮方式が {0}{1} です"},
    {Id::fault_colour_count, "fault.colour_count", "colour table of {0} colours",
     "カラーテーブルが {0} 色です"},
    {Id::fault_pixel_offset, "fault.pixel_offset", "pixel data at byte {0}",
     "ピクセルデータが {0} バイト目から始まります"},
    {Id::fault_file_size, "fault.file_size", "{0|byte|bytes}", "{0} バイトです"},
    {Id::need_signature, "need.signature", "a bitmap begins with \"BM\"",
     "ビットマップは \"BM\" で始まります"},
    {Id::need_info_header_size, "need.info_header_size", "a frame needs {0} (BITMAPINFOHEADER)",
     "フレームは {0} バイト（BITMAPINFOHEADER）です"},
    {Id::need_width, "need.width", "a frame needs {0}", "フレームは {0} です"},
    {Id::need_height, "need.height", "a frame needs {0}", "フレームは {0} です"},
    {Id::need_bottom_up, "need.bottom_up", "a frame needs {0} (rows bottom-up)",
     "フレームは {0}（行は下から上へ）です"},
    {Id::need_planes, "need.planes", "a frame needs {0}", "フレームは {0} です"},
    {Id::need_bits_per_pixel, "need.bits_per_pixel", "a frame needs {0} ({1} colours)",
     "フレームは {0}（{1} 色）です"},
    {Id::need_compression, "need.compression", "a frame needs 0 (none)",
     "フレームは 0（圧縮なし）です"},
    {Id::need_colour_count, "need.colour_count", "a frame needs all {0} (colour count 0 or {0})",
     "フレームは {0} 色すべてです（色数 0 または {0}）"},
    {Id::need_pixel_offset, "need.pixel_offset",
     "a frame has it at {0}, after the whole colour table",
     "フレームではカラーテーブル全体の後の {0} バイト目からです"},
    {Id::need_file_size, "need.file_size",
     "a frame needs {0} (petpack packs 00 bytes for the rest)",
     "フレームは {0} バイトです（足りない分は petpack が 00 で埋めます）"},
    {Id::frame_good, "frame.good", "{0}×{1}, {2} bits per pixel, {3} colours, rows bottom-up",
     "{0}×{1}、{2} ビット/ピクセル、{3} 色、行は下から上へ"},
    {Id::frame_good_with_tail, "frame.good_with_tail",
     "{0}; the {1|byte|bytes} after byte {2} are not packed",
     "{0}（{2} バイト目より後の {1} バイトは使われません）"},

    {Id::template_good, "template.good",
     "header {0|byte|bytes}, author text {1} ({2|byte|bytes}), then the prefix run of {3} bytes",
     "ヘッダー {0} バイト、作者名 {1}（{2} バイト）、続いてフレーム前置部 {3} バイト"},
    {Id::template_no_marker, "template.no_marker", "no marker \"AUTHOR\"; petpack refuses it",
     "目印 \"AUTHOR\" がありません。petpack はこのテンプレートを使えません"},
    {Id::template_no_terminator, "template.no_terminator",
     "the author text has no end (no 00 byte after the marker \"AUTHOR\"); petpack refuses it",
     "作者名に終わりがありません（目印 \"AUTHOR\" の後に 00 のバイトがありません）。petpack "
     "はこのテンプレートを使えません"},
    {Id::template_unreadable, "template.unreadable", "cannot be read; petpack refuses it",
     "読み込めません。petpack はこのテンプレートを使えません"},
    {Id::template_short_prefix_run, "template.short_prefix_run",
     "only {0|byte|bytes} {0?follows|follow} the author text; the prefix run needs {1}, so frame "
     "prefixes {2} to {3} would be made up with 00 bytes",
     "作者名の後に {0} バイトしかありません。フレーム前置部には {1} "
     "バイト必要なので、フレーム前置部 "
     "{2}〜{3} は 00 のバイトで補われます"},
    {Id::folder_good, "folder.good", "all {0} inputs are good", "入力 {0} 個はすべて正常です"},
    {Id::folder_problems, "folder.problems", "{0} of {1} inputs {0?has|have} problems",
     "入力 {1} 個のうち {0} 個に問題があります"},

    {Id::pet_good, "pet.good",
     "header {0|byte|bytes}, author text {1} ({2|byte|bytes}), then {3} frame records",
     "ヘッダー {0} バイト、作者名 {1}（{2} バイト）、続いてフレームレコード {3} 個"},
    {Id::pet_no_marker, "pet.no_marker", "no marker \"AUTHOR\": no pet data file",
     "目印 \"AUTHOR\" がありません。ペットデータファイルではありません"},
    {Id::pet_no_terminator, "pet.no_terminator",
     "the author text has no end (no 00 byte after the marker \"AUTHOR\"): no pet data file",
     "作者名に終わりがありません（目印 \"AUTHOR\" の後に 00 のバイトがありません）。"
     "ペットデータファイルではありません"},
    {Id::pet_unreadable, "pet.unreadable", "cannot be read: no pet data file",
     "読み込めません。ペットデータファイルではありません"},
    {Id::pet_short, "pet.short",
     "{0} bytes; with its lead of {1} bytes a pet has {2} ({3|byte|bytes} short)",
     "{0} バイトです。先頭部が {1} バイトのペットは {2} バイトです（{3} バイト不足）"},
    {Id::pet_over, "pet.over",
     "{0} bytes; with its lead of {1} bytes a pet has {2} ({3|byte|bytes} over)",
     "{0} バイトです。先頭部が {1} バイトのペットは {2} バイトです（{3} バイト超過）"},
    {Id::pet_frame_cut, "pet.frame_cut", "the file ends before it",
     "ファイルがこのフレームより前で終わっています"},
    {Id::pet_summary_good, "pet.summary_good", "{0}: a good pet", "{0}: 正常なペットです"},
    {Id::pet_summary_problems, "pet.summary_problems", "{0}: {1|problem|problems}",
     "{0}: 問題が {1} 件あります"},

    {Id::reason_missing, "reason.missing", "it is missing", "見つかりません"},
    {Id::reason_folder_in_the_way, "reason.folder_in_the_way", "a folder is in the way",
     "同じ名前のフォルダーがあります"},
    {Id::reason_not_regular, "reason.not_regular",
     "it is a device, a FIFO or a socket, not a regular file",
     "デバイス、FIFO またはソケットで、通常のファイルではありません"},
    {Id::reason_not_folder, "reason.not_folder", "a file is where a folder belongs",
     "フォルダーのあるべき所にファイルがあります"},
    {Id::reason_exists, "reason.exists", "it is already there (--force replaces it)",
     "すでにあります（--force を付けると置き換えます）"},
    {Id::reason_link_refused, "reason.link_refused",
     "it is a link in a shared folder that another user made, which petkit does not follow",
     "共有フォルダーにある他のユーザーが作ったリンクで、petkit はたどりません"},
    {Id::reason_busy, "reason.busy", "another program holds it open",
     "ほかのプログラムが開いています"},
    {Id::reason_changed, "reason.changed", "a file it was read from changed meanwhile",
     "読み込み中に元のファイルが変わりました"},
    {Id::reason_no_folder, "reason.no_folder", "no such folder", "フォルダーがありません"},
    {Id::reason_disk_full, "reason.disk_full", "the disk is full", "ディスクがいっぱいです"},
    {Id::reason_too_large, "reason.too_large", "the file would be too large",
     "ファイルが大きくなりすぎます"},
    {Id::reason_not_allowed, "reason.not_allowed", "not allowed (no permission to write it)",
     "書き込む権限がありません"},
    {Id::reason_read_only, "reason.read_only", "the disk is read-only",
     "ディスクが読み取り専用です"},
    {Id::reason_link_loop, "reason.link_loop", "its links go round in a loop",
     "リンクが循環しています"},
    {Id::reason_system, "reason.system", "{0}", "{0}"},
    {Id::cannot_write, "cannot_write", "cannot write {0}: {1}", "{0} を書き込めません: {1}"},

    {Id::cannot_read, "cannot_read", "cannot read {0}: {1}", "{0} を読み込めません: {1}"},
    {Id::cannot_read_file, "cannot_read_file", "cannot read {0}", "{0} を読み込めません"},
    {Id::not_a_pet, "not_a_pet", "{0} is no pet data file: {1}",
     "{0} はペットデータファイルではありません: {1}"},
    {Id::reason_no_marker, "reason.no_marker", "no marker \"AUTHOR\"",
     "目印 \"AUTHOR\" がありません"},
    {Id::reason_no_terminator, "reason.no_terminator", "the author text has no end",
     "作者名に終わりがありません"},
    {Id::reason_size, "reason.size", "{0} bytes, where its lead of {1} bytes makes {2}",
     "{0} バイトです（先頭部が {1} バイトなら {2} バイトのはずです）"},
    {Id::unpack_not_folder, "unpack.not_folder", "cannot unpack into {0}: not a folder",
     "{0} に展開できません: フォルダーではありません"},
    {Id::unpack_exists, "unpack.exists", "{0} already holds {1}; --force replaces them",
     "{0} にはすでに {1} があります。--force を付けると置き換えます"},
    {Id::unpack_failed, "unpack.failed", "cannot write {0}: {1}; nothing was changed",
     "{0} を書き込めません: {1}。何も変更していません"},
    {Id::unpack_failed_replaced, "unpack.failed_replaced",
     "cannot write {0}: {1}; {2} were replaced already, and the files this run made are removed",
     "{0} を書き込めません: {1}。{2} "
     "はすでに置き換えました。この実行で作ったファイルは削除しました"},
    {Id::unpack_failed_kept, "unpack.failed_kept",
     "cannot write {0}: {1}; {2}, made by this run, could not be removed again",
     "{0} を書き込めません: {1}。この実行で作った {2} を削除できませんでした"},
    {Id::unpack_failed_replaced_kept, "unpack.failed_replaced_kept",
     "cannot write {0}: {1}; {2} were replaced already, and {3}, made by this run, could not be "
     "removed again",
     "{0} を書き込めません: {1}。{2} はすでに置き換えました。この実行で作った {3} "
     "を削除できませんでした"},
    {Id::unpacked, "unpacked", "unpacked {0} into {1}: {2} and {3|frame image|frame images}",
     "{0} を {1} に展開しました: {2} とフレーム画像 {3} 個"},
    {Id::unpack_not_recovered, "unpack.not_recovered",
     "the pet ends before the records of {0}: they were not written",
     "ペットが {0} のレコードの前で終わっているため、これらは書いていません"},
    {Id::unpack_prefixes_made_up, "unpack.prefixes_made_up",
     "the pet ends before the frame prefixes of {0}: {1} holds 00 bytes in their place",
     "ペットが {0} のフレーム前置部の前で終わっているため、{1} ではその所を 00 で埋めています"},
    {Id::unpack_tail_left_out, "unpack.tail_left_out",
     "the {0|byte|bytes} after the twenty records were left out",
     "20 個のレコードの後の {0} バイトは使っていません"},
    {Id::hint_salvage, "hint.salvage", "petkit unpack {0} --salvage unpacks it as far as it goes",
     "petkit unpack {0} --salvage で、残っている所まで展開できます"},
    {Id::hint_remake, "hint.remake", "to make a frame of it: petkit frame {0} --force",
     "フレームに作り直すには: petkit frame {0} --force"},
    {Id::hint_make_frame, "hint.make_frame", "petkit frame {0} makes a frame image of it",
     "petkit frame {0} でフレーム画像にできます"},
    {Id::check_picture, "check.picture", "a picture, not a frame image, template or pet data file",
     "画像です。フレーム画像、テンプレート、ペットデータファイルのどれでもありません"},
    {Id::missing_with_picture, "check.missing_with_picture",
     "missing; petkit frame {0} makes it from the picture beside it",
     "ありません。petkit frame {0} で隣の画像から作れます"},

    {Id::frame_made, "frame.made", "{0}: a frame from {1}, {2}",
     "{0}: {1} からフレームを作りました（{2}）"},
    {Id::how_indices_kept, "frame.how_indices_kept",
     "palette of {0|colour|colours} and its indices kept",
     "{0} 色のパレットと色番号をそのまま使用"},
    {Id::how_colours, "frame.how_colours", "{0|colour|colours}", "{0} 色"},
    {Id::how_reduced, "frame.how_reduced", "reduced from {0|colour|colours} to {1}",
     "{0} 色を {1} 色に減色"},
    {Id::picture_run_length, "picture.run_length",
     "is a run-length compressed bitmap, which petkit cannot read; save it uncompressed",
     "はランレングス圧縮のビットマップで、petkit では読めません。圧縮なしで保存してください"},
    {Id::picture_unknown, "picture.unknown",
     "is not a picture petkit can read (PNG, BMP, GIF, TGA or PNM)",
     "は petkit が読める画像ではありません（PNG、BMP、GIF、TGA、PNM）"},
    {Id::picture_size, "picture.size", "is {0}×{1}; a frame is {2}×{3}",
     "は {0}×{1} です。フレームは {2}×{3} です"},
    {Id::picture_undecodable, "picture.undecodable", "is damaged and cannot be read ({0})",
     "は壊れていて読めません（{0}）"},
    {Id::picture_see_through, "picture.see_through",
     "has {0|pixel|pixels} that {0?is|are} not opaque, and petkit cannot know what shows "
     "through {0?it|them}: name the colour of the pet's background with --background RRGGBB; it "
     "becomes palette entry 0 of the frame",
     "には不透明でないピクセルが {0} 個あり、その後ろに何が見えるか petkit にはわかりません。"
     "ペットの背景の色を --background RRGGBB で指定してください。その色がフレームのパレット 0 "
     "番になります"},
    {Id::picture_too_large, "picture.too_large",
     "is {0}×{1}; petkit reads pictures of at most {2}×{2}",
     "は {0}×{1} です。petkit が読める画像は {2}×{2} までです"},
    {Id::picture_file_too_large, "picture.file_too_large",
     "is too large a file to be a picture of a pet",
     "はペットの画像にしては大きすぎるファイルです"},
    {Id::picture_jpeg, "picture.jpeg",
     "is a JPEG: a JPEG blurs the colours of a small drawing; save it as PNG",
     "は JPEG です。JPEG は小さな絵の色をにじませます。PNG で保存してください"},
    {Id::picture_sixteen_bit, "picture.sixteen_bit",
     "has 16 bits a channel, which petkit does not read; save it with 8",
     "は 1 チャンネル 16 ビットで、petkit では読めません。8 ビットで保存してください"},
    {Id::picture_bad_data, "picture.bad_data",
     "holds more image data than its size needs: it is damaged",
     "は大きさに合わない画像データを含んでいます。ファイルが壊れています"},
    {Id::picture_cut_short, "picture.cut_short",
     "holds less image data than its size needs: it is cut short",
     "には大きさに足りるだけの画像データがありません。ファイルが途中で切れています"},
    {Id::picture_bad_index, "picture.bad_index",
     "has pixels of colours its colour table does not hold: it is damaged",
     "にはカラーテーブルにない色のピクセルがあります。ファイルが壊れています"},
    {Id::picture_damaged, "picture.damaged", "holds image data that cannot be read: it is damaged",
     "の画像データは読み取れません。ファイルが壊れています"},
    {Id::picture_above_largest, "picture.above_largest",
     "has values above its largest value, {0}: it is damaged",
     "には最大値 {0} を超える値があります。ファイルが壊れています"},
    {Id::picture_bmp_gap, "picture.bmp_gap",
     "is a bitmap with a gap between its colour table and its pixels, which petkit cannot read; "
     "save it again",
     "はカラーテーブルとピクセルの間にすき間があるビットマップで、petkit "
     "は読めません。保存し直してください"},
    {Id::picture_tga_map_start, "picture.tga_map_start",
     "is a TGA whose colour map does not start at entry 0, which petkit cannot read; save it "
     "again",
     "はカラーマップが 0 番から始まらない TGA で、petkit は読めません。保存し直してください"},
    {Id::picture_os2_table, "picture.os2_table",
     "is an OS/2 bitmap whose last colours petkit cannot read; save it as a Windows bitmap",
     "は OS/2 形式のビットマップで、petkit はその最後の色を読めません。Windows 形式のビットマップで"
     "保存してください"},
    {Id::picture_not_enlargement, "picture.not_enlargement",
     "is not a picture enlarged {0}×: its block at frame pixel ({1}, {2}) is not one colour",
     "は {0} 倍に拡大した画像ではありません。フレームのピクセル ({1}, {2}) に当たる部分が 1 "
     "色ではありません"},
    {Id::how_enlarged, "frame.how_enlarged", "{0}×{1}, read as {2}×{3} enlarged {4}×, {5}",
     "{0}×{1} を {4} 倍に拡大した {2}×{3} として読み込み、{5}"},
    {Id::how_first_frame, "frame.how_first_frame",
     "the first of the animated GIF's {0} frames, {1}",
     "アニメーション GIF の {0} コマのうち最初のコマ、{1}"},
    {Id::frame_cannot_write, "frame.cannot_write", "{0}: cannot write {1}",
     "{0}: {1} を書き込めません"},

    {Id::frame_output_needs_one, "frame.output_needs_one",
     "-o names the frame of one picture; give one picture with it",
     "-o は 1 つの画像のフレームに名前を付けます。画像を 1 つだけ指定してください"},
    {Id::frame_two_sources, "frame.two_sources",
     "{0} and {1} would both make {2}; give one of them",
     "{0} と {1} はどちらも {2} になります。どちらか一方を指定してください"},
    {Id::frame_would_replace, "frame.would_replace",
     "{0} {1?is|are} already there; --force replaces {1?it|them}",
     "{0} はすでにあります。--force を付けると置き換えます"},

    {Id::shape_grid, "split.shape_grid", "a {0}×{1} grid of frames", "{0}×{1} に並べたフレーム"},
    {Id::shape_row, "split.shape_row", "a strip of {0} frames side by side",
     "横に並べた {0} 個のフレーム"},
    {Id::shape_column, "split.shape_column", "a strip of {0} frames one above the other",
     "縦に並べた {0} 個のフレーム"},
    {Id::shape_sheet, "split.shape_sheet", "a sheet petkit sheet drew",
     "petkit sheet で描いたシート"},
    {Id::split_shape, "split.shape",
     "is {0}×{1}; petkit split reads a grid of 4 frames across and 5 down ({2}×{3}), a strip of "
     "the 20 frames ({4}×{5} or {5}×{4}), or a sheet petkit sheet drew ({6}×{7}), each perhaps "
     "enlarged a whole number of times",
     "は {0}×{1} です。petkit split が読めるのは、横 4 個・縦 5 個に並べたフレーム（{2}×{3}）、20 "
     "個のフレームを一列に並べたもの（{4}×{5} または {5}×{4}）、petkit sheet "
     "で描いたシート（{6}×{7}）"
     "と、それぞれを整数倍に拡大したものです"},
    {Id::split_read, "split.read", "{0}", "{0}"},
    {Id::split_read_enlarged, "split.read_enlarged", "{0}, enlarged {1}×", "{0}（{1} 倍に拡大）"},
    {Id::split_written, "split.written", "split {0} into {1}: {2} frame images from {3}",
     "{0} を {1} に分けました: {3} からフレーム画像 {2} 個"},

    {Id::split_part, "split.part", "{0}, at {1}, {2}", "{0} の {1} の部分{2}"},
    {Id::split_crossed_out, "split.crossed_out",
     "is still crossed out: the sheet had no good frame there; draw one over it",
     "は×印のままです（シートを描いたとき正しいフレームがありませんでした）。上にフレームを描いてく"
     "ださい"},

    {Id::sheet_crossed_out, "sheet.crossed_out", "{0}; drawn crossed out",
     "{0}（×印で描きました）"},
    {Id::sheet_no_source, "sheet.no_source", "{0}: {1}; no sheet written",
     "{0}: {1}。シートは書いていません"},
    {Id::neither_folder_nor_pet, "neither_folder_nor_pet", "neither a folder nor a pet data file",
     "フォルダーでもペットデータファイルでもありません"},
    {Id::sheet_cannot_write, "sheet.cannot_write", "cannot write {0}", "{0} を書き込めません"},
    {Id::sheet_written, "sheet.written", "wrote {0}: {1} frames, {2} to a row, at scale {3}",
     "{0} を書きました: フレーム {1} 個、1 行に {2} 個、倍率 {3}"},
    {Id::sheet_written_some, "sheet.written_some",
     "wrote {0}: {1} of {2} frames, {3} crossed out, {4} to a row, at scale {5}",
     "{0} を書きました: フレーム {2} 個のうち {1} 個（{3} 個は×印）、1 行に {4} 個、倍率 {5}"},
    {Id::sheet_not_png, "sheet.not_png",
     "{0}: petkit sheet writes a PNG; give a name that ends in .png",
     "{0}: petkit sheet は PNG を書きます。.png で終わる名前を指定してください"},

    {Id::author_shown, "author.shown", "{0}: author text {1} ({2|byte|bytes})",
     "{0}: 作者名 {1}（{2} バイト）"},
    {Id::author_set, "author.set", "{0}: author text set to {1} ({2|byte|bytes})",
     "{0}: 作者名を {1} にしました（{2} バイト）"},
    {Id::author_no_text, "author.no_text",
     "{0} has no author text to change: no marker \"AUTHOR\" and 00 byte after it",
     "{0} には変更できる作者名がありません（目印 \"AUTHOR\" とその後の 00 のバイトがありません）"},
    {Id::author_control, "author.control", "an author text cannot hold a control character ({0})",
     "作者名に制御文字（{0}）は使えません"},
    {Id::author_not_shift_jis, "author.not_shift_jis",
     "\"{0}\" ({1}) has no Shift_JIS form, and the author text is Shift_JIS",
     "「{0}」（{1}）は Shift_JIS にない文字です。作者名は Shift_JIS で書かれます"},
    {Id::author_not_utf8, "author.not_utf8",
     "the text holds {0}, which is not UTF-8: give the text as your terminal shows it",
     "文字列に UTF-8 でないバイト {0} があります。端末に表示されるとおりに入力してください"},

    {Id::help_petkit, "help.petkit",
     "petkit: checks petpack's inputs, takes pets apart, makes frames, sheets and author texts",
     "petkit: petpack の入力を確かめ、ペットを展開し、フレーム・シート・作者名を作ります"},
    {Id::help_help, "help.help", "show this help", "このヘルプを表示します"},
    {Id::help_version, "help.version", "show the version", "バージョンを表示します"},
    {Id::help_lang, "help.lang", "the language to speak: ja (Japanese) or en (English)",
     "表示する言語: ja（日本語）または en（英語）"},
    {Id::help_help_command, "help.help_command", "Show the help of petkit or of one command",
     "petkit または各コマンドのヘルプを表示します"},
    {Id::help_help_topic, "help.help_topic", "the command", "コマンド"},
    {Id::help_label_usage, "help.label_usage", "Usage", "使い方"},
    {Id::help_label_options_short, "help.label_options_short", "OPTIONS", "オプション"},
    {Id::help_label_positionals, "help.label_positionals", "Positionals", "引数"},
    {Id::help_label_required, "help.label_required", "REQUIRED", "必須"},
    {Id::help_check, "help.check",
     "Check the inputs petpack would read in a folder, or one pet data file, frame image or "
     "template",
     "フォルダー内の petpack の入力、またはペットデータファイル・フレーム画像・テンプレート 1 "
     "つを確かめます"},
    {Id::help_check_path, "help.check_path",
     "a folder (default: the current one), a pet data file, a frame image (.bmp) or a template "
     "(.bin)",
     "フォルダー（省略時は現在のフォルダー）、ペットデータファイル、フレーム画像（."
     "bmp）、テンプレート（.bin）"},
    {Id::help_quiet, "help.quiet", "print only what is wrong, and the sum",
     "問題のある所と集計だけを表示します"},
    {Id::help_unpack, "help.unpack",
     "Write the org.bin and frame images from which petpack rebuilds a pet",
     "petpack がペットを作り直せる org.bin とフレーム画像を書き出します"},
    {Id::help_unpack_pet, "help.unpack_pet", "the pet data file", "ペットデータファイル"},
    {Id::help_unpack_folder, "help.unpack_folder",
     "where to write them (default: the current folder; made if missing)",
     "書き出すフォルダー（省略時は現在のフォルダー。なければ作ります）"},
    {Id::help_force, "help.force", "replace files that are already there",
     "すでにあるファイルを置き換えます"},
    {Id::help_salvage, "help.salvage", "unpack a pet cut short as far as it goes",
     "途中で切れたペットを、残っている所まで展開します"},
    {Id::help_frame, "help.frame", "Turn pictures (PNG, BMP, GIF, TGA, PNM) into frame images",
     "画像（PNG、BMP、GIF、TGA、PNM）をフレーム画像にします"},
    {Id::help_frame_images, "help.frame_images",
     "64×64 pictures, or exact enlargements of them; each gives NAME.bmp beside it",
     "64×64 の画像、またはそれをちょうど整数倍に拡大した画像。それぞれ隣に NAME.bmp を作ります"},
    {Id::help_frame_output, "help.frame_output", "the frame's file, for a single picture",
     "フレームのファイル名（画像が 1 つのとき）"},
    {Id::help_background, "help.background",
     "the colour to lay pixels that are not opaque over, RRGGBB or #RRGGBB; it takes palette "
     "entry 0 of every frame whose palette petkit chooses (a palette picture keeps its own)",
     "不透明でないピクセルの後ろに置く色（RRGGBB または #RRGGBB）。petkit がパレットを決める"
     "フレームではパレット 0 番になります（パレット画像は元のパレットのままです）"},
    {Id::help_split, "help.split",
     "Write the twenty frame images of one picture that holds them all: a 4×5 grid, a strip, or "
     "a sheet",
     "全フレームを含む 1 枚の画像（4×5 の並び、一列、シート）から 20 "
     "個のフレーム画像を書き出します"},
    {Id::help_split_sheet, "help.split_sheet", "the picture", "画像"},
    {Id::help_split_folder, "help.split_folder",
     "where to write them (default: the current folder; made if missing)",
     "書き出すフォルダー（省略時は現在のフォルダー。なければ作ります）"},
    {Id::help_sheet, "help.sheet",
     "Draw the twenty frames of a folder or a pet into one PNG picture",
     "フォルダーまたはペットの 20 個のフレームを 1 枚の PNG 画像に描きます"},
    {Id::help_sheet_source, "help.sheet_source", "a folder of frame images, or a pet data file",
     "フレーム画像のフォルダー、またはペットデータファイル"},
    {Id::help_sheet_out, "help.sheet_out", "the PNG picture to write", "書き出す PNG 画像"},
    {Id::help_sheet_scale, "help.sheet_scale", "how many times their size, 1 to 16 (default 2)",
     "拡大する倍率、1〜16（省略時は 2）"},
    {Id::help_author, "help.author", "Show the author text of a folder's org.bin, or set it",
     "フォルダーの org.bin の作者名を表示、または変更します"},
    {Id::help_author_folder, "help.author_folder", "the folder (default: the current one)",
     "フォルダー（省略時は現在のフォルダー）"},
    {Id::help_author_set, "help.author_set", "the new author text (made Shift_JIS)",
     "新しい作者名（Shift_JIS にして書きます）"},
    {Id::help_studio, "help.studio", "Open the studio: make, see and pack the pet in your browser",
     "スタジオを開きます: ブラウザーでペットを作り、動きを見て、まとめます"},
    {Id::help_studio_folder, "help.studio_folder", "the pet's folder (default: the current one)",
     "ペットのフォルダー（省略時は現在のフォルダー）"},
    {Id::help_studio_no_open, "help.studio_no_open",
     "only print the studio's address; open no browser",
     "スタジオのアドレスを表示するだけで、ブラウザーは開きません"},
    {Id::usage_colour, "usage.colour", "a colour is six hexadecimal digits, RRGGBB or #RRGGBB",
     "色は 16 進数 6 桁で指定します（RRGGBB または #RRGGBB）"},
    {Id::usage_scale, "usage.scale", "wants a whole number from {0} to {1}",
     "{0} から {1} までの整数で指定します"},
    {Id::usage_no_command, "usage.no_command", "petkit has no command \"{0}\"",
     "petkit に \"{0}\" というコマンドはありません"},
    {Id::usage_did_you_mean, "usage.did_you_mean",
     "petkit has no command \"{0}\"; did you mean {1}?",
     "petkit に \"{0}\" というコマンドはありません。{1} のことですか？"},
    {Id::usage_see_help, "usage.see_help",
     "petkit help lists the commands; petkit help COMMAND "
     "tells more of one",
     "petkit help でコマンドの一覧を、petkit help COMMAND で各コマンドの詳細を表示します"},
    {Id::usage_error, "usage.error", "petkit: {0}", "petkit: {0}"},
    // CLI11's own words follow in English.
    {Id::usage_parse_error, "usage.parse_error", "petkit: {0}",
     "petkit: コマンドラインが正しくありません（{0}）"},
    {Id::report_lost, "report_lost", "petkit: cannot write its report: {0}",
     "petkit: 結果を書き出せません: {0}"},

    {Id::studio_started, "console.studio_started", "petkit studio for {0}: {1}",
     "{0} の petkit スタジオ: {1}"},
    {Id::studio_how_to_end, "console.studio_how_to_end",
     "Open that address in your browser; Ctrl-C or the page's Close studio button ends the studio.",
     "ブラウザーでこのアドレスを開いてください。Ctrl-C "
     "またはページの「スタジオを閉じる」で終わります。"},
    {Id::studio_cannot_start, "console.studio_cannot_start", "cannot start the studio: {0}",
     "スタジオを始められません: {0}"},
    {Id::studio_not_a_frame_name, "server.not_a_frame_name",
     "{0} names no frame: name a picture as its frame is named, f01.png to f14.png",
     "{0} はどのフレームの名前でもありません。f01.png〜f14.png "
     "のように、フレームと同じ名前を付けてください"},
    {Id::studio_frame_written, "server.frame_written", "{0}: {1}", "{0}: {1}"},
    {Id::studio_sheet_written, "server.sheet_written", "wrote the 20 frames from {0}",
     "{0} から 20 個のフレームを書きました"},
    {Id::studio_author_written, "server.author_written", "author text set to {0}",
     "作者名を {0} にしました"},
    {Id::studio_pack_done, "server.pack_done", "wrote pet.ZRV: {0} bytes",
     "pet.ZRV を書きました: {0} バイト"},
    {Id::studio_undo_kept, "server.undo_kept",
     "kept as they are now, as they were changed after the studio wrote them: {0}",
     "スタジオが書いた後に変更されているため、今のままにしました: {0}"},
    {Id::studio_too_large_to_keep, "server.too_large_to_keep",
     "{0} is larger than {1} MiB, more than the studio keeps to undo a change; nothing was "
     "changed (petkit in a console can change it)",
     "{0} は {1} MiB "
     "を超えていて、スタジオが元に戻すために覚えておける大きさを超えています。何も変更していません"
     "（コンソールの petkit なら変更できます）"},

    {Id::studio_title, "studio.title", "petkit studio", "petkit スタジオ"},
    {Id::studio_folder, "studio.folder", "Folder", "フォルダー"},
    {Id::studio_drop_hint, "studio.drop_hint",
     "Drop a picture on a frame, pictures named like f01.png anywhere on the page, or a sheet "
     "of all twenty.",
     "画像をフレームの上に、f01.png のような名前の画像をページのどこかに、または 20 "
     "フレームすべてのシートをドロップしてください。"},
    {Id::studio_template, "studio.template", "Template (org.bin)", "テンプレート（org.bin）"},
    {Id::studio_author, "studio.author", "Author text", "作者名"},
    {Id::studio_author_save, "studio.author_save", "Save", "保存"},
    {Id::studio_background, "studio.background", "Background", "背景色"},
    {Id::studio_background_hint, "studio.background_hint",
     "The colour laid under pixels that are not opaque; it becomes palette entry 0. Needed only "
     "for pictures with transparency.",
     "不透明でないピクセルの下に置く色で、パレットの 0 "
     "番になります。透明な部分のある画像にだけ必要です。"},
    {Id::studio_choose, "studio.choose", "Choose a picture", "画像を選ぶ"},
    {Id::studio_missing, "studio.missing", "missing", "ありません"},
    {Id::studio_frames, "studio.frames", "Frames", "フレーム"},
    {Id::studio_row_front, "studio.row_front", "front", "正面"},
    {Id::studio_row_right, "studio.row_right", "right", "右"},
    {Id::studio_row_left, "studio.row_left", "left", "左"},
    {Id::studio_row_back, "studio.row_back", "back", "後ろ"},
    {Id::studio_row_front2, "studio.row_front2", "front 2", "正面 2"},
    {Id::studio_preview, "studio.preview", "Preview", "プレビュー"},
    {Id::studio_preview_note, "studio.preview_note",
     "A preview: each direction's four frames in turn, at the speed you choose. The pet program "
     "keeps its own timing.",
     "プレビューです。各方向の 4 "
     "フレームを選んだ速さで順に表示します。ペットのプログラムでの速さは異なります。"},
    {Id::studio_speed, "studio.speed", "Frames a second", "1 秒あたりのフレーム数"},
    {Id::studio_size, "studio.size", "Size", "大きさ"},
    {Id::studio_pack, "studio.pack", "Pack pet.ZRV", "pet.ZRV にまとめる"},
    {Id::studio_undo, "studio.undo", "Undo", "元に戻す"},
    {Id::studio_nothing_to_undo, "studio.nothing_to_undo", "Nothing to undo",
     "元に戻す変更はありません"},
    {Id::studio_undone, "studio.undone", "Undone:", "元に戻しました:"},
    {Id::studio_close, "studio.close", "Close studio", "スタジオを閉じる"},
    {Id::studio_closed, "studio.closed", "The studio is closed. You may close this page.",
     "スタジオを閉じました。このページを閉じてかまいません。"},
    {Id::studio_sheet_confirm, "studio.sheet_confirm",
     "This picture fills all twenty frames, and replaces these files:",
     "この画像で 20 フレームすべてを作ります。次のファイルを置き換えます:"},
    {Id::studio_sheet_confirm_none, "studio.sheet_confirm_none",
     "This picture fills all twenty frames.", "この画像で 20 フレームすべてを作ります。"},
    {Id::studio_sheet_yes, "studio.sheet_yes", "Fill them", "作る"},
    {Id::studio_sheet_no, "studio.sheet_no", "Cancel", "やめる"},
    {Id::studio_language, "studio.language", "日本語", "English"},
    {Id::studio_working, "studio.working", "Working…", "処理中…"},
    {Id::studio_lost, "studio.lost", "The studio does not answer; is it still running?",
     "スタジオが応答しません。まだ動いていますか？"},
    {Id::studio_verdict_ok, "studio.verdict_ok", "OK", "OK"},
    {Id::studio_verdict_bad, "studio.verdict_bad", "Faulty", "問題あり"},
    {Id::studio_frame_number, "studio.frame_number", "frame {0}", "フレーム {0}"},
    {Id::studio_use_background, "studio.use_background", "Use a background colour", "背景色を使う"},
    {Id::studio_choose_many, "studio.choose_many", "Choose pictures or a sheet",
     "画像またはシートを選ぶ"},
    {Id::studio_no_author, "studio.no_author", "This template has no author text to set.",
     "このテンプレートには設定できる作者名がありません。"},
    {Id::studio_warnings, "studio.warnings", "Warnings:", "警告:"},
    {Id::studio_not_a_sheet, "studio.not_a_sheet",
     "Not a sheet of all twenty:", "20 フレームすべてのシートではありません:"},

    {Id::petpack_usage, "petpack.usage",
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
    {Id::pack_warning_frame, "pack.warning_frame",
     "{0}: {1}; the pet will show this frame wrong. petkit check says more.",
     "{0}: {1}。ペットではこのフレームが正しく表示されません。詳しくは petkit check "
     "で確かめてください。"},
    {Id::pack_warning_template, "pack.warning_template", "{0}: {1}. petkit check says more.",
     "{0}: {1}。詳しくは petkit check で確かめてください。"},
};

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
        case Value::Kind::text:
            out.utf8 += v.text;
            out.legacy += v.has_legacy_text ? v.legacy_text : v.text;
            break;
        case Value::Kind::message:
            render_into(v.message.front(), language, out);
            break;
    }
}

void append(Rendered& out, std::string_view text) {
    out.utf8 += text;
    out.legacy += text;
}

// Renders the message at the end of both forms.
void render_into(const Message& message, Language language, Rendered& out) {
    const Entry& e = entry(message.id);
    const std::string_view text = language == Language::japanese ? e.japanese : e.english;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            append(out, text.substr(at));
            break;
        }
        append(out, text.substr(at, open - at));
        // {N}, {N|one|many} or {N?one|many}
        const std::string_view field = text.substr(open + 1, close - open - 1);
        const auto index = static_cast<std::size_t>(field.front() - '0');
        const std::size_t mark = field.find_first_of("|?");
        if (mark == std::string_view::npos) {
            append_value(message, index, language, out);
        } else {
            const std::string_view words = field.substr(mark + 1);
            const std::size_t bar = words.find('|');
            const bool one = index < message.values.size() &&
                             message.values[index].kind == Value::Kind::number &&
                             message.values[index].number == 1;
            if (field[mark] == '|') {
                append_value(message, index, language, out);
                append(out, " ");
            }
            append(out, one ? words.substr(0, bar) : words.substr(bar + 1));
        }
        at = close + 1;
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

std::string json_string(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (byte < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xf];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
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

std::string json(const Message& message, Language language) {
    return std::string("{\"id\":") + json_string(entry(message.id).key) +
           ",\"text\":" + json_string(render(message, language).utf8) + "}";
}

}  // namespace messages
