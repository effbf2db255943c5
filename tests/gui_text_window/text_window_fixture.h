#pragma once
// The text window under the offscreen platform on a small image: a text file, a binary load
// file of five segments (run address 0x2000), a 40-byte data file; scripted boxes and dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <memory>
#include <string>

#include "common/strings.h"
#include "support/disk_fixture.h"
#include "viewers/text_window.h"

namespace korvel::test {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "test_gui_text_window";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A binary load file: FF FF, then each segment's start, end and data.
inline std::vector<uint8_t> loadFile(
    const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& segments) {
    std::vector<uint8_t> out{0xFF, 0xFF};
    for (const auto& [start, data] : segments) {
        const auto end = static_cast<uint16_t>(start + data.size() - 1);
        out.insert(out.end(), {uint8_t(start & 0xFF), uint8_t(start >> 8), uint8_t(end & 0xFF),
                               uint8_t(end >> 8)});
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

class TextWindowTest : public ::testing::Test {
protected:
    DiskFixture f;
    selection::Uebergabe ub;
    std::unique_ptr<viewers::TTextForm> form;

    void SetUp() override {
        application();
        DiskImageBuilder image(720, 128);
        image.addFile("README", "DOC",
                      std::string("THE ATARI 800\x9B"
                                  "An Atari\x9Bthe atari\x9B"));
        image.addFile("GAME", "COM",
                      loadFile({{0x2000, std::vector<uint8_t>(32, 0xEA)},
                                {0x3000, std::vector<uint8_t>(16, 0x30)},
                                {0x4000, std::vector<uint8_t>(16, 0x40)},
                                {0x5000, std::vector<uint8_t>(16, 0x50)},
                                {0x02E0, {0x00, 0x20}}}));
        std::vector<uint8_t> data(40);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(0x41 + i % 26);
        image.addFile("DATA", "DAT", data);
        addFiles(image);
        ASSERT_TRUE(f.open(image));
        f.disk.ATLISTE();
        form = std::make_unique<viewers::TTextForm>(f.disk, ub);
    }
    void TearDown() override {
        if (form && form->isVisible()) form->reject();
        form.reset();
    }
    // More files for a test's own image (called before the image is written).
    virtual void addFiles(DiskImageBuilder&) {}

    int32_t rowOf(const std::string& name) const {
        for (int32_t r = 0; r < disk::ALISTE_ROWS; ++r)
            if (common::ENTFLEER(f.disk.ALISTE[std::size_t(r)].NAME) == name) return r;
        ADD_FAILURE() << name << " not listed";
        return -1;
    }
    // Opens the window as the main window does: TYP, selection, show.
    void open(int32_t TYP, const std::string& name = "") {
        if (form->isVisible()) form->reject();
        ub.TYP = TYP;
        form->setSelection(name.empty() ? 0 : rowOf(name), "TEST.ATR");
        form->show();
    }
    void answer(std::initializer_list<std::optional<std::string>> texts) {
        for (const auto& t : texts) f.dialogs.inputAnswers.push_back(t);
    }
    QString text() const { return form->textArea()->toPlainText(); }
    QStringList lines() const { return text().split('\n'); }
    QAction* action(viewers::TextAction id) const { return form->action(id); }
    // A toolbar widget is shown and hidden through its toolbar item.
    bool shown(const char* name) const {
        QWidget* w = form->findChild<QWidget*>(name);
        for (QAction* item : form->toolbar()->actions())
            if (form->toolbar()->widgetForAction(item) == w) return item->isVisible();
        return w->isVisibleTo(form.get());
    }
    void english() { f.sprache.SPX = 2; }
};

}  // namespace korvel::test
