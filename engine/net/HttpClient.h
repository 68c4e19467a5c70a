#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ng {

class HttpRequest;

// Asynchronous HTTP GET. One worker thread does the network work (libcurl, no signals, with
// connect and total timeouts; in a browser build the browser's fetch does it instead, and
// there requests may be under way together); the callbacks run on the main thread inside
// `dispatchResponses`, which the Director calls once a frame and which never waits for the
// network. Requests are performed one after the other, in the order sent.
class HttpClient {
public:
    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static HttpClient* getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Stops the worker at once (abandoning a transfer in progress) and drops requests whose
    // callbacks have not run. Main thread, not from inside a callback.
    ~HttpClient();

    // Seconds allowed to connect (default 5) and for the whole request (default 10); they
    // apply to requests sent afterwards. Held between a millisecond and an hour: zero, a
    // negative value or NaN gives a millisecond, infinity an hour.
    void setTimeoutForConnect(double seconds) { connectTimeoutMs_ = toMilliseconds(seconds); }
    void setTimeoutForRead(double seconds) { totalTimeoutMs_ = toMilliseconds(seconds); }

    // Keeps a reference to `request` until its callback has run and tells the request
    // observer. Null is ignored.
    void send(HttpRequest* request);

    // Hears every request sent, as `send` takes it. Null: none. Dropped with the instance.
    using RequestObserver = std::function<void(const HttpRequest& request)>;
    void setRequestObserver(RequestObserver observer) { requestObserver_ = std::move(observer); }

    // Runs the callbacks of the requests finished since the last call. Main thread.
    void dispatchResponses();

private:
    struct Job {
        HttpRequest* request;  // retained by send, released on the main thread
        std::string url;
        long connectTimeoutMs;
        long totalTimeoutMs;
    };
    struct Result {
        HttpRequest* request;
        long code;
        bool transferred;
        std::vector<char> data;
        std::string error;
    };
    struct Transfer;

    static long toMilliseconds(double seconds);
    // Hands the job to the transport: the worker thread (started on first use), or the
    // browser's fetch.
    void enqueue(Job job);
    void startWorker();
    void work();
    void releaseUnfinished();

    long connectTimeoutMs_ = 5000;
    long totalTimeoutMs_ = 10000;
    RequestObserver requestObserver_;  // main thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    std::atomic<bool> quitting_{false};
    std::unique_ptr<Transfer> transfer_;  // the worker's curl handles, or the fetches under way
    std::thread worker_;
};

}  // namespace ng
