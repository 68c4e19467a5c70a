#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace ng {

// The outcome of one request, handed to its callback on the main thread.
class HttpResponse : public Ref {
public:
    HttpResponse(HttpRequest* request, long code, bool transferred, std::vector<char> data,
                 std::string error);

    HttpRequest* getHttpRequest() const { return request_.get(); }
    // The HTTP status code (100-999), or -1 when no answer came (refused, timed out, bad URL)
    // or its status line held no such code.
    long getResponseCode() const { return code_; }
    // An answer arrived whole and its status is 2xx.
    bool isSucceed() const { return transferred_ && code_ >= 200 && code_ < 300; }
    const std::vector<char>& getResponseData() const { return data_; }
    // What went wrong in the transfer; "" when it went through.
    const std::string& getErrorBuffer() const { return error_; }

private:
    RefPtr<HttpRequest> request_;
    long code_;
    bool transferred_;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace ng
