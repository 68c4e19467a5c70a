#include "game/foundation/BestResults.h"

#include <cstdio>

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "game/foundation/C_font.h"
#include "game/foundation/GbkMessages.h"

namespace nestguard {

void BestResults::showMarks(ng::Widget* row, int marks) {
    if (row == nullptr) {
        return;
    }
    row->setVisible(marks > 0);
    for (int k = 1; k <= kMarksInRow; ++k) {
        std::string name = "mark" + std::to_string(k);
        if (auto* mark = dynamic_cast<ng::ImageView*>(ng::Helper::seekWidgetByName(row, name))) {
            mark->loadTexture(k <= marks ? "mark.png" : "mark_empty.png");
        }
    }
}

std::string BestResults::recordLine(int record) {
    char line[64];
    std::snprintf(line, sizeof line, GbkMessages::kEndlessRecord, record);
    return message(line);
}

std::string BestResults::message(const char* gbk) {
    std::string text = gbk;
    C_font::gbktoutf(text);
    return text;
}

}  // namespace nestguard
