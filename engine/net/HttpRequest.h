#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace ng {

class HttpClient;
class HttpResponse;

// One asynchronous HTTP GET: the URL, a tag the caller chooses and the callback that receives
// the answer on the main thread. Created with `new` (one reference), handed to
// HttpClient::send (which keeps its own reference until the callback has run) and released.
class HttpRequest : public Ref {
public:
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

private:
    std::string url_;
    std::string tag_;
    Callback callback_;
};

}  // namespace ng
