/*
 * Turns numbered listing lines into tokenized BASIC lines and wraps them in the memory image of a
 * saved program. Each line is consumed from the front: a statement name first, then constants,
 * operators and variables until a separator or the end of the text. Variable names gather in one
 * table across the lines, and the code refers to them by index. Lines must therefore be tokenized
 * before the image is laid out, since the header addresses depend on the final sizes of the name
 * table and the code.
 */
#include "support/basic_tokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "viewers/basic_tokens.h"

namespace korvel::test {

namespace {

using Bytes = std::vector<uint8_t>;
using viewers::BasicDialect;

// Pairs a listed name with its token. The text is a view, so the characters stay in the name
// tables it came from.
struct Word {
    std::string_view text;
    uint8_t token;
};

// Every name of a table, longest first so that "DELETE " wins over "DEL ".
std::vector<Word> words(bool statements) {
    std::vector<Word> out;
    for (int t = 0; t < 256; ++t) {
        const auto T = static_cast<uint8_t>(t);
        const std::string_view* name =
            statements ? viewers::statementName(T, BasicDialect::Turbo)
                       : (T >= 0x12 ? viewers::operatorName(T, BasicDialect::Turbo) : nullptr);
        // An empty name would match any text without consuming it, so such entries must stay out
        // of the table.
        if (!name || name->empty()) continue;
        if (statements && T == 0x37) continue;                               // "ERROR - "
        if (!statements && (T == 0x14 || T == 0x16 || T == 0x1B)) continue;  // ":", EOL, THEN
        out.push_back({*name, T});
    }
    // The sort is stable, so names of equal length keep ascending token order and the lower token
    // wins when two are spelled alike.
    std::stable_sort(out.begin(), out.end(),
                     [](const Word& a, const Word& b) { return a.text.size() > b.text.size(); });
    return out;
}

// Returns the first hit, which is the longest match only because words() sorts by length. The
// pointer refers into `table`; null means that no name fits.
const Word* match(const std::vector<Word>& table, std::string_view rest) {
    for (const Word& w : table)
        if (rest.starts_with(w.text)) return &w;
    return nullptr;
}

// A decimal number as the 6-byte BCD of Atari BASIC.
Bytes bcd(std::string_view number) {
    // Without a point, find() gives npos and min() turns it into the length, so the point counts
    // as standing after the last digit.
    const std::size_t dot = std::min(number.find('.'), number.size());
    std::string digits = std::string(number.substr(0, dot)) +
                         std::string(dot < number.size() ? number.substr(dot + 1) : "");
    auto point = static_cast<int>(dot);
    // Each leading zero dropped moves the point one place left, which keeps the value the same;
    // "0.05" becomes "5" with point -1.
    while (!digits.empty() && digits.front() == '0') {
        digits.erase(digits.begin());
        --point;
    }
    if (digits.empty()) return {0, 0, 0, 0, 0, 0};
    // A byte holds two digits, so the point must fall between pairs: "5" with point 1 becomes "05"
    // with point 2.
    if (point % 2 != 0) {
        digits.insert(digits.begin(), '0');
        ++point;
    }
    digits.resize(10, '0');
    // The first byte is a power of 100 biased by 64. "10" gives 40 10 00 00 00 00 in hex, "100"
    // gives 41 01 00 00 00 00, and "0.05" gives 3F 05 00 00 00 00. Digits past the tenth were cut
    // off by the resize.
    Bytes out{static_cast<uint8_t>(64 + point / 2 - 1)};
    for (std::size_t i = 0; i < 10; i += 2)
        out.push_back(static_cast<uint8_t>((digits[i] - '0') << 4 | (digits[i + 1] - '0')));
    return out;
}

// Holds the state of one program: `vars` and `code` grow from line to line, while `rest_` and
// `bytes_` are started afresh for each line.
class Tokenizer {
public:
    std::vector<std::string> vars;  // as stored: "A", "B$", "C("
    Bytes code;

