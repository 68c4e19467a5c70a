#pragma once

#include <array>

namespace nestguard {

// The skeletal-animation files the units' skeletons come from, in the order they are
// registered before a battle. Each holds one skeleton: "xiniu" (the bull), "guihun_zhengmian"
// (the ghost), "2" (both spiders), "egg", "3" (the chomper) and "6" (the spider egg).
inline constexpr std::array<const char*, 6> kUnitSkeletonFiles{"Bull/xiniu.ExportJson",
                                                               "SF/SF.ExportJson",
                                                               "Spider/Spider.ExportJson",
                                                               "egg.ExportJson",
                                                               "ChomperBoss/ChomperBoss.ExportJson",
                                                               "Spideregg/SpiderEgg.ExportJson"};

}  // namespace nestguard
