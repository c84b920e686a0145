// Every caption of the window that the guide names (marked <span class="ui">)
// is one the window shows: a page, a button, a box, a menu, a command or a
// plot's title, in the main window, its dialogs or the guide's own window. A renamed command fails here
// rather than leaving the guide pointing at nothing.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <set>

#include "app/study/ModellingRun.h"
#include "app/window/Application.h"
#include "app/window/DerivationDialog.h"
#include "app/window/GuideWindow.h"
#include "app/window/ProgressWindow.h"
#include "app/window/WidgetText.h"
#include "plot/VelaGraphic.h"
#include "tests/guide/GuidePages.h"
#include "tests/window/WindowFixture.h"

namespace {

// A caption as the user reads it: no mnemonic mark, no shortcut after a tab.
std::string Read(QString text) {
    text = text.section('\t', 0, 0);
    text.remove(QRegularExpression("&(?!&)"));
    return text.simplified().toStdString();
}

void Collect(const QWidget& top, std::set<std::string>& captions) {
    for (const auto* button : top.findChildren<QAbstractButton*>()) captions.insert(Read(button->text()));
    for (const auto* label : top.findChildren<QLabel*>()) captions.insert(Read(label->text()));
    for (const auto* box : top.findChildren<QGroupBox*>()) captions.insert(Read(box->title()));
    for (const auto* menu : top.findChildren<QMenu*>()) captions.insert(Read(menu->title()));
    for (const auto* action : top.findChildren<QAction*>()) captions.insert(Read(action->text()));
    for (const auto* combo : top.findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i) captions.insert(Read(combo->itemText(i)));
    for (const auto* tabs : top.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) captions.insert(Read(tabs->tabText(i)));
}

}  // namespace

TEST_F(WindowTest, EveryCaptionTheGuideNamesIsInTheWindow) {
    AllowReportViewerAsRoot();
    driver->SetRealizations("50");
    driver->Run();
    std::set<std::string> captions;
    Collect(*window, captions);
    for (const TVelaGraphic* plot : window->findChildren<TVelaGraphic*>())
        if (plot->DataMatrix()) captions.insert(Read(Cp1251Text(plot->DataMatrix()->Name())));
    TGuideWindow guide;
    Collect(guide, captions);
    Collect(TDerivationDialog(window.get()), captions);
    TRunControl control;
    Collect(TfmProgress(control, {}, window.get()), captions);

    int named = 0;
    for (const std::string& page : GuidePageNames())
        for (const TGuideElement& caption : GuideElements(page, "ui")) {
            ++named;
            const std::string text = QString::fromStdString(caption.Text).simplified().toStdString();
            EXPECT_TRUE(captions.count(text)) << page << ": «" << text << "» is not in the window";
        }
    EXPECT_GT(named, 0) << "the pages name no caption: the markup changed";
}
