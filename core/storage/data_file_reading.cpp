/*
 * Maps the platform layer's result of reading a whole file onto the three outcomes the storage
 * code handles, with a Japanese reason for each refusal. The reasons for irregular files and for
 * other users' links are functions of their own because the writer gives the same ones.
 */
#include "core/storage/data_file_reading.h"

namespace kugidama {

namespace {

std::string TooLargeReason(std::int64_t limit) {
    return "大きすぎます (上限 " + std::to_string(limit) + " バイト)";
}

}  // namespace

std::string NotARegularFileReason() {
    return "通常のファイルではありません";
}

std::string OthersLinkReason(const std::string& link) {
    return "ほかのユーザーも書き込めるフォルダにある、ほかのユーザーのリンク " + link +
           " はたどりません";
}

DataFileRead ReadDataFile(const std::filesystem::path& path, std::int64_t limit) {
    platform::WholeFileRead read = platform::ReadWholeFile(path, limit);
    DataFileRead result;
    switch (read.outcome) {
        case platform::WholeFileRead::Outcome::kMissing:
            // The result starts out as missing, so there is nothing to set.
            break;
        case platform::WholeFileRead::Outcome::kRead:
            result.outcome = DataFileRead::Outcome::kRead;
            result.bytes = std::move(read.bytes);
            break;
        case platform::WholeFileRead::Outcome::kNotRegular:
            result.outcome = DataFileRead::Outcome::kRefused;
            result.reason = NotARegularFileReason();
            break;
        case platform::WholeFileRead::Outcome::kTooLarge:
            result.outcome = DataFileRead::Outcome::kRefused;
            result.reason = TooLargeReason(limit);
            break;
        case platform::WholeFileRead::Outcome::kFailed:
            result.outcome = DataFileRead::Outcome::kRefused;
            // On a failure the platform's reason is already an explanation and is passed on as it
            // is.
            result.reason = std::move(read.reason);
            break;
        case platform::WholeFileRead::Outcome::kOthersLink:
            result.outcome = DataFileRead::Outcome::kRefused;
            // For this outcome the same field holds the link's name instead, so it has to be
            // wrapped in a sentence.
            result.reason = OthersLinkReason(read.reason);
            break;
    }
    return result;
}

}  // namespace kugidama
