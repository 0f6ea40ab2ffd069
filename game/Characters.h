/*
 * Compile-time numbers that tie a character's definition to the placements that show it. Clips
 * build on each other through them: the flight clip, 9, places the plate clip, 8, which places
 * button 2, which shows shape 1. The values run from 1 to 63 without a gap or a repeat, and an
 * added one must stay unique, because an SWF movie keeps its characters in a single dictionary.
 */
#pragma once

// Character ids of the movie, by what they are. The game's clips and the
// presentation refer to each other through these.

#include <cstdint>

namespace game::id {

constexpr uint16_t kPlateShape = 1;
constexpr uint16_t kPlateButton = 2;
// Indexed 0 to 4 by the shard courses in game/Clips.cpp, which put entry 0 at depth 5 and entry 4
// at depth 1, so the first shard is drawn on top of the others.
constexpr uint16_t kShard[5] = {3, 4, 5, 6, 7};
constexpr uint16_t kPlateClip = 8;
constexpr uint16_t kFlightClip = 9; // exported as "cell1"
constexpr uint16_t kTimesFont = 10;
// The bar and the caret are each placed twice by crosshair_clip(), the second time with both scale
// factors negative, which gives the opposite side by half a turn.
constexpr uint16_t kCrosshairBar = 11;   // "|"
constexpr uint16_t kCrosshairCaret = 12; // "^"
constexpr uint16_t kCrosshairBars = 13;  // "||-"
constexpr uint16_t kCrosshairZero = 14;  // "0"
constexpr uint16_t kCrosshairOne = 15;   // "-|1|-"
constexpr uint16_t kCrosshairRing = 16;
constexpr uint16_t kCrosshairClip = 17; // exported as "cursor1"
constexpr uint16_t kArialFont = 18;
constexpr uint16_t kTitleThirdField = 19; // `k`, off stage
constexpr uint16_t kZorizeText = 20;
constexpr uint16_t kPresentText = 21;
constexpr uint16_t kTitleLettering = 22;
constexpr uint16_t kOrangeArrow = 23;
constexpr uint16_t kArrowClip = 24;
constexpr uint16_t kPressToStartText = 25;
constexpr uint16_t kOrangeStretch = 26;
constexpr uint16_t kOrangeRelax = 27;
constexpr uint16_t kOrangeArrowClip = 28;
constexpr uint16_t kStartButton = 29;
constexpr uint16_t kBlueStretch = 30;
constexpr uint16_t kBlueRelax = 31;
constexpr uint16_t kBlueArrow = 32;
constexpr uint16_t kBlueArrowClip = 33;
constexpr uint16_t kConfirmButton = 34;
constexpr uint16_t kPromptField = 35; // `col`
constexpr uint16_t kQuestionText = 36;
constexpr uint16_t kGadget = 37;
constexpr uint16_t kPlayDoneField = 38; // `num`, off stage
constexpr uint16_t kBannerTitleText = 39;
constexpr uint16_t kBannerShadowText = 40;
constexpr uint16_t kPlayMissField = 41; // `p1`
constexpr uint16_t kPlayHitField = 42;  // `p`
constexpr uint16_t kBanner = 43;
constexpr uint16_t kMarkerDot = 44;
constexpr uint16_t kMarkerClip = 45;
constexpr uint16_t kTallyDoneField = 46;   // `num`, off stage
constexpr uint16_t kResultThirdField = 47; // `k`, off stage
constexpr uint16_t kTimesCyrFont = 48;
constexpr uint16_t kRatingField = 49; // `result`
constexpr uint16_t kArialBlackFont = 50;
constexpr uint16_t kPlayAgainText = 51;
constexpr uint16_t kPlayAgainHitBox = 52;
constexpr uint16_t kPlayAgainHoverText = 53;
constexpr uint16_t kPlayAgainButton = 54;
constexpr uint16_t kImpactBoldFont = 55;
constexpr uint16_t kHitTheMarkText = 56;
constexpr uint16_t kMissLabelField = 57;
constexpr uint16_t kImpactFont = 58;
constexpr uint16_t kYourScoreText = 59;
constexpr uint16_t kScoreTitleClip = 60;
constexpr uint16_t kColonText = 61;
constexpr uint16_t kResultMissField = 62; // `p1`
constexpr uint16_t kResultHitField = 63;  // `p`

} // namespace game::id
