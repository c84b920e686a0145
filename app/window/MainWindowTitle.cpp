// Part of TfmMain: the window's title names the study file last loaded or
// saved ("Тирлан — nonlinear-sine.sfd"), with a mark while the input differs
// from that file; without a file it is the application's title alone.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

#include "app/window/MainWindow.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

void TfmMain::SetUpStudyTitle() {
    // Every field of the input, the formula fields' pick lists of lab mode included.
    for (QLineEdit* edit : pgMain->findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, &TfmMain::StudyChanged);
    for (QComboBox* field : pgMain->findChildren<QComboBox*>())
        connect(field, &QComboBox::currentTextChanged, this, &TfmMain::StudyChanged);
    for (QCheckBox* box : pgMain->findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, &TfmMain::StudyChanged);
    ShowStudyTitle();
}

void TfmMain::StudyChanged() {
    // Without a file there is nothing to differ from (and no place for the mark).
    if (!FStudyFile.empty()) setWindowModified(true);
}

void TfmMain::StudyFileChosen(const std::string& file) {
    FStudyFile = file;
    setWindowModified(false);
    ShowStudyTitle();
}

void TfmMain::ShowStudyTitle() {
    if (FStudyFile.empty()) {
        setWindowModified(false);
        setWindowTitle(Utf8Text(WindowText::kAppTitle));
        return;
    }
    const QString name = QFileInfo(QFile::decodeName(FStudyFile.c_str())).fileName();
    // "[*]" is where the toolkit shows the mark of unsaved changes.
    setWindowTitle(Utf8Text(WindowText::kStudyTitle).arg(name));
}
