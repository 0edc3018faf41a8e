/*
 * Turns strategies and raise sizes into YAML text and writes text to disk. The text functions only
 * build strings, all numbers going through decimalText, and writeTextFile puts a finished string
 * into a file. Failures in formatting or writing surface as exceptions.
 */
#include "range_file_writer.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace range_generator {

std::string decimalText(double value) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same value,
    // whatever the locale.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        throw std::runtime_error("cannot format number");
    }
    std::string text(buffer, end);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string rangeFileText(const Strategy& strategy) {
    std::string text;
    const auto& classes = allHandClasses();
    for (int c = 0; c < kClassCount; ++c) {
        const Mix& mix = strategy[static_cast<std::size_t>(c)];
        // A class that only folds gets no entry at all.
        if (mix.continues() <= 0.0) {
            continue;
        }
        const HandClass& hand = classes[static_cast<std::size_t>(c)];
        // Whole percentages (the mixes come in steps of 5); fold takes the rest, so the four add up to 100.
        const auto percent = [](double share) { return static_cast<long long>(share * 100.0 + 0.5); };
        const long long raise = percent(mix.raise);
        const long long call = percent(mix.call);
        const long long allin = percent(mix.allin);
        const auto number = [](long long value) { return decimalText(static_cast<double>(value)); };
        text += hand.text() + ": \n";
        text += "  cardPair: \n";
        text += std::string("    strong: '") + rankRecordName(hand.high) + "'\n";
        text += std::string("    weak: '") + rankRecordName(hand.low) + "'\n";
        // Pairs are written as suited, although their suited flag is false.
        text += std::string("    suit: ") + (hand.isPair() || hand.suited ? "true" : "false") + "\n";
        text += "  raise: " + number(raise) + "\n";
        text += "  call: " + number(call) + "\n";
        // Taking fold as the remainder keeps the sum at 100: raise 35 and call 30 leave 35.
        text += "  fold: " + number(100 - raise - call - allin) + "\n";
        text += "  allin: " + number(allin) + "\n";
    }
    return text;
}

std::string betSizeFileText(const std::vector<std::pair<std::string, double>>& entries) {
    std::string text;
    for (const auto& [key, size] : entries) {
        text += key + ": " + decimalText(size) + "\n";
    }
    return text;
}

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends as a bare newline on Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing first flushes the buffer, so a write that fails only then is still caught by the
    // check.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace range_generator
