#include "content/Lettering.h"

#include "game/Characters.h"
#include "swf/Units.h"

namespace content {

namespace id = game::id;

std::vector<swf::Tag> fonts() {
    using Info = swf::DefineFontInfo2;
    using F2 = swf::DefineFont2;
    std::vector<swf::Tag> out;
    auto outline_font = [&](uint16_t character, const char* name, uint8_t flags) {
        out.push_back(swf::DefineFont{character, {}});
        out.push_back(Info{character, name, flags, 1, {}});
    };
    auto combined_font = [&](uint16_t character, const char* name) {
        out.push_back(F2{character, F2::kWideCodes | F2::kBold, 1, name, {}, {}});
    };
    outline_font(id::kTimesFont, "Times New Roman", Info::kShiftJis | Info::kBold | Info::kWideCodes);
    combined_font(id::kArialFont, "Arial");
    combined_font(id::kTimesCyrFont, "Times New Roman Cyr");
    outline_font(id::kArialBlackFont, "Arial Black", Info::kShiftJis | Info::kBold | Info::kWideCodes);
    outline_font(id::kImpactBoldFont, "Impact", Info::kShiftJis | Info::kBold | Info::kWideCodes);
    outline_font(id::kImpactFont, "Impact", Info::kShiftJis | Info::kWideCodes);
    return out;
}

std::vector<swf::DefineText> static_texts() {
    struct Box {
        uint16_t character;
        double xmin, xmax, ymin, ymax;
    };
    const Box boxes[] = {
        {id::kCrosshairBar, 0.3, 3.4, 0.95, 4.5},     {id::kCrosshairCaret, 0.3, 4.85, 0.95, 3.65},
        {id::kCrosshairBars, 0.3, 5.6, 0.95, 4.5},    {id::kCrosshairZero, 0.15, 4.55, 0.95, 3.7},
        {id::kCrosshairOne, 0.1, 8.95, 0.95, 4.5},    {id::kZorizeText, 0.5, 78.0, 5.75, 24.45},
        {id::kPresentText, 0.5, 102.75, 7.2, 29.8},   {id::kPressToStartText, 0.3, 99.2, 4.25, 17.65},
        {id::kQuestionText, 0.4, 279.9, 4.25, 22.1},  {id::kBannerTitleText, 0.5, 460.0, 6.8, 35.35},
        {id::kBannerShadowText, 0.5, 460.0, 6.8, 35.35}, {id::kPlayAgainText, 1.45, 147.4, 9.1, 31.35},
        {id::kPlayAgainHoverText, 1.45, 147.4, 9.1, 31.35}, {id::kHitTheMarkText, 0.5, 83.55, 3.25, 15.35},
        {id::kYourScoreText, -0.35, 328.45, 13.75, 64.3}, {id::kColonText, 16.5, 99.05, 26.9, 86.9},
    };
    std::vector<swf::DefineText> out;
    for (const Box& b : boxes) {
        swf::DefineText text;
        text.id = b.character;
        text.bounds = swf::Rect{swf::px_to_twips(b.xmin), swf::px_to_twips(b.xmax), swf::px_to_twips(b.ymin),
                                swf::px_to_twips(b.ymax)};
        out.push_back(text);
    }
    return out;
}

} // namespace content
