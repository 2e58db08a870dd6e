/*
 * Answers each studio request from a table of routes. route_of picks the first entry whose method
 * matches and whose path equals the request's path, or starts it where the entry's path ends in
 * '/'; route() then calls that entry's answer. parse_target first splits a request target into a
 * percent-decoded path and a query, and the helpers here turn parameters into frame numbers, rows,
 * bounded numbers and a ChangeRequest, answering 404 to anything they cannot read. Changing routes
 * hand off to operations.hpp, and sheet and mirror also pass a Confirmation whose digest ties a
 * question to its later confirmation.
 */
#include "studio/routes.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "format/layout.hpp"
#include "kit/animate.hpp"
#include "kit/import.hpp"
#include "kit/sheet_layout.hpp"
#include "messages/language.hpp"
#include "studio/answer.hpp"
#include "studio/digest.hpp"
#include "studio/operations.hpp"
#include "studio/page.hpp"
#include "studio/state.hpp"
#include "studio/watch.hpp"

namespace studio {
namespace {

using messages::Language;

// One hexadecimal digit's value in either case, or -1 where c is none, which decoded() takes as no
// escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Form decoding: '+' becomes a space and %XY one byte, so "a%2Fb+c" gives "a/b c". A '%' without
// two hex digits after it, as in "50%" or "%zz", is kept as it stands.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '+') {
            out += ' ';
        } else if (text[at] == '%' && at + 2 < text.size() && hex_value(text[at + 1]) >= 0 &&
                   hex_value(text[at + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[at + 1]) * 16 + hex_value(text[at + 2]));
            // With the loop's ++at, this moves past the '%' and both digits.
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

// Where a frame's picture is fetched and sent: /api/frame/N.png and
// /api/frame/N.
constexpr std::string_view kFramePath = "/api/frame/";

// "7.png" or "7" after kFramePath: the frame number, if it is one.
std::optional<std::size_t> frame_in(std::string_view rest, std::string_view suffix) {
    // The suffix must end rest and leave something before it: "7.png" with ".png" leaves "7";
    // ".png" alone, or an empty rest with an empty suffix, is refused.
    if (rest.size() <= suffix.size() || rest.substr(rest.size() - suffix.size()) != suffix) {
        return std::nullopt;
    }
    rest.remove_suffix(suffix.size());
    // One or two digits only, so stoul cannot overflow: "123" is refused, and "07" reads as 7.
    if (rest.empty() || rest.size() > 2 ||
        rest.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto frame = static_cast<std::size_t>(std::stoul(std::string(rest)));
    // Frames count from 0, so pet::kFrameCount itself is already out of range.
    return frame < pet::kFrameCount ? std::optional<std::size_t>(frame) : std::nullopt;
}

std::optional<std::size_t> frame_of_path(const Request& request, std::string_view suffix) {
    // Only paths that route_of matched against kFramePath come here, so the path is at least that
    // long and substr cannot throw.
    return frame_in(std::string_view(request.path).substr(kFramePath.size()), suffix);
}

// The direction a request's `row` names: none where it is not given;
// false where it names no direction.
bool row_in(const Request& request, std::optional<std::size_t>& row) {
    const std::string name = request.parameter("row");
    // No row asked for: row stays empty and the request goes on, which the callees take as no
    // single direction.
    if (name.empty()) {
        return true;
    }
    // Refused when row_named's answer is not below kRowCount.
    row = pet::row_named(name);
    return *row < pet::kRowCount;
}

// A whole number from `least` to `most` of a parameter, or `otherwise`
// where it is not given; nothing where it is not one. No parameter is
// longer than nine digits.
constexpr std::size_t kMostInParameter = 999'999'999;

std::optional<std::size_t> number_in(const Request& request, const char* name, std::size_t least,
                                     std::size_t most, std::size_t otherwise) {
    const std::string text = request.parameter(name);
    if (text.empty()) {
        return otherwise;
    }
    // Nine digits at most keeps stoul in range, and signs or spaces are refused here rather than
    // by stoul. With least 1, "0" is refused; an empty parameter gives `otherwise`.
    if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t number = std::stoul(text);
    return number >= least && number <= most ? std::optional<std::size_t>(number) : std::nullopt;
}

// "0,4,7": frame numbers; nothing where any is not one.
std::optional<std::vector<std::size_t>> frames_listed(const std::string& text) {
    std::vector<std::size_t> frames;
    // Each comma ends one number: "0,4,7" gives 0, 4 and 7, and "3,3" gives 3 twice. An empty
    // piece, as in "0,,4" or a leading comma, reaches frame_in empty and refuses the whole list.
    // An empty text gives an empty list, and a trailing comma ends the loop because at then
    // reaches text.size().
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const auto frame = frame_in(std::string_view(text).substr(at, end - at), "");
        if (!frame) {
            return std::nullopt;
        }
        frames.push_back(*frame);
        at = end + 1;
    }
    return frames;
}

// The page names an action in letters, digits and dashes; the journal keeps
// the name, so nothing else is taken.
constexpr std::size_t kLongestActionName = 64;

bool is_action_name(std::string_view name) {
    // An empty name passes, so a change without an action is still taken; underscores pass as well
    // as dashes.
    return name.size() <= kLongestActionName && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-' || c == '_';
           });
}

