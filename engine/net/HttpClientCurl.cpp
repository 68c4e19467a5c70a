#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/base/Log.h"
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

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// The curl handles of the worker. The multi handle lives as long as the worker: it holds the
// connection cache and lets shutdown wake a transfer. Every request gets an easy handle of its
// own, because a reset handle keeps traces of the previous answer's headers (libcurl 7.88
// unfolds a leading continuation line into them after they were freed).
struct HttpClient::Transfer {
    CURLM* multi = curl_multi_init();
    ~Transfer() { curl_multi_cleanup(multi); }

    // Runs one GET to its end, or until `quitting` turns true.
    Result perform(const Job& job, const std::atomic<bool>& quitting) {
        Result result{job.request, -1, false, {}, {}};
        char error[CURL_ERROR_SIZE] = "";
        EasyHandle easy = configured(job, result.data, error);
        if (!easy) {
            result.error = "cannot create a transfer";
            return result;
        }
        curl_multi_add_handle(multi, easy.get());
        int running = 1;
        while (running > 0 && !quitting) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                break;
            }
            if (running > 0) {
                curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
            }
        }
        CURLcode outcome = CURLE_ABORTED_BY_CALLBACK;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                outcome = message->data.result;
            }
        }
        curl_multi_remove_handle(multi, easy.get());

        long code = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &code);
        // libcurl reads whatever digits a broken status line holds ("HTTP/2018446744073").
        const bool isStatus = code >= kLowestStatus && code <= kHighestStatus;
        result.code = isStatus ? code : -1;
        result.transferred = outcome == CURLE_OK && isStatus;
        if (outcome != CURLE_OK) {
            result.error = error[0] != '\0' ? error : curl_easy_strerror(outcome);
        } else if (!isStatus) {
            result.error = "the answer has no valid status line";
        }
        return result;
    }

private:
    static EasyHandle configured(const Job& job, std::vector<char>& body, char* error) {
        EasyHandle easy(curl_easy_init(), &curl_easy_cleanup);
        if (!easy) {
            return easy;
        }
        CURL* handle = easy.get();
        curl_easy_setopt(handle, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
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
        curl_multi_wakeup(transfer_->multi);
        worker_.join();
    }
    releaseUnfinished();
}

void HttpClient::startWorker() {
    initCurlOnce();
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
