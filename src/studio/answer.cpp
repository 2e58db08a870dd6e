/*
 * Builds the studio's JSON answers. Messages become objects with an id and a page text, alone or
 * as an array, and a write failure becomes a 500 answer whose body holds them.
 */
#include "studio/answer.hpp"

#include "kit/phrases.hpp"

namespace studio {

Response json_response(int status, const Json& body) {
    Response response;
    response.status = status;
    // Names from outside that are no UTF-8 are shown with U+FFFD rather
    // than refused.
    response.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

Json said(const messages::Message& message, messages::Language language) {
    // on_page is applied first, so both the id and the text are those of the form shown on the
    // page.
    const messages::Message shown = messages::on_page(message);
    return {{"id", std::string(messages::key(shown.id))},
            {"text", messages::text(shown, language)}};
}

Json said(const std::vector<messages::Message>& list, messages::Language language) {
    Json out = Json::array();
    for (const messages::Message& message : list) {
        out.push_back(said(message, language));
    }
    return out;
}

Response cannot_write(std::string_view name, const std::error_code& error,
                      messages::Language language) {
    // The body is {"refused": {id, text}}, with the cannot_write message for the name and error.
    return json_response(500,
                         {{"refused", said(messages::message_of(messages::Id::cannot_write, name,
                                                                kit::write_failure(error)),
                                           language)}});
}

}  // namespace studio
