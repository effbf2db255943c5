/*
 * Checks what leaves the text window: printed pages and saved files. The window's printer chooser
 * is replaced by one that sends the print job to a PDF in a temporary folder, and the poppler
 * command line tools then turn that PDF back into a page count and page text to compare. Tests
 * that read the PDF skip themselves when the tools are missing; those for a cancelled print and
 * for saving need no tools. Saving is scripted the same way, through a path chooser that returns a
 * fixed target. Choosers must be set before the action is triggered, because the action asks them
 * at once.
 */
#include <QPrinter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "text_window_fixture.h"

namespace korvel::test {
namespace {

using A = viewers::TextAction;

// Output of a shell command (the poppler tools read the printed PDF).
std::string run(const std::string& command) {
    // Stays empty when the pipe cannot be opened. Only standard output is collected, so a tool's
    // error messages do not end up in the result.
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        // fread returns 0 at the end of the output, which ends the loop; a short last block is
        // appended with its real length.
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

bool havePoppler() {
    // The && lets the second lookup run only if the first succeeds, so finding "pdftotext" in the
    // output proves that both tools exist.
    return run("command -v pdfinfo && command -v pdftotext").find("pdftotext") != std::string::npos;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct OutputTest : TextWindowTest {
    TempFolder out;
    // Built from out, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path pdf = out.path() / "print.pdf";
    int printDialogs = 0;

    void printToPdf() {
        // Stands in for the print dialog. Returning true means "print", and the counter lets a
        // test check that the question came exactly once.
        form->setPrinterChooser([this](QPrinter& printer) {
            ++printDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            return true;
        });
        action(A::Drucken)->trigger();
    }
    int pages() {
        const std::string info = run("pdfinfo '" + pdf.string() + "'");
        const auto at = info.find("Pages:");
        // Skips the six characters of "Pages:"; stoi ignores the blanks before the number. Without
        // that line, for example when no PDF was written, the result is -1 and no expected count
        // matches.
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }
    std::string pageText(int page) {
        const std::string n = std::to_string(page);
        // -f and -l with the same number pick a single page, -layout keeps a printed row on one
        // line of text, and the final "-" sends the result to standard output.
        return run("pdftotext -layout -f " + n + " -l " + n + " '" + pdf.string() + "' -");
    }
    void showLines(int count) {
        QStringList lines;
        // Numbered from 1, so the last line's text equals the count and tells which page it landed
        // on.
        for (int i = 1; i <= count; ++i) lines << QString("line %1").arg(i);
        form->textArea()->setPlainText(lines.join('\n'));
    }
};

TEST_F(OutputTest, SixtyTwoLinesFillOnePageWithTitleAndLabel) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
    open(0, "README.DOC");
    // Exactly a full page: one line more starts page 2, as the next test shows.
    showLines(62);
    printToPdf();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(pages(), 1);
    const std::string page = pageText(1);
    EXPECT_NE(page.find("< README.DOC - als Text >"), std::string::npos) << page;
    EXPECT_NE(page.find("Seite: 1"), std::string::npos);
    EXPECT_NE(page.find("line 62"), std::string::npos);
}

TEST_F(OutputTest, SixtyThreeLinesGiveASecondPageWithItsOwnHeader) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
    // The language is set before opening, so both the title and the page label are expected in
    // English.
    english();
    open(0, "README.DOC");
    showLines(63);
    printToPdf();
    EXPECT_EQ(pages(), 2);
    const std::string second = pageText(2);
    EXPECT_NE(second.find("< README.DOC - as text >"), std::string::npos) << second;
    EXPECT_NE(second.find("page: 2"), std::string::npos);
    EXPECT_NE(second.find("line 63"), std::string::npos);
    EXPECT_EQ(second.find("line 62"), std::string::npos);
}

// A BASIC line of 95 characters is wider than the paper: its end is printed on the next row,
// as the screen wraps it, instead of being cut at the paper's edge.
TEST_F(OutputTest, LinesWiderThanThePaperContinueOnTheNextRow) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
    open(0, "README.DOC");
    const QString basic =
        "10 FOR Z=1 TO 100:POSITION 2,Z:? \"HELLO WORLD\";Z:SOUND 0,Z,10,8:"
        "POKE 712,Z:FOR W=1 TO 5:NEXT W:NEXT Z";
    // 123 characters without a blank, so there is no word boundary at which the row could be
    // broken.
    const QString word = QString(120, QLatin1Char('X')) + "END";
    form->textArea()->setPlainText(basic + "\n" + word + "\nlast");
    printToPdf();
    EXPECT_EQ(pages(), 1);
    const std::string page = pageText(1);
    EXPECT_NE(page.find("NEXT Z"), std::string::npos) << page;
    // ... on a row of its own, not beyond the paper's edge on the first one.
    const std::string first = page.substr(page.find("10 FOR"));
    // Cuts the page text from the start of the BASIC line to the end of that printed row; the
    // line's tail must not be in it.
    EXPECT_EQ(first.substr(0, first.find('\n')).find("NEXT Z"), std::string::npos) << page;
    EXPECT_NE(page.find("XEND"), std::string::npos) << page;  // a word wider than the paper too
    EXPECT_NE(page.find("last"), std::string::npos);
}

TEST_F(OutputTest, WithoutTitleOnlyThePageLabelIsPrinted) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
    open(0, "README.DOC");
    // The title is switched on by default, so one trigger switches it off.
    action(A::Titel)->trigger();
    printToPdf();
    const std::string page = pageText(1);
    EXPECT_EQ(page.find("README.DOC"), std::string::npos);
    EXPECT_NE(page.find("Seite: 1"), std::string::npos);
    EXPECT_NE(page.find("An Atari"), std::string::npos);
    open(0, "README.DOC");  // the check mark stays off for the next opening
    EXPECT_FALSE(action(A::Titel)->isChecked());
}

