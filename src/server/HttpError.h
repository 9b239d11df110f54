#pragma once
// A refused request: the status and the short plain-text body the program's error window shows.

#include <stdexcept>
#include <string>

namespace hockeys::server {

struct HttpError : std::runtime_error
{
    HttpError(int status, const std::string &text) : std::runtime_error(text), status(status) {}
    int status;
};

inline HttpError BadRequest(const std::string &text) { return HttpError(400, text); }
inline HttpError NotFound(const std::string &text) { return HttpError(404, text); }

} // namespace hockeys::server