// What a change brings in its address beside its body; nothing where its
// action's name or its colour is none the page sends.
std::optional<ChangeRequest> change_of(const Request& request) {
    // A missing action parameter leaves an empty name, which is_action_name accepts.
    ChangeRequest asked{language_of(request), request.parameter("action"), std::nullopt};
    const std::string background = request.parameter("background");
    if (!background.empty()) {
        asked.background = kit::parse_colour(background);
    }
    // Only the action's name can refuse the request here; the background stays as
    // kit::parse_colour read it.
    if (!is_action_name(asked.action)) {
        return std::nullopt;
    }
    return asked;
}

// Whether a change is confirmed, and what tells its request from any other
// but for that: its path, its parameters but the words' language and the
// action's name, and its body.
Confirmation confirmation_of(const Request& request) {
    Digest digest;
    // The method and path come first, parted by a newline so one cannot run into the other.
    digest.mix(request.method).mix(std::string_view("\n")).mix(request.path);
    for (const auto& [name, value] : request.query) {
        // confirm, lang and action are left out, so the question (confirm=0) and its confirmation
        // (confirm=1) give the same digest even where the page's language or action name changed
        // between them.
        if (name != "confirm" && name != "lang" && name != "action") {
            // Each name and value is mixed after its length, so name "ab" with value "c" differs
            // from "a" with "bc".
            digest.mix(std::uint64_t{name.size()})
                .mix(name)
                .mix(std::uint64_t{value.size()})
                .mix(value);
        }
    }
    // The body is mixed as well, so a different sheet sent with the same parameters is a different
    // request.
    digest.mix(std::uint64_t{request.body.size()}).mix(request.body);
    // Only exactly "1" confirms; a missing or any other value asks.
    return {request.parameter("confirm") == "1", digest.value()};
}

Routed found(Response response) { return {std::move(response)}; }
// Every refusal in this file is this same 404, in the request's language.
Routed none(const Request& request) { return {not_found(language_of(request))}; }

// The answers of the routes, each by its request.

Routed page(const Request& request, ServedFolder& /*served*/) {
    // Only the three page paths in kRoutes come here and file is dereferenced unchecked, so
    // page_file must answer for each of them.
    const auto file = page_file(request.path);
    Response response;
    response.content_type = std::string(file->content_type);
    response.body = std::string(file->bytes);
    return found(std::move(response));
}

Routed page_words(const Request& request, ServedFolder& /*served*/) {
    Json words = Json::object();
    // Only words whose key begins with "page_" are sent to the page.
    for (const auto& [key, text] : messages::words_with_prefix("page_", language_of(request))) {
        words[key] = text;
    }
    return found(json_response(200, words));
}

Routed folder_state(const Request& request, ServedFolder& served) {
    return found(state(served, language_of(request)));
}

Routed folder_marker(const Request& /*request*/, ServedFolder& served) {
    return found(json_response(200, {{"marker", marker(served)}}));
}

Routed frame_picture(const Request& request, ServedFolder& served) {
    const auto frame = frame_of_path(request, ".png");
    // A bad frame number and a frame with no picture both end as 404.
    const auto png = frame ? frame_png(served, *frame) : std::nullopt;
    if (!png) {
        return none(request);
    }
    Response response;
    response.content_type = "image/png";
    response.body = *png;
    return found(std::move(response));
}

