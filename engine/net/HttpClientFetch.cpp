#include "engine/net/HttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <mutex>
#include <set>

#include "engine/net/HttpRequest.h"

namespace ng {

namespace {

// An answer larger than this is reported as failed, as on the desktop.
constexpr unsigned long long kMaxResponseBytes = 4 * 1024 * 1024;

}  // namespace

// The fetches under way. The browser calls back on the main thread, between frames; the
// answer waits in `results_` for the next frame's `dispatchResponses`, as the worker's do.
struct HttpClient::Transfer {
    struct Pending {
        HttpClient* client;
        HttpRequest* request;
    };
    std::set<emscripten_fetch_t*> underWay;

    ~Transfer() {
        for (emscripten_fetch_t* fetch : underWay) {
            delete static_cast<Pending*>(fetch->userData);
            emscripten_fetch_close(fetch);  // aborts it; no callback follows
        }
    }

    static void finished(emscripten_fetch_t* fetch) {
        auto* pending = static_cast<Pending*>(fetch->userData);
        HttpClient& client = *pending->client;
        Result result{pending->request,
                      fetch->status > 0 ? static_cast<long>(fetch->status) : -1,
                      fetch->status > 0,
                      {},
                      {}};
        if (fetch->numBytes > kMaxResponseBytes) {
            result.transferred = false;
            result.error = "the answer is too large";
        } else if (!result.transferred) {
            result.error = fetch->statusText[0] != '\0' ? fetch->statusText : "no answer";
        } else {
            result.data.assign(fetch->data, fetch->data + fetch->numBytes);
        }
        client.transfer_->underWay.erase(fetch);
        delete pending;
        emscripten_fetch_close(fetch);
        std::lock_guard lock(client.mutex_);
        client.results_.push_back(std::move(result));
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // The fetches still under way are aborted first, so none calls back into this client.
    transfer_.reset();
    releaseUnfinished();
}

void HttpClient::enqueue(Job job) {
    if (!transfer_) {
        transfer_ = std::make_unique<Transfer>();
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser knows no connect timeout of its own: the whole request's holds both.
    attributes.timeoutMSecs = static_cast<unsigned long>(job.totalTimeoutMs);
    attributes.onsuccess = &Transfer::finished;
    attributes.onerror = &Transfer::finished;
    attributes.userData = new Transfer::Pending{this, job.request};
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, job.url.c_str());
    transfer_->underWay.insert(fetch);
}

}  // namespace ng
