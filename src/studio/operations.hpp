// What the page may do to the folder, each over the kit's action or the
// packing run that petkit's command or petpack runs, answered as JSON in the
// page's language (api.md); every change is written with undo (undo.hpp).
// They run on the thread of changes, one at a time; animation() beside the
// thread that answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/frame.hpp"
#include "messages/message.hpp"
#include "studio/http.hpp"
#include "studio/served_folder.hpp"

namespace studio {

// What a request that changes the folder brings beside its body.
struct ChangeRequest {
    messages::Language language = messages::Language::english;
    // The page's name for the user's action the request is part of: the
    // requests of one action are undone as one.
    std::string action;
    // The colour to lay pixels that are not opaque over, where the page
    // named one.
    std::optional<pet::Colour> background;
};

// Whether a change asks which files it would replace (confirm=0) or writes
// them (confirm=1); and the digest of the request but for that, by which
// the confirmation finds the plan the question made.
struct Confirmation {
    bool confirmed = false;
    std::uint64_t request = 0;
};

// A picture for frame k; its file's name, for what is said of it.
Response put_frame(ServedFolder& served, std::size_t frame, std::string_view name,
                   std::string picture, const ChangeRequest& asked);
// A picture for the frame its name names (f01.png, R02.GIF).
Response put_picture(ServedFolder& served, std::string_view name, std::string picture,
                     const ChangeRequest& asked);
// A picture of all twenty frames, or of the four of the direction `row`;
// or, where `json_size` is not 0, an Aseprite sheet's JSON (its first
// json_size bytes) and its picture.
Response put_sheet(ServedFolder& served, std::string_view body, std::size_t json_size,
                   std::optional<std::size_t> row, const Confirmation& confirmation,
                   const ChangeRequest& asked);
// The frames of the pictures beside them (f01.png), those listed or all
// whose frames are missing or older than their pictures.
Response make_frames(ServedFolder& served, const std::vector<std::size_t>& frames,
                     const ChangeRequest& asked);
// All the frames of the drawing program's file beside them, as one change
// named for it. A file read while its program saves it is read again once
// the save is done.
Response make_drawing_frames(ServedFolder& served, const ChangeRequest& asked);
// Each of the direction `from`'s four frames flipped left to right, as the
// direction `to`'s.
Response mirror(ServedFolder& served, std::size_t from, std::size_t to,
                const Confirmation& confirmation, const ChangeRequest& asked);
// The twenty frames in one palette, every pixel keeping its colour.
Response unify_palettes(ServedFolder& served, const ChangeRequest& asked);
Response set_author(ServedFolder& served, std::string_view text, const ChangeRequest& asked);
Response pack(ServedFolder& served, const ChangeRequest& asked);
Response undo(ServedFolder& served, messages::Language language);
// The page's language the user chose, kept for the folder's next runs.
Response choose_language(ServedFolder& served, messages::Language language);
// Whether the frames are made again at each save of the drawing, kept for
// the folder's next runs.
Response choose_follow(ServedFolder& served, bool on);

// The frames as an animated GIF or APNG, one direction's or all five side
// by side; or why not, as JSON.
Response animation(const ServedFolder& served, std::optional<std::size_t> row, std::size_t fps,
                   std::size_t scale, bool gif, messages::Language language);

}  // namespace studio