    // Expects a line number, one space and the statements. `rest_` views into `text`, which must
    // therefore live until the call ends.
    void line(std::string_view text) {
        const std::size_t space = text.find(' ');
        const int number = std::stoi(std::string(text.substr(0, space)));
        rest_ = text.substr(space + 1);
        bytes_ = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), 0};
        statement();
        // The third byte is the length of the whole line, known only once its statements are done.
        bytes_[2] = static_cast<uint8_t>(bytes_.size());
        code.insert(code.end(), bytes_.begin(), bytes_.end());
    }

private:
    std::string_view rest_;
    Bytes bytes_;
    const std::vector<Word> statements_ = words(true);
    const std::vector<Word> operators_ = words(false);

    // Writes an offset byte, the statement token and the operands. The offset counts from the
    // start of the line to the byte after this statement, so it begins as a placeholder and is
    // filled in at the statement's end. For "10 A=1" both the offset and the line length come out
    // as 15.
    void statement() {
        const std::size_t offsetAt = bytes_.size();
        bytes_.push_back(0);
        const Word* w = match(statements_, rest_);
        const uint8_t token = w ? w->token : 0x36;  // none: the implied LET
        bytes_.push_back(token);
        if (w) rest_.remove_prefix(w->text.size());
        if (token <= 1) {  // REM, DATA: the rest of the line as it stands
            bytes_.insert(bytes_.end(), rest_.begin(), rest_.end());
            // Raw text is closed by 0x9B, whereas an ordinary last statement is closed by 0x16 in
            // expression().
            bytes_.push_back(0x9B);
            bytes_[offsetAt] = static_cast<uint8_t>(bytes_.size());
            return;
        }
        expression(offsetAt);
    }

    // Consumes operands until the statement ends. A separator leads back into statement() for the
    // next one, so the two call each other along the line.
    void expression(std::size_t offsetAt) {
        while (!rest_.empty()) {
            // These separators are tested here because words() leaves them out of the operator
            // table.
            if (rest_.starts_with(":") || rest_.starts_with(" THEN ")) {
                const bool then = rest_[0] == ' ';
                bytes_.push_back(then ? 0x1B : 0x14);
                rest_.remove_prefix(then ? 6 : 1);
                if (then && !rest_.empty() && std::isdigit(static_cast<unsigned char>(rest_[0])))
                    continue;  // THEN and a line number
                // The separator is already stored, so the offset includes it.
                bytes_[offsetAt] = static_cast<uint8_t>(bytes_.size());
                return statement();
            }
            if (!value()) {
                // ADD_FAILURE does not stop the test, so the return is what ends this loop;
                // otherwise the same text would be tried forever.
                ADD_FAILURE() << "cannot tokenize: " << rest_;
                return;
            }
        }
        bytes_.push_back(0x16);
        bytes_[offsetAt] = static_cast<uint8_t>(bytes_.size());
    }

    // One constant, string, operator or variable from the front of the text.
    bool value() {
        // The caller guarantees non-empty text. Operators are tried before variables, so an
        // operator or function word is not taken for a name.
        const char c = rest_[0];
        if (c == '"') {
            const std::size_t end = rest_.find('"', 1);
            // With `end` at the closing quote, the length is end - 1: "D:P" in quotes has end 4
            // and gives 0F 03 followed by its three characters.
            bytes_.insert(bytes_.end(), {0x0F, static_cast<uint8_t>(end - 1)});
            bytes_.insert(bytes_.end(), rest_.begin() + 1, rest_.begin() + end);
            rest_.remove_prefix(end + 1);
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            std::size_t n = 0;
            while (n < rest_.size() &&
                   (std::isdigit(static_cast<unsigned char>(rest_[n])) || rest_[n] == '.'))
                ++n;
            constant(0x0E, bcd(rest_.substr(0, n)));
            rest_.remove_prefix(n);
            return true;
        }
        if (c == '$' && rest_.size() > 1 && std::isxdigit(static_cast<unsigned char>(rest_[1]))) {
            std::size_t n = 1;
            while (n < rest_.size() && std::isxdigit(static_cast<unsigned char>(rest_[n]))) ++n;
            // The hex value is stored in the same BCD form under its own token: $10 becomes 0D 40
            // 16 00 00 00 00.
            const unsigned long v = std::stoul(std::string(rest_.substr(1, n - 1)), nullptr, 16);
            constant(0x0D, bcd(std::to_string(v)));
            rest_.remove_prefix(n);
            return true;
        }
        if (const Word* w = match(operators_, rest_)) {
            bytes_.push_back(w->token);
            rest_.remove_prefix(w->text.size());
            return true;
        }
        return variable();
    }

