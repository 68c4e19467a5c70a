/*
 * Takes over the body and error text by moving them, so large answers need no copy.
 */
#include "engine/net/HttpResponse.h"

namespace ng {

HttpResponse::HttpResponse(HttpRequest* request, long code, bool transferred,
                           std::vector<char> data, std::string error)
    : request_(request),
      code_(code),
      transferred_(transferred),
      data_(std::move(data)),
      error_(std::move(error)) {}

}  // namespace ng
