// Part of TfmMain: copying the results table, by Ctrl+C in the table and by the
// item of its context menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>

#include "adornments/MenuModifier.h"
#include "app/window/DrawGrid.h"
#include "app/window/MainWindow.h"
#include "app/window/ResultsCopy.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

// Builds a column's heading in up to three parts: the table's own header, the filter's name, the
// sample's name. Column 0 keeps the header alone, columns 1 and 2 can gain the sample, and from
// column 3 on the filter comes in between.
QString TfmMain::ResultsHeadingText(int col) const {
    QString heading = Utf8Text(ResultsHeader(col));
    // Away from the window the table must say whose errors these are, and on which sample.
    const int choice = SelectedFilter();
    if (col >= 3) heading += QLatin1Char(' ') + Cp1251Text(ChoiceName(choice));
    // Without a validation sample there is just the training one, so naming it would add nothing.
    if (col >= 1 && FResults.Validation)
        heading += QLatin1Char(' ') + Utf8Text(ShowsValidation() ? WindowText::kValidationSampleCaption
                                                                 : WindowText::kTrainingSampleCaption);
    return heading;
}

// Row 0 gives the headings, later rows a step number and values. Cells are parted by tabs and
// every row ends in a newline, the last one too.
QString TfmMain::ResultsTableText() const {
    // A spreadsheet on this desktop reads numbers with the user's separator.
    const QChar decimalPoint = QLocale().decimalPoint().front();
    QString text;
    for (int row = 0; row < Modeling.dgResults->RowCount(); ++row) {
        for (int col = 0; col < Modeling.dgResults->ColCount(); ++col) {
            // Written before the cell is looked at, so an empty cell still holds its place and
            // later values stay under their headings.
            if (col > 0) text += QLatin1Char('\t');
            if (row == 0) {
                text += ResultsHeadingText(col);
            } else if (col > 0) {
                // Takes the number itself, not the shortened text drawn in the table. During a run
                // there are no values, and a copy holds just headings and step numbers.
                if (const std::optional<double> value = ResultsCellValue(col, row))
                    text += ClipboardNumber(*value, decimalPoint);
            } else if (const std::optional<std::string> cell = ResultsCellText(col, row)) {
                text += Cp1251Text(*cell);
            }
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void TfmMain::CopyResultsTable() { QApplication::clipboard()->setText(ResultsTableText()); }

void TfmMain::SetUpResultsCopy() {
    auto* copy = new QAction(Utf8Text(WindowText::kMenuCopyTable), Modeling.dgResults);
    copy->setShortcut(QKeySequence::Copy);
    // Limits Ctrl+C to focus in the table or its children, leaving the shortcut in text fields
    // alone.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &TfmMain::CopyResultsTable);
    // The shortcut works through the table itself; being in the menu would not tie it to the
    // table's focus.
    Modeling.dgResults->addAction(copy);
    auto* menu = new QMenu(Modeling.dgResults);
    // setStyle takes no ownership, so mmodMain must outlive the menu.
    menu->setStyle(mmodMain.get());
    menu->addAction(copy);
    Modeling.dgResults->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the place in its viewport's coordinates, hence the mapping through the
    // viewport.
    connect(Modeling.dgResults, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& place) { menu->popup(Modeling.dgResults->viewport()->mapToGlobal(place)); });
}
