/*
 * Holds the part of the client that every transport shares. `send` copies the URL and timeouts
 * into a job for `enqueue`; finished results come back through `results_`, which `mutex_` guards,
 * and `dispatchResponses` turns each into a response for its callback. The reference taken in
 * `send` is dropped there or in `releaseUnfinished`.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace ng {

namespace {

constexpr long kMinTimeoutMs = 1;
constexpr long kMaxTimeoutMs = 60L * 60 * 1000;

}  // namespace

HttpClient* HttpClient::getInstance() {
    return &ServiceSlot<HttpClient>::current();
}

long HttpClient::toMilliseconds(double seconds) {
    // libcurl reads 0 as "no limit": a timeout at or below zero (or not a number) becomes the
    // shortest one instead, so that no setting lets a request hold the worker for ever.
    if (!(seconds > 0)) {
        return kMinTimeoutMs;
    }
    // Capped before rounding, since lround has no defined result for infinity; 0.0004 s rounds to
    // 0 and is raised to 1.
    const double milliseconds = std::min(seconds * 1000.0, static_cast<double>(kMaxTimeoutMs));
    return std::max(std::lround(milliseconds), kMinTimeoutMs);
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) {
        return;
    }
    if (requestObserver_) {
        requestObserver_(*request);
    }

    request->retain();
    enqueue(Job{request, request->getUrl(), connectTimeoutMs_, totalTimeoutMs_});
}

void HttpClient::dispatchResponses() {
    std::vector<Result> finished;
    {
        std::lock_guard lock(mutex_);
        if (results_.empty()) {
            return;
        }
        // Swapping empties the list under a short lock, so a callback may call `send` without
        // deadlocking.
        finished.swap(results_);
    }
    for (Result& result : finished) {
        HttpRequest* request = result.request;
        if (!result.transferred) {
            log("HttpClient: %s failed: %s", request->getUrl().c_str(), result.error.c_str());
        }
        auto* response = new HttpResponse(request, result.code, result.transferred,
                                          std::move(result.data), std::move(result.error));
        if (const auto& callback = request->getResponseCallback()) {
            callback(this, response);
        }
        // Drops the creation reference; a callback that needs the response later must retain it.
        response->release();
        request->release();
    }
}

// Takes no lock, so the transport must already be stopped.
void HttpClient::releaseUnfinished() {
    for (Job& job : jobs_) {
        job.request->release();
    }
    jobs_.clear();
    for (Result& result : results_) {
        result.request->release();
    }
    results_.clear();
}

}  // namespace ng
