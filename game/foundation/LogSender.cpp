/*
 * Builds report URLs from a list of hosts and a list of key/value pairs, and sends one HTTP
 * request per host. Both lists are shared state: they must be filled before sending, and they keep
 * their entries until cleaned. The level-won report does the whole round itself, while answers
 * come back later through a callback that only writes to the log.
 */
#include "game/foundation/LogSender.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ServiceSlot.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/PercentEncoding.h"
#include "game/foundation/HostCalls.h"

namespace nestguard {

#ifndef NESTGUARD_REPORT_HOSTS
#define NESTGUARD_REPORT_HOSTS ""
#endif

LogSender* LogSender::getInstance() {
    return &ng::ServiceSlot<LogSender>::current();
}

void LogSender::addHost(const std::string& host) {
    hosts.push_back(host);
}
void LogSender::addValue(const std::pair<std::string, std::string>& value) {
    values.push_back(value);
}
void LogSender::cleanHost() {
    hosts.clear();
}
void LogSender::cleanValue() {
    values.clear();
}

std::string LogSender::getUrl(std::size_t index) const {
    if (index >= hosts.size()) {
        return "";
    }
    // The first pair finds the query empty and gets '?', later ones '&': level=3 then a=b gives
    // "?level=3&a=b". Without values the host is returned unchanged.
    std::string query;
    for (const auto& [key, value] : values) {
        query += query.empty() ? '?' : '&';
        query += ng::PercentEncoding::encode(key) + "=" + ng::PercentEncoding::encode(value);
    }
    return hosts[index] + query;
}

void LogSender::send() {
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        send(i);
    }
}

void LogSender::send(std::size_t index) {
    if (index >= hosts.size()) {
        return;
    }
    auto* request = new ng::HttpRequest();
    request->setUrl(getUrl(index));
    request->setTag("ok");
    // The answer may come after the sender's owner has let it go.
    ng::RefPtr<LogSender> self(this);
    request->setResponseCallback([self](ng::HttpClient* client, ng::HttpResponse* response) {
        self->onReceiveHttpResponse(client, response);
    });
    ng::HttpClient::getInstance()->send(request);
    request->release();
}

void LogSender::sendRest() {}

// Reads neither hosts nor values, so an answer arriving after both were cleared is still handled.
void LogSender::onReceiveHttpResponse(ng::HttpClient*, ng::HttpResponse* response) {
    if (response == nullptr) {
        return;
    }
    std::string tag = response->getHttpRequest()->getTag();
    if (!tag.empty()) {
        ng::log("%s send compeled", tag.c_str());
    }
    long status = response->getResponseCode();
    ng::log("response code:HTTP Status Code:%ld , tag = %s", status, tag.c_str());
    ng::log("%s", status == 404 ? "receive 404 ,success" : "failed");
}

void LogSender::sendLevelWonReport(int level, const std::vector<std::string>& endpoints) {
    // Asking for the device id makes its file: a build that reports nowhere keeps none.
    if (endpoints.empty()) {
        return;
    }
    HostCalls* resources = HostCalls::getInstance();
    for (const std::string& endpoint : endpoints) {
        addHost(endpoint);
    }
    addValue({"localDate", resources->getLocalDate()});
    addValue({"deviceId", resources->getDeviceId()});
    addValue({"level", std::to_string(level)});
    // Each URL is built as text before send() returns, so the lists can be cleared right after it.
    // Hosts or values added earlier by a caller go out with this report and are cleared too.
    send();
    cleanValue();
    cleanHost();
}

std::vector<std::string> LogSender::configuredEndpoints() {
    std::vector<std::string> endpoints;
    // Splits at whitespace, so runs of blanks between endpoints give no empty entries.
    std::istringstream words(NESTGUARD_REPORT_HOSTS);
    for (std::string endpoint; words >> endpoint;) {
        endpoints.push_back(endpoint);
    }
    return endpoints;
}

}  // namespace nestguard