TEST_F(OutputTest, CancelledPrintDialogPrintsNothing) {
    open(0, "README.DOC");
    // Set directly and not through printToPdf, which would install its own accepting chooser.
    form->setPrinterChooser([](QPrinter&) { return false; });
    action(A::Drucken)->trigger();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(OutputTest, SavingProposesTheNameAndWritesUtf8WithCrLf) {
    QString folder, name;
    form->setSavePathChooser([&](const QString& dir, const QString& proposed) {
        folder = dir;
        name = proposed;
        return std::optional<QString>(QString::fromStdString((out.path() / "out.txt").string()));
    });
    open(0, "README.DOC");
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the "e" of the word would be one.
    form->textArea()->setPlainText(
        QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                          "e\n\nTHE ATARI"));
    action(A::Speichern)->trigger();
    EXPECT_EQ(name, "README.txt");
    EXPECT_EQ(folder.toStdString(), f.disk.STAMMPFAD);
    // Each line ends in CR LF, the last one too, and the empty line becomes a bare CR LF. The
    // umlaut and the sharp s keep their two-byte UTF-8 form.
    EXPECT_EQ(readFile(out.path() / "out.txt"),
              "Gr\xC3\xBC\xC3\x9F"
              "e\r\n\r\nTHE ATARI\r\n");
    EXPECT_TRUE(f.dialogs.messages.empty());
}

TEST_F(OutputTest, SaveErrorShowsTheSystemText) {
    form->setSavePathChooser([&](const QString&, const QString&) {
        // The folder "no" does not exist, so the file cannot be created and the system's own error
        // text must reach the message box.
        return std::optional<QString>(
            QString::fromStdString((out.path() / "no" / "x.txt").string()));
    });
    open(0, "README.DOC");
    action(A::Speichern)->trigger();
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_NE(f.dialogs.messages[0].text.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(f.dialogs.messages[0].icon, platform::Icon::Error);
}

}  // namespace
}  // namespace korvel::test
