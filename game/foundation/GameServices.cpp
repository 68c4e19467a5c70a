#include "game/foundation/GameServices.h"

#include "engine/base/ServiceSlot.h"

namespace nestguard {

GameServices::GameServices()
    : reports_(new LogSender()),
      previousReports_(ng::ServiceSlot<LogSender>::install(reports_.get())) {
    reports_->release();  // the count `new` started with: `reports_` holds its own
}

GameServices::~GameServices() {
    ng::ServiceSlot<LogSender>::install(previousReports_);
}

}  // namespace nestguard
