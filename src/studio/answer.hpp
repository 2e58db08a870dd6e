// The studio's answers to the page: a status and a JSON body, built with
// nlohmann-json, each message {"id": "...", "text": "..."} in the page's
// language (api.md).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "messages/message.hpp"
#include "studio/http.hpp"

namespace studio {

// Objects keep their keys in the order they are given, as api.md lists them.
using Json = nlohmann::ordered_json;

// A response of that status with the JSON as its body.
Response json_response(int status, const Json& body);

// A message, or several, as the page reads them.
Json said(const messages::Message& message, messages::Language language);
Json said(const std::vector<messages::Message>& list, messages::Language language);

// 500 {"refused": message}: the folder could not be written.
Response cannot_write(std::string_view name, const std::error_code& error,
                      messages::Language language);

}  // namespace studio
