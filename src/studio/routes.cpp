#include "studio/routes.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "format/layout.hpp"
#include "kit/animate.hpp"
#include "kit/sheet_layout.hpp"
#include "messages/language.hpp"
#include "messages/message.hpp"
#include "studio/page.hpp"

namespace studio {
namespace {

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

std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '+') {
            out += ' ';
        } else if (text[at] == '%' && at + 2 < text.size() && hex_value(text[at + 1]) >= 0 &&
                   hex_value(text[at + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[at + 1]) * 16 + hex_value(text[at + 2]));
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

Response json_response(const Answer& answer) {
    Response response;
    response.status = answer.status;
    response.body = answer.json;
    return response;
}

Response not_found() {
    Response response;
    response.status = 404;
    response.content_type = "text/plain; charset=utf-8";
    response.body = "No such thing here.";
    return response;
}

// Where a frame's picture is fetched and sent: /api/frame/N.png and
// /api/frame/N.
constexpr std::string_view kFramePath = "/api/frame/";

// "/api/frame/7.png" or "/api/frame/7": the frame number, if it is one.
std::optional<std::size_t> frame_in(std::string_view rest, std::string_view suffix) {
    if (rest.size() <= suffix.size() || rest.substr(rest.size() - suffix.size()) != suffix) {
        return std::nullopt;
    }
    rest.remove_suffix(suffix.size());
    if (rest.empty() || rest.size() > 2 ||
        rest.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto frame = static_cast<std::size_t>(std::stoul(std::string(rest)));
    return frame < pet::kFrameCount ? std::optional<std::size_t>(frame) : std::nullopt;
}

Response words(messages::Language language) {
    std::string out = "{";
    for (const auto& [key, text] : messages::words_with_prefix("page_", language)) {
        out += (out.size() > 1 ? "," : "") + messages::json_string(key) + ":" +
               messages::json_string(text);
    }
    Response response;
    response.body = out + "}";
    return response;
}

}  // namespace

messages::Language language_of(const Request& request) {
    if (const auto named = messages::language_named(request.parameter("lang"))) {
        return *named;
    }
    const std::string wanted = request.header("accept-language");
    return wanted.rfind("ja", 0) == 0 ? messages::Language::japanese : messages::Language::english;
}

Response plain(int status, const messages::Message& message, messages::Language language) {
    Response response;
    response.status = status;
    response.content_type = "text/plain; charset=utf-8";
    response.body = messages::text(message, language);
    return response;
}

void parse_target(std::string_view target, Request& request) {
    const std::size_t question = target.find('?');
    request.path = decoded(target.substr(0, question));
    if (question == std::string_view::npos) {
        return;
    }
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

namespace {

// The direction a request's `row` names: none where it is not given;
// false where it names no direction.
bool row_in(const Request& request, std::optional<std::size_t>& row) {
    const std::string name = request.parameter("row");
    if (name.empty()) {
        return true;
    }
    row = pet::row_named(name);
    return *row < pet::kRowCount;
}

// A whole number from `least` to `most` of a parameter, or `otherwise`
// where it is not given; nothing where it is not one.
std::optional<std::size_t> whole_in(const Request& request, const char* name, std::size_t least,
                                    std::size_t most, std::size_t otherwise) {
    const std::string text = request.parameter(name);
    if (text.empty()) {
        return otherwise;
    }
    if (text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t number = std::stoul(text);
    return number >= least && number <= most ? std::optional<std::size_t>(number) : std::nullopt;
}

// The preview as an animated GIF or APNG, to save.
Response animation(const Request& request, const Workspace& workspace, bool gif) {
    const auto fps = whole_in(request, "fps", kit::kMinFps, kit::kMaxFps, kit::kDefaultFps);
    const auto scale =
        whole_in(request, "scale", kit::kMinScale, kit::kMaxScale, kit::kDefaultScale);
    std::optional<std::size_t> row;
    if (!fps || !scale || !row_in(request, row)) {
        return not_found();
    }
    Workspace::Animation made = workspace.animation(row, *fps, *scale, gif, language_of(request));
    if (!made.bytes) {
        return json_response(made.refusal);
    }
    Response response;
    response.content_type = gif ? "image/gif" : "image/png";
    response.body = std::move(*made.bytes);
    return response;
}

// What a change brings in its address beside its body.
Asked asked_of(const Request& request) {
    return {language_of(request), request.parameter("action"), request.parameter("background")};
}

// The page names an action in letters, digits and dashes; the journal keeps
// the name, so nothing else is taken.
constexpr std::size_t kLongestActionName = 64;

bool is_action_name(std::string_view name) {
    return name.size() <= kLongestActionName && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-' || c == '_';
           });
}

// "0,4,7": frame numbers; nothing where any is not one.
std::optional<std::vector<std::size_t>> frames_listed(const std::string& text) {
    std::vector<std::size_t> frames;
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

}  // namespace

Routed route(const Request& request, Workspace& workspace) {
    const messages::Language language = language_of(request);
    const std::string& path = request.path;
    if (request.method == "GET") {
        if (const auto file = page_file(path)) {
            Response response;
            response.content_type = std::string(file->content_type);
            response.body = std::string(file->bytes);
            return {response};
        }
        if (path == "/api/words") {
            return {words(language)};
        }
        if (path == "/api/state") {
            return {json_response(workspace.state(language))};
        }
        if (path == "/api/marker") {
            Response response;
            response.body = "{\"marker\":" + messages::json_string(workspace.marker()) + "}";
            return {response};
        }
        if (path == "/api/animation.gif" || path == "/api/animation.png") {
            return {animation(request, workspace, path == "/api/animation.gif")};
        }
        if (path.rfind(kFramePath, 0) == 0) {
            const auto frame = frame_in(std::string_view(path).substr(kFramePath.size()), ".png");
            const auto png = frame ? workspace.frame_png(*frame) : std::nullopt;
            if (!png) {
                return {not_found()};
            }
            Response response;
            response.content_type = "image/png";
            response.body = *png;
            return {response};
        }
        return {not_found()};
    }
    const Asked asked = asked_of(request);
    if (!is_action_name(asked.action)) {
        return {not_found()};
    }
    if (request.method == "PUT" && path.rfind(kFramePath, 0) == 0) {
        const auto frame = frame_in(std::string_view(path).substr(kFramePath.size()), "");
        if (!frame) {
            return {not_found()};
        }
        return {json_response(
            workspace.put_frame(*frame, request.parameter("name"), request.body, asked))};
    }
    if (request.method == "PUT" && path == "/api/picture") {
        return {
            json_response(workspace.put_picture(request.parameter("name"), request.body, asked))};
    }
    if (request.method != "POST") {
        return {not_found()};
    }
    if (path == "/api/sheet") {
        std::optional<std::size_t> row;
        if (!row_in(request, row)) {
            return {not_found()};
        }
        const std::string json_size = request.parameter("json");
        if (json_size.size() > 9 ||
            json_size.find_first_not_of("0123456789") != std::string::npos) {
            return {not_found()};
        }
        return {json_response(
            workspace.put_sheet(request.body, json_size.empty() ? 0 : std::stoul(json_size), row,
                                request.parameter("confirm") == "1", asked))};
    }
    if (path == "/api/make-frames") {
        const auto frames = frames_listed(request.parameter("frames"));
        if (!frames) {
            return {not_found()};
        }
        return {json_response(workspace.make_frames(*frames, asked))};
    }
    if (path == "/api/mirror") {
        const std::size_t from = pet::row_named(request.parameter("from"));
        const std::size_t to = pet::row_named(request.parameter("to"));
        if (from >= pet::kRowCount || to >= pet::kRowCount || from == to) {
            return {not_found()};
        }
        return {
            json_response(workspace.mirror(from, to, request.parameter("confirm") == "1", asked))};
    }
    if (path == "/api/palette") {
        return {json_response(workspace.unify_palettes(asked))};
    }
    if (path == "/api/author") {
        return {json_response(workspace.set_author(request.body, asked))};
    }
    if (path == "/api/pack") {
        return {json_response(workspace.pack(asked))};
    }
    if (path == "/api/language") {
        if (!messages::language_named(request.parameter("lang"))) {
            return {not_found()};
        }
        return {json_response(workspace.choose_language(language))};
    }
    if (path == "/api/undo") {
        return {json_response(workspace.undo(language))};
    }
    if (path == "/api/close") {
        Response response;
        response.body = "{}";
        return {response, true};
    }
    return {not_found()};
}

}  // namespace studio
