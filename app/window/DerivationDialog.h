#pragma once
// The choice of how "Вывести из системы…" derives the structural functions:
// "Линеаризация", "Сигма-точки" or "Гаусс — Эрмит" with its M.

#include <QDialog>

#include <array>

#include "app/study/StructureDerivation.h"

class QRadioButton;
class QSpinBox;
class QPushButton;

class TDerivationDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDerivationDialog(QWidget* parent);

    TDerivation Derivation() const;
    void SetDerivation(const TDerivation& derivation);

    std::array<QRadioButton*, 3> rbMethods{};  // in TDerivationMethod order
    QSpinBox* seNodes = nullptr;               // M, for Gauss–Hermite only
    QPushButton* btOk = nullptr;
    QPushButton* btCancel = nullptr;
};
