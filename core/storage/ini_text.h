// The text of an INI file, held as its own lines, read and written the way the Windows profile
// functions treat a private profile: section and key names match without regard to case, a value
// is read as at most 1023 characters, and writing a key replaces that one line (or adds it) while
// every other line stays byte for byte as it was. Standard library only; the file on disk is the
// business of shell/ini_file.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kugidama {

// The longest value text a read returns; longer values are cut to this many characters.
inline constexpr std::size_t kIniValueReadLimit = 1023;

// The integer rules of the profile reader: "0x"/"0X" followed by hexadecimal digits (only when
// the text is longer than two characters), else an optional sign and decimal digits, or an
// optional sign, "$" and hexadecimal digits. Decimal must fit a signed 32-bit integer;
// hexadecimal may use all 32 bits and wraps into the signed range ("$FFFFFFFF" is -1).
// Anything else, empty text included, is not a number.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

class IniText {
  public:
    IniText() = default;
    // Takes the file's bytes as they stand; lines may end in CR LF or LF.
    explicit IniText(std::string_view bytes);

    // The value text of the first `key` in the first `section`, blanks around it removed and one
    // pair of enclosing quotes dropped, cut to kIniValueReadLimit; nullopt when the section or the
    // key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // `fallback` when the key is missing or its text is not a number by ParseProfileInteger.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;
    // Read as an integer whose default is 1 for true and 0 for false; true when not 0.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Replaces the first `key` of the first `section` in its place, or adds it after the
    // section's last key, or adds the section at the end. A value is one line: it is cut at the
    // first line break so it can never smuggle other keys into the file. New and replaced lines
    // end in CR LF.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // The whole text as it would be stored.
    std::string Bytes() const;

  private:
    // Index of the first header line of `section`, if any.
    std::optional<std::size_t> FindSection(std::string_view section) const;
    // Index of the line holding `key` in the section whose header is at `header`, if any.
    std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;
    void InsertLine(std::size_t index, std::string text);

    // Each line with its own line end ("\r\n", "\n", or none for a last line without one).
    std::vector<std::string> lines_;
};

}  // namespace kugidama