// The preview as an animated GIF or APNG, to save.
Routed preview(const Request& request, ServedFolder& served) {
    // fps and scale each fall back to their default when absent, and refuse the request when
    // outside the kit's bounds.
    const auto fps = number_in(request, "fps", kit::kMinFps, kit::kMaxFps, kit::kDefaultFps);
    const auto scale =
        number_in(request, "scale", kit::kMinScale, kit::kMaxScale, kit::kDefaultScale);
    std::optional<std::size_t> row;
    if (!fps || !scale || !row_in(request, row)) {
        return none(request);
    }
    // The path alone picks the format: /api/animation.gif gives a GIF, /api/animation.png an APNG.
    return found(animation(served, row, *fps, *scale, request.path == "/api/animation.gif",
                           language_of(request)));
}

Routed frame_put(const Request& request, ServedFolder& served) {
    const auto frame = frame_of_path(request, "");
    const auto asked = change_of(request);
    if (!frame || !asked) {
        return none(request);
    }
    // The frame comes from the path; name is only the file's name for what is said of it.
    return found(put_frame(served, *frame, request.parameter("name"), request.body, *asked));
}

Routed picture_put(const Request& request, ServedFolder& served) {
    const auto asked = change_of(request);
    if (!asked) {
        return none(request);
    }
    return found(put_picture(served, request.parameter("name"), request.body, *asked));
}

Routed sheet(const Request& request, ServedFolder& served) {
    const auto asked = change_of(request);
    std::optional<std::size_t> row;
    // json defaults to 0, so by default the body is a picture, not an Aseprite sheet.
    const auto json_size = number_in(request, "json", 0, kMostInParameter, 0);
    if (!asked || !row_in(request, row) || !json_size) {
        return none(request);
    }
    return found(
        put_sheet(served, request.body, *json_size, row, confirmation_of(request), *asked));
}

// A switch's value in a parameter: "1" on, "0" off; nothing where it is
// neither.
std::optional<bool> switch_in(const Request& request, const char* name) {
    const std::string value = request.parameter(name);
    if (value == "1" || value == "0") {
        return value == "1";
    }
    return std::nullopt;
}

Routed frames_made(const Request& request, ServedFolder& served) {
    const auto asked = change_of(request);
    const auto frames = frames_listed(request.parameter("frames"));
    // Only "1" asks for the drawing's frames.
    const bool of_drawing = request.parameter("drawing") == "1";
    // Refused where drawing=1 comes with a frames list, or where drawing has any value other than
    // "1" or empty. With drawing absent and no frames list, make_frames gets an empty list.
    if (!asked || !frames || (of_drawing && !frames->empty()) ||
        (!of_drawing && !request.parameter("drawing").empty())) {
        return none(request);
    }
    return found(of_drawing ? make_drawing_frames(served, *asked)
                            : make_frames(served, *frames, *asked));
}

Routed mirrored(const Request& request, ServedFolder& served) {
    const auto asked = change_of(request);
    // A name that is no direction reads as kRowCount or above and is refused, as is the same
    // direction on both sides.
    const std::size_t from = pet::row_named(request.parameter("from"));
    const std::size_t to = pet::row_named(request.parameter("to"));
    if (!asked || from >= pet::kRowCount || to >= pet::kRowCount || from == to) {
        return none(request);
    }
    return found(mirror(served, from, to, confirmation_of(request), *asked));
}

Routed palette(const Request& request, ServedFolder& served) {
    const auto asked = change_of(request);
    return asked ? found(unify_palettes(served, *asked)) : none(request);
}

Routed author(const Request& request, ServedFolder& served) {
    const auto asked = change_of(request);
    return asked ? found(set_author(served, request.body, *asked)) : none(request);
}

Routed packed(const Request& request, ServedFolder& served) {
    const auto asked = change_of(request);
    return asked ? found(pack(served, *asked)) : none(request);
}

Routed undone(const Request& request, ServedFolder& served) {
    // The parsed ChangeRequest only gates the request; undo takes just the language.
    return change_of(request) ? found(undo(served, language_of(request))) : none(request);
}

Routed language(const Request& request, ServedFolder& served) {
    // lang must name a known language rather than fall back; language_of then answers with that
    // language, so the stored choice and the reply's words agree.
    if (!change_of(request) || !messages::language_named(request.parameter("lang"))) {
        return none(request);
    }
    return found(choose_language(served, language_of(request)));
}

