/*
 * Lets the user pick a derivation method and, for Gauss-Hermite, a number of nodes. The widgets
 * themselves hold the choice: SetDerivation writes a TDerivation into them and Derivation reads
 * one back.
 */
#include "app/window/DerivationDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/study/DerivationTexts.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

using namespace WindowText;

TDerivationDialog::TDerivationDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Utf8Text(kDerivationTitle));
    auto* methods = new QGroupBox(Utf8Text(kDerivationMethod), this);
    auto* column = new QVBoxLayout(methods);
    // The enum value also indexes rbMethods, so the methods from dmLinear to dmGaussHermite must
    // stay consecutive.
    for (int method = dmLinear; method <= dmGaussHermite; ++method) {
        rbMethods[method] = new QRadioButton(Cp1251Text(DerivationMethodLabel(TDerivationMethod(method))), methods);
        column->addWidget(rbMethods[method]);
    }
    auto* nodes = new QHBoxLayout;
    nodes->addSpacing(20);
    nodes->addWidget(new QLabel(Utf8Text(kDerivationNodes), methods));
    seNodes = new QSpinBox(methods);
    seNodes->setRange(kMinHermiteNodes, kMaxHermiteNodes);
    nodes->addWidget(seNodes);
    nodes->addStretch();
    column->addLayout(nodes);
    // Choosing another method unchecks this button, which emits toggled(false) and disables the
    // nodes box.
    connect(rbMethods[dmGaussHermite], &QRadioButton::toggled, seNodes, &QSpinBox::setEnabled);

    auto* buttons = new QDialogButtonBox(this);
    btOk = buttons->addButton(Utf8Text(kDerivationOk), QDialogButtonBox::AcceptRole);
    btCancel = buttons->addButton(Utf8Text(kDerivationCancel), QDialogButtonBox::RejectRole);
    btOk->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* page = new QVBoxLayout(this);
    page->addWidget(methods);
    page->addWidget(buttons);
    // Comes after the buttons and the spin box are created, since it writes to them.
    SetDerivation({});
}

TDerivation TDerivationDialog::Derivation() const {
    TDerivation derivation;
    for (int method = dmLinear; method <= dmGaussHermite; ++method)
        if (rbMethods[method]->isChecked()) derivation.Method = TDerivationMethod(method);
    // The node count is returned for every method, also while its box is disabled.
    derivation.Nodes = seNodes->value();
    return derivation;
}

void TDerivationDialog::SetDerivation(const TDerivation& derivation) {
    rbMethods[derivation.Method]->setChecked(true);
    // The spin box clamps to its range, so a count outside it reads back as the nearest limit.
    seNodes->setValue(derivation.Nodes);
    // Needed besides the toggled connection: a button that was never checked emits nothing, so on
    // the first call with another method the box would stay enabled.
    seNodes->setEnabled(derivation.Method == dmGaussHermite);
}