    void constant(uint8_t token, const Bytes& number) {
        bytes_.push_back(token);
        bytes_.insert(bytes_.end(), number.begin(), number.end());
    }

    // Position 0 is exempt from the operator test because value() has already tried it there. On
    // false, `rest_` is unchanged and expression() reports it.
    bool variable() {
        std::size_t n = 0;
        while (n < rest_.size() && std::isalnum(static_cast<unsigned char>(rest_[n])) &&
               (n == 0 || !match(operators_, rest_.substr(n))))
            ++n;
        if (n == 0 || !std::isalpha(static_cast<unsigned char>(rest_[0]))) return false;
        std::string name(rest_.substr(0, n));
        if (n < rest_.size() && rest_[n] == '$') name += rest_[n++];
        if (n < rest_.size() && rest_[n] == '(') name += '(';  // the "(" stays an operator
        rest_.remove_prefix(n);
        auto it = std::find(vars.begin(), vars.end(), name);
        if (it == vars.end()) it = vars.insert(vars.end(), name);
        // A variable's token is 0x80 plus its index in order of first use, so the first name is
        // 0x80 and the second 0x81.
        bytes_.push_back(static_cast<uint8_t>(0x80 + (it - vars.begin())));
        return true;
    }
};

}  // namespace

std::vector<uint8_t> tokenizeBasic(const std::vector<std::string>& lines) {
    Tokenizer t;
    for (const std::string& l : lines) t.line(l);
    // Taken before the direct-mode line is added, so it is the offset at which that line starts.
    const std::size_t program = t.code.size();
    t.line("32768 SAVE \"D:P\"");  // the direct-mode line SAVE leaves behind
    return savedProgram(t.vars, t.code, program);
}

// Lays out seven little-endian words, the name table with a zero byte, eight bytes per variable,
// then the code. Names must not be empty, as the end mark is set on the last character.
std::vector<uint8_t> savedProgram(const std::vector<std::string>& vars,
                                  const std::vector<uint8_t>& code, std::size_t endLine) {
    Bytes vnt;
    for (const std::string& n : vars) {
        vnt.insert(vnt.end(), n.begin(), n.end());
        // The high bit marks the end of a name: "A" is stored as C1 and "B$" as 42 A4.
        vnt.back() |= 0x80;
    }
    const uint16_t VNT = 0x0700;
    const auto VNTE = static_cast<uint16_t>(VNT + vnt.size());
    // The extra one is the zero byte pushed after the names; the two must agree. With the single
    // variable "A", VNTE is 0x0701, VVT 0x0702 and STMTAB 0x070A.
    const auto VVT = static_cast<uint16_t>(VNTE + 1);
    const auto STMTAB = static_cast<uint16_t>(VVT + 8 * vars.size());
    const auto STMCUR = static_cast<uint16_t>(STMTAB + endLine);
    Bytes out;
    for (uint16_t w :
         {uint16_t{0}, VNT, VNTE, VVT, STMTAB, STMCUR, static_cast<uint16_t>(STMTAB + code.size())})
        out.insert(out.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
    out.insert(out.end(), vnt.begin(), vnt.end());
    out.push_back(0);
    out.insert(out.end(), 8 * vars.size(), 0);
    out.insert(out.end(), code.begin(), code.end());
    return out;
}

}  // namespace korvel::test
