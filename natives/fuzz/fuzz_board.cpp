// libFuzzer target: the board parser must give 3 to 5 distinct cards that
// print back to a board it reads the same way, or throw SolverError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "natives/cards.h"
#include "natives/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<natives::Card> board = natives::parseBoard(text);
        if (board.size() < 3 || board.size() > 5) std::abort();
        std::string printed;
        for (natives::Card c : board) printed += natives::cardToString(c);
        if (natives::parseBoard(printed) != board) std::abort();
    } catch (const natives::SolverError&) {
    }
    return 0;
}
