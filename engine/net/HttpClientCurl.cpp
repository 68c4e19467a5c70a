#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include "engine/base/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace ng {

namespace {

// An answer larger than this is cut off and reported as failed, so that a broken server
// cannot fill the memory.
constexpr std::size_t kMaxResponseBytes = 4 * 1024 * 1024;
constexpr int kPollMs = 1000;
// The three-digit status codes; anything else is no status at all.
constexpr long kLowestStatus = 100;
constexpr long kHighestStatus = 999;

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::vector<char>*>(user);
    const std::size_t bytes = size * count;
    if (body->size() + bytes > kMaxResponseBytes) {
        return 0;  // aborts the transfer
    }
    body->insert(body->end(), data, data + bytes);
    return bytes;
}

}  // namespace

struct EasyCleanup {
    const CurlLibrary* curl;
    void operator()(CURL* easy) const { curl->easyCleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// The curl handles of the worker. The multi handle lives as long as the worker: it holds the
// connection cache and lets shutdown wake a transfer. Every request gets an easy handle of its
// own, because a reset handle keeps traces of the previous answer's headers (libcurl 7.88
// unfolds a leading continuation line into them after they were freed).
// Without libcurl every request fails with a reason, as one the network refused.
struct HttpClient::Transfer {
    const CurlLibrary* curl = CurlLibrary::get();
    CURLM* multi = curl != nullptr ? curl->multiInit() : nullptr;
    ~Transfer() {
        if (multi != nullptr) {
            curl->multiCleanup(multi);
        }
    }

    // Wakes a transfer that waits on the network, so that it sees `quitting`.
    void wake() {
        if (multi != nullptr) {
            curl->multiWakeup(multi);
        }
    }

    // Runs one GET to its end, or until `quitting` turns true.
    Result perform(const Job& job, const std::atomic<bool>& quitting) {
        Result result{job.request, -1, false, {}, {}};
        if (multi == nullptr) {
            result.error = "the HTTP library cannot be loaded";
            return result;
        }
        char error[CURL_ERROR_SIZE] = "";
        EasyHandle easy = configured(job, result.data, error);
        if (!easy) {
            result.error = "cannot create a transfer";
            return result;
        }
        curl->multiAddHandle(multi, easy.get());
        int running = 1;
        while (running > 0 && !quitting) {
            if (curl->multiPerform(multi, &running) != CURLM_OK) {
                break;
            }
            if (running > 0) {
                curl->multiPoll(multi, nullptr, 0, kPollMs, nullptr);
            }
        }
        CURLcode outcome = CURLE_ABORTED_BY_CALLBACK;
        int left = 0;
        while (CURLMsg* message = curl->multiInfoRead(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                outcome = message->data.result;
            }
        }
        curl->multiRemoveHandle(multi, easy.get());

        long code = 0;
        curl->easyGetinfo(easy.get(), CURLINFO_RESPONSE_CODE, &code);
        // libcurl reads whatever digits a broken status line holds ("HTTP/2018446744073").
        const bool isStatus = code >= kLowestStatus && code <= kHighestStatus;
        result.code = isStatus ? code : -1;
        result.transferred = outcome == CURLE_OK && isStatus;
        if (outcome != CURLE_OK) {
            result.error = error[0] != '\0' ? error : curl->easyStrerror(outcome);
        } else if (!isStatus) {
            result.error = "the answer has no valid status line";
        }
        return result;
    }

private:
    EasyHandle configured(const Job& job, std::vector<char>& body, char* error) const {
        EasyHandle easy(curl->easyInit(), EasyCleanup{curl});
        if (!easy) {
            return easy;
        }
        CURL* handle = easy.get();
        auto set = curl->easySetopt;
        set(handle, CURLOPT_URL, job.url.c_str());
        set(handle, CURLOPT_HTTPGET, 1L);
        set(handle, CURLOPT_NOSIGNAL, 1L);
        set(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        set(handle, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
        set(handle, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
        set(handle, CURLOPT_WRITEFUNCTION, &appendBody);
        set(handle, CURLOPT_WRITEDATA, &body);
        set(handle, CURLOPT_ERRORBUFFER, error);
        return easy;
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    quitting_ = true;
    {
        std::lock_guard lock(mutex_);
        wake_.notify_all();
    }
    if (worker_.joinable()) {
        transfer_->wake();
        worker_.join();
    }
    releaseUnfinished();
}

void HttpClient::startWorker() {
    transfer_ = std::make_unique<Transfer>();
    worker_ = std::thread([this] { work(); });
}

void HttpClient::enqueue(Job job) {
    if (!worker_.joinable()) {
        startWorker();
    }
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    wake_.notify_one();
}

void HttpClient::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || !jobs_.empty(); });
            if (quitting_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Result result = transfer_->perform(job, quitting_);
        std::lock_guard lock(mutex_);
        if (quitting_) {
            jobs_.push_front(std::move(job));  // released with the unfinished ones
            return;
        }
        results_.push_back(std::move(result));
    }
}

}  // namespace ng
