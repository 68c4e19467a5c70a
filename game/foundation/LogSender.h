#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace ng {
class HttpClient;
class HttpResponse;
}  // namespace ng

namespace nestguard {

// Sends usage reports: one HTTP GET per report endpoint, the values as the query. Counted, so
// that a request still under way keeps the sender it answers to.
class LogSender : public ng::Ref {
public:
    // The current sender: the one the program's `GameServices` owns while they live, else the
    // process's own, built on first use and destroyed at exit.
    static LogSender* getInstance();

    LogSender() = default;

    // `host`: a base URL (scheme, host and port, no path).
    void addHost(const std::string& host);
    void addValue(const std::pair<std::string, std::string>& value);
    void cleanHost();
    void cleanValue();

    // Host `index` followed by the query: "?k1=v1&k2=v2", keys and values percent-encoded.
    std::string getUrl(std::size_t index) const;
    void send();
    void send(std::size_t index);
    void sendRest();
    void onReceiveHttpResponse(ng::HttpClient* client, ng::HttpResponse* response);

    // The level-won report to every configured endpoint: local date, device id and level. With
    // no endpoint nothing is asked of the host, so no device id is read or made.
    void sendLevelWonReport(int level, const std::vector<std::string>& endpoints);
    // The endpoints this build was configured with; none means no report.
    static std::vector<std::string> configuredEndpoints();

private:
    std::vector<std::string> hosts;
    std::vector<std::pair<std::string, std::string>> values;
};

}  // namespace nestguard
