// The words of the data counter, each drawn once by the art generator into a cell of one label
// strip (art/rendered/data_counter_labels.png): kLabelCellWidth x kLabelCellHeight, label k in
// rows k * kLabelCellHeight onwards, its text from the cell's left edge, lit on black. The
// counter's picture is cut from that strip, so the texts live here and nowhere else.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kugidama {

enum class CounterLabel : std::size_t {
    kTitle,
    kToday,
    kDayBefore1,
    kDayBefore2,
    kDayBefore3,
    kDayBefore4,
    kDayBefore5,
    kDayBefore6,
    kBigHits,
    kModeHits,
    kTimeShortHits,
    kSpins,
    kStart,
    kLongestWithoutHit,
    kLongestChain,
    kYesterdaysLastStart,
    kTodaysHits,
    kNormalHit,
    kModeHit,
    kTimeShortHit,
    kThirtyDays,
    kExpected,
    kTwoSigma,
    kTodaysCount,
    kTypeA,
    kTypeB,
    kTypeC,
    kTypeD,
    kTypeE,
    kTypeX,
    kCount
};

inline constexpr int kLabelCellWidth = 240;
inline constexpr int kLabelCellHeight = 16;

// UTF-8, in the order of CounterLabel.
inline constexpr std::array<std::string_view, static_cast<std::size_t>(CounterLabel::kCount)>
    kCounterLabelTexts = {
        "くぎだまホール データカウンター",
        "本日",
        "前日",
        "前々日",
        "3日前",
        "4日前",
        "5日前",
        "6日前",
        "大当り",
        "確変",
        "時短",
        "総回転",
        "スタート",
        "最大ハマリ",
        "最大連チャン",
        "前日最終スタート",
        "本日の大当り (回転数)",
        "通常",
        "確変",
        "時短",
        "過去30日の大当り",
        "期待値",
        "±2σ",
        "本日",
        "タイプA",
        "タイプB",
        "タイプC",
        "タイプD",
        "タイプE",
        "タイプX",
};

}  // namespace kugidama