Routed follow(const Request& request, ServedFolder& served) {
    // on must be exactly "1" or "0".
    const auto on = switch_in(request, "on");
    if (!change_of(request) || !on) {
        return none(request);
    }
    return found(choose_follow(served, *on));
}

Routed close(const Request& request, ServedFolder& /*served*/) {
    // close=true tells the server to end once this empty JSON answer is sent.
    return change_of(request) ? Routed{json_response(200, Json::object()), true} : none(request);
}

// route_of takes the first entry that matches, so a prefix entry such as kFramePath takes every
// path below it for its method.
constexpr Route kRoutes[] = {
    // The page's own files and words hold no secret: the browser fetches
    // the files as it opens the address, with no header of the page's, and
    // the words say so where the page has no key.
    {"GET", "/", Work::at_once, false, page},
    {"GET", "/studio.js", Work::at_once, false, page},
    {"GET", "/studio.css", Work::at_once, false, page},
    {"GET", "/api/words", Work::at_once, false, page_words},
    {"GET", "/api/state", Work::at_once, true, folder_state},
    {"GET", "/api/marker", Work::at_once, true, folder_marker},
    {"GET", kFramePath, Work::at_once, true, frame_picture},
    {"GET", "/api/animation.gif", Work::beside, true, preview},
    {"GET", "/api/animation.png", Work::beside, true, preview},
    {"PUT", kFramePath, Work::change, true, frame_put},
    {"PUT", "/api/picture", Work::change, true, picture_put},
    {"POST", "/api/sheet", Work::change, true, sheet},
    {"POST", "/api/make-frames", Work::change, true, frames_made},
    {"POST", "/api/mirror", Work::change, true, mirrored},
    {"POST", "/api/palette", Work::change, true, palette},
    {"POST", "/api/author", Work::change, true, author},
    {"POST", "/api/pack", Work::change, true, packed},
    {"POST", "/api/undo", Work::change, true, undone},
    {"POST", "/api/language", Work::change, true, language},
    {"POST", "/api/follow", Work::change, true, follow},
    // Answered at once, then the studio ends.
    {"POST", "/api/close", Work::at_once, true, close},
};

}  // namespace

const Route* route_of(const Request& request) {
    for (const Route& route : kRoutes) {
        // Only paths that end in '/' and are longer than "/" are prefixes; "/" itself matches the
        // root exactly, so it does not take every path.
        const bool prefix = route.path.back() == '/' && route.path.size() > 1;
        if (route.method == request.method &&
            (prefix ? request.path.rfind(route.path, 0) == 0 : request.path == route.path)) {
            return &route;
        }
    }
    return nullptr;
}

Routed route(const Request& request, ServedFolder& served) {
    const Route* const route = route_of(request);
    // An unknown method or path gives the same 404 as a refused parameter.
    return route != nullptr ? route->answer(request, served) : none(request);
}

Language language_of(const Request& request) {
    // A lang that names a language wins over the browser's header.
    if (const auto named = messages::language_named(request.parameter("lang"))) {
        return *named;
    }
    const std::string wanted = request.header("accept-language");
    // Only a header that begins with "ja" picks Japanese: "ja-JP,en" does, "en,ja" does not.
    // Anything else, and no header at all, is English.
    return wanted.rfind("ja", 0) == 0 ? Language::japanese : Language::english;
}

Response plain(int status, const messages::Message& message, Language language) {
    Response response;
    response.status = status;
    response.content_type = "text/plain; charset=utf-8";
    response.body = messages::text(message, language);
    return response;
}

Response not_found(Language language) {
    return plain(404, messages::message_of(messages::Id::studio_not_found), language);
}

void parse_target(std::string_view target, Request& request) {
    const std::size_t question = target.find('?');
    // The path is percent-decoded before route_of sees it, so an escaped character matches as its
    // decoded form.
    request.path = decoded(target.substr(0, question));
    if (question == std::string_view::npos) {
        return;
    }
    // Pairs are split on '&' and then on the first '='. A name without '=' gets an empty value, an
    // empty pair gives an empty name, and a name given twice keeps its last value.
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        const std::size_t equals = pair.find('=');
        request.query[decoded(pair.substr(0, equals))] =
            equals == std::string_view::npos ? std::string() : decoded(pair.substr(equals + 1));
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    }
}

}  // namespace studio
