// korvel-cli render: an Atari picture or character set as a PNG, BMP or JPEG file, drawn by
// the same decoders as the picture window, at its own size times --scale.
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli_session.h"
#include "cli/output/cli_output.h"
#include "graphics/charset_view.h"
#include "graphics/image_files.h"
#include "graphics/picture_view.h"
#include "viewers/file_kind.h"

namespace korvel::cli::inline commands {

namespace {

constexpr int MAX_SCALE = 16;  // 5120 x 3072 pixels at most

struct RenderOptions {
    std::string image;
    std::string atariPath;
    std::string as;  // "" = guess as the show-picture command does; "auto" = by the content
    std::string output;
    // The default is a word that parsePalette knows, so it takes the same path as a typed value.
    std::string palette = "start";
    int scale = 1;
    bool noFileColours = false;
};

// MODE 0 draws a character set and 1 a picture. TYP then picks the picture decoder, or for
// character sets plain (0) or coloured (1).
struct ViewKind {
    std::string_view name;
    int32_t MODE, TYP;
};

// The names must agree with the list checked for --as in registerRenderCommand and with the words
// viewOfContent returns. A name missing here is not reported: chooseView would fall back to
// guessing.
constexpr std::array<ViewKind, 6> VIEW_KINDS = {{
    {"gr8", 1, graphics::GR8},
    {"gr15", 1, graphics::GR15},
    {"gtia", 1, graphics::GTIA},
    {"koala", 1, graphics::KOALA},
    {"font", 0, 0},
    {"colorfont", 0, 1},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One "RRGGBB" or "#RRGGBB" entry.
bool parseColour(std::string_view text, graphics::Rgb& out) {
    // The length is tested after the # is gone, so both spellings need exactly six characters.
    // from_chars stops at the first character that is no hex digit: "12G456" parses as 12 without
    // an error, and only the comparison of the end pointer rejects it.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// --palette: "start", "preset2" or 16 comma-separated colours; false for anything else.
bool parsePalette(std::string_view text, graphics::Palette& p) {
    const std::string key = lower(text);
    if (key == "start") p.INITPALETTE();
    if (key == "preset2") p.PRESET2();
    if (key == "start" || key == "preset2") return true;
    // Collected apart from the palette, so that a bad entry leaves p.PALETTE as it was.
    std::array<graphics::Rgb, 16> colours{};
    std::size_t n = 0;
    // The last entry has no comma, so find gives npos and min turns that into the end of the text.
    // For "000000,FFFFFF" (13 characters) from goes 0, 7, 14 and the loop ends with n = 2, too
    // few. The <= lets an empty entry after a final comma be seen and refused.
    for (std::size_t from = 0; from <= text.size(); ++n) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        // The test of n comes first, so a 17th entry is refused before colours[16] would be
        // touched.
        if (n == colours.size() || !parseColour(text.substr(from, comma - from), colours[n]))
            return false;
        from = comma + 1;
    }
    if (n != colours.size()) return false;
    p.PALETTE = colours;
    return true;
}

// A CLI11 validator: an empty string accepts the value, anything else is the error text. The
// palette filled here is thrown away; runRender parses the text again.
std::string checkPalette(const std::string& text) {
    graphics::Palette p;
    return parsePalette(text, p) ? std::string()
                                 : "expected start, preset2 or 16 comma-separated RRGGBB colours";
}

// The picture file type of -o; stdout ("" or "-") gets PNG.
graphics::ImageFileType outputType(const std::string& output) {
    if (output.empty() || output == "-") return graphics::ImageFileType::Png;
    return graphics::imageFileTypeOf(output);
}

// Standard output passes, since outputType maps it to PNG; only a file name with an unknown ending
// is refused.
std::string checkOutput(const std::string& output) {
    return outputType(output) == graphics::ImageFileType::Unknown
               ? "the file name must end in .png, .bmp or .jpg"
               : std::string();
}

// The view for the kind the bytes tell (see viewers/file_kind.h); "" when they are no picture
// and no character set.
std::string_view viewOfContent(std::span<const uint8_t> bytes) {
    // A character set found this way is always shown as "font"; "colorfont" has to be asked for.
    // The Gr9 layout goes to the gtia view. Koala leaves the switch and shares the return below
    // it.
    const viewers::KindFacts k = viewers::detectFileKind(bytes);
    if (k.kind == viewers::FileKind::Charset) return "font";
    if (k.kind != viewers::FileKind::Picture) return "";
    switch (k.layout) {
        case viewers::PictureLayout::Gr8:
            return "gr8";
        case viewers::PictureLayout::Gr15:
            return "gr15";
        case viewers::PictureLayout::Gr9:
            return "gtia";
        case viewers::PictureLayout::Koala:
            break;
    }
    return "koala";
}

// The --as choice, or the show-picture command's guess from the file just read.
ViewKind chooseView(const RenderOptions& o, CliSession& session) {
    // I_MAX is the index of the last byte, so the length is one more: 7679 means 7680 bytes,
    // capped at PUFF_MAX. With a negative I_MAX nothing is examined and "auto" stays, which
    // matches no name and ends in the guess.
    std::string as = lower(o.as);
    const int32_t iMax = session.handover.I_MAX;
    if (as == "auto" && iMax >= 0)
        as = viewOfContent(
            std::span<const uint8_t>(session.disk().APUFFER)
                .first(std::min<std::size_t>(static_cast<std::size_t>(iMax) + 1, disk::PUFF_MAX)));
    for (const ViewKind& k : VIEW_KINDS)
        if (k.name == as) return k;
    // Reached when --as was left out, or when auto found neither picture nor character set. The
    // result is a picture view in each case.
    return {"", 1, graphics::guessPictureType(session.disk().APUFFER, iMax)};
}

// Written to the dialogs' stream and not through writeOutput, which carries the picture bytes.
void printStatus(const CliSession& session, const graphics::StatusTexts& s) {
    const std::string line =
        s.format + ", " + s.width + ", " + s.height + ", " + s.compression + "\n";
    std::fputs(line.c_str(), session.dialogs.out);
}

// readFile has to come first: it fills APUFFER and I_MAX, from which chooseView and FORMPAINT
// work. The picture is drawn at its own size, enlarged if asked, encoded in memory and written
// last, so a failed drawing writes no output.
int runRender(CliSession& session, const RenderOptions& o) {
    if (!session.readFile(o.image, o.atariPath)) return EXIT_ERROR;
    const ViewKind view = chooseView(o, session);
    const int32_t iMax = session.handover.I_MAX;
    if (view.MODE == 0) {
        session.dialogs.answer = platform::Answer::Yes;  // asked for a font: show it anyhow
        graphics::charsetLengthAccepted(iMax, session.dialogs, session.sprache);
    }
    graphics::Palette palette;
    // The result can be ignored, because the option's validator has already accepted the text or
    // it is the default "start".
    parsePalette(o.palette, palette);
    palette.F_RD = !o.noFileColours;
    const graphics::ViewSize size = graphics::viewSize(view.MODE);
    graphics::PixelSurface surface(size.width, size.height);
    graphics::StatusTexts status;
    graphics::PictureTarget target{surface, palette, session.sprache, session.dialogs, status};
    // FORMPAINT's result is not used; trouble shows in the count of errors. Counting from here
    // leaves out what was shown earlier, for instance by the character set length question.
    const int errorsBefore = session.dialogs.errorsShown;
    graphics::FORMPAINT(view.MODE, view.TYP, session.disk().APUFFER, iMax, target);
    if (session.dialogs.errorsShown > errorsBefore) return EXIT_ERROR;
    printStatus(session, status);
    // At scale 1 an empty surface fills this place and out refers to the drawn one, which saves a
    // copy.
    const graphics::PixelSurface big =
        o.scale > 1 ? graphics::scaled(surface, o.scale) : graphics::PixelSurface(0, 0);
    const graphics::PixelSurface& out = o.scale > 1 ? big : surface;
    const std::vector<uint8_t> bytes =
        graphics::encodeImage(graphics::pixelsOf(out), outputType(o.output));
    // Only a view of bytes, which must therefore live until writeOutput returns.
    const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return writeOutput(session, o.output, file) ? EXIT_OK : EXIT_ERROR;
}

}  // namespace

void registerRenderCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<RenderOptions>();
    CLI::App* cmd = session.addCommand(app, "render",
                                       "Draw an Atari picture or character set as PNG, BMP or JPEG",
                                       [&session, o] { return runRender(session, *o); });
    // Without a command there is nothing to attach options to.
    if (!cmd) return;
    cmd->add_option("IMAGE", o->image, "ATR or XFD disk image")->required();
    cmd->add_option("ATARIPATH", o->atariPath, "The file, e.g. PICS>HOUSE.MIC")->required();
    // Holds the names of VIEW_KINDS plus auto; a new view has to be entered in both places.
    cmd->add_option("--as", o->as,
                    "Format; guessed from size and signature when left out, told from the "
                    "content with auto")
        ->check(CLI::IsMember({"gr8", "gr15", "gtia", "koala", "font", "colorfont", "auto"},
                              CLI::ignore_case));
    cmd->add_option("-o,--output", o->output, "File to write (.png, .bmp, .jpg); PNG to stdout")
        ->check(CLI::Validator(checkOutput, "FILE"));
    cmd->add_option("--scale", o->scale, "Enlarge every pixel N times (1-16)")
        ->check(CLI::Range(1, MAX_SCALE));
    cmd->add_option("--palette", o->palette,
                    "start, preset2 or 16 colours \"RRGGBB,RRGGBB,...\" for entries 0-15")
        ->check(CLI::Validator(checkPalette, "PALETTE"));
    cmd->add_flag("--no-file-colours", o->noFileColours,
                  "Keep the palette; ignore colour registers stored in the picture");
}

}  // namespace korvel::cli::inline commands
