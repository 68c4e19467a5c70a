#include "app/GameServices.h"

#include "engine/base/ServiceSlot.h"
#include "game/foundation/LogSender.h"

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
