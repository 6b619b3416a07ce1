#pragma once

#include <string>
#include <string_view>

// What a malformed UTF-8 sequence or a lone surrogate becomes.
enum class Utf8Errors {
    // U+FFFD for each maximal invalid subsequence; a lone surrogate encodes as U+FFFD.
    Replace,
    // Each invalid byte b becomes the lone surrogate U+DC00 + b, and encodes back
    // to b: a file name that is not valid UTF-8 survives the round trip.
    EscapeBytes,
};

std::u16string DecodeUtf8(std::string_view utf8, Utf8Errors errors = Utf8Errors::Replace);
std::string EncodeUtf8(std::u16string_view utf16, Utf8Errors errors = Utf8Errors::Replace);
